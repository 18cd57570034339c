#include "core/pop3/pop3_session.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <unordered_set>

#include "core/base/host_port.h"
#include "core/pop3/apop_digest.h"
#include "core/pop3/header_cache.h"
#include "core/pop3/top_response.h"
#include "core/ports/translator.h"
#include "core/text/text_match.h"

namespace prv {
namespace {

// Each line of a multi-line response after its status line, up to the "." line.
template <class Handle>
void forEachListedLine(std::string_view rest, Handle handle) {
    const std::size_t statusEnd = rest.find("\r\n");
    rest.remove_prefix(statusEnd == std::string_view::npos ? rest.size() : statusEnd + 2);
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
        if (line == ".") break;
        handle(line);
    }
}

// "+OK" in the first three characters (RFC 1939 section 3).
bool isOk(std::string_view response) { return response.starts_with("+OK"); }

// STAT: "+OK nn mm"; the count begins at the fifth character.
int statCount(std::string_view response) {
    if (response.size() <= 4) return 0;
    const std::string_view digits = response.substr(4);
    long long count = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    if (ec == std::errc::result_out_of_range) return INT_MAX;
    if (ec != std::errc() || count < 0) return 0;
    return count > INT_MAX ? INT_MAX : static_cast<int>(count);
}

constexpr int kDefaultPop3Port = 110;

}  // namespace

std::string Pop3Session::tr(std::string_view english) const { return env_.tr.translate(english); }

MailboxRecord& Pop3Session::record() {
    return env_.model.mailboxes[static_cast<std::size_t>(mailbox_)];
}

// The mailbox's server: "host[:port]", for "N" the service's when empty.
void Pop3Session::start(int mailbox, SessionEnv&, SessionChannel&) {
    const MailboxRecord& box = env_.model.mailboxes[static_cast<std::size_t>(mailbox)];
    HostPort server = splitHostPort(box.sServer.view(), kDefaultPop3Port);
    if (box.cKind == kind::NetAddress && server.host.empty() && options_ != nullptr) {
        server = splitHostPort(options_->netAddressPop3Host, kDefaultPop3Port);
    }
    const ConnectionSecurity security = pop3Security(env_.model.security, box, server.port);
    const MailboxSecurity stored = env_.model.security.forMailbox(box.sMailboxId.view());
    channel_.expectPeer(TlsPeer{server.host,
                                acceptedFingerprint(stored.acceptedCertificate, stored.certificateServer, server)});
    begin(mailbox, security);
    if (security == ConnectionSecurity::Tls) {
        channel_.connectEncrypted(server.host, server.port);
    } else {
        channel_.connectTo(server.host, server.port);
    }
    env_.log.log("PCO", channel_.socketNumber(), server.host + ":" + std::to_string(server.port));
}

void Pop3Session::begin(int mailbox, ConnectionSecurity security) {
    mailbox_ = mailbox;
    security_ = security;
    tlsActive_ = false;
    step_ = Pop3Step::Connected;
    phase_ = Phase::Talking;
    window_.reset(static_cast<int>(Pop3Step::Connected));
    greeting_.clear();
    capabilities_ = Pop3Capabilities{};
    utf8Asked_ = false;
    messageCount_ = 0;
    currentMessage_ = 1;
    pending_.clear();
    uidls_.clear();
    nextTop_ = 1;
    deleBatch_.clear();
    deleAnswered_ = 0;
    transactionAsked_ = false;
    quitAsked_ = false;
    const bool valid = mailbox >= 0 && static_cast<std::size_t>(mailbox) < env_.model.mailboxes.size();
    cacheKey_ = valid ? HeaderCache::mailboxKey(record()) : std::string();
    recorder_.begin(env_, mailbox);
}

// Kept once: in the store entry of message n when LIST gave it one (the
// store keeps it for the next check), else aside.
void Pop3Session::noteUidl(int n, std::string_view uidl) {
    if (n <= 0 || uidl.empty()) return;
    if (n <= env_.currentStore.countOf(mailbox_)) {
        env_.currentStore.setUidl(mailbox_, n - 1, uidl);
    } else {
        uidls_.note(n, uidl);
    }
}

std::string Pop3Session::uidlOf(int n) const {
    const std::string_view stored = n > 0 ? env_.currentStore.uidlView(mailbox_, n - 1) : std::string_view();
    return std::string(stored.empty() ? uidls_.of(n) : stored);
}

// S: +OK
// S: 1 whqtswO00WBw418f9t5JxYwZ
// S: .
void Pop3Session::noteUidlList(std::string_view response) {
    forEachListedLine(response, [this](std::string_view line) {
        int n = 0;
        const auto [afterNumber, ec] = std::from_chars(line.data(), line.data() + line.size(), n);
        if (ec != std::errc() || afterNumber == line.data() + line.size() || *afterNumber != ' ') return;
        noteUidl(n, line.substr(static_cast<std::size_t>(afterNumber - line.data()) + 1));
    });
}

void Pop3Session::receive(std::string_view data) {
    if (phase_ != Phase::Talking || step_ == Pop3Step::CheckFinished) return;
    Pop3ReplyStream& replies = window_.replies();
    replies.append(data);
    while (phase_ == Phase::Talking) {
        std::optional<Pop3ReplyStream::Reply> reply = replies.next();
        if (!reply) break;
        step_ = static_cast<Pop3Step>(reply->tag);
        handleResponse(reply->text);
        // What waited for this reply goes now.
        if (phase_ == Phase::Talking) window_.flush(channel_);
    }
    // Between replies the step is what the session waits for next.
    if (phase_ == Phase::Talking && replies.owes()) step_ = static_cast<Pop3Step>(replies.headTag());
    if (phase_ == Phase::Talking && replies.stopped()) {
        failAfterQuit(failureTextOf(step_), sessionEndText(SessionEndReason::TooLong));
    }
}

void Pop3Session::handleResponse(std::string_view response) {
    if (phase_ != Phase::Talking) return;
    if (mailbox_ < 0 || static_cast<std::size_t>(mailbox_) >= env_.model.mailboxes.size()) return;
    switch (step_) {
        case Pop3Step::Connected: onGreeting(response); break;
        case Pop3Step::CapaSent: onCapaPart(response); break;
        case Pop3Step::StlsSent: onStlsReply(response); break;
        case Pop3Step::TlsStarting: break;  // nothing may come before TLS is up
        case Pop3Step::Utf8Sent: onUtf8Reply(response); break;
        case Pop3Step::UserSent: onUserReply(response); break;
        case Pop3Step::PassSent: onPassReply(response); break;
        case Pop3Step::StatSent: onStatReply(response); break;
        case Pop3Step::ListSent: onListPart(response); break;
        case Pop3Step::UidlSent: onUidlPart(response); break;
        case Pop3Step::TopSent: onTopPart(response); break;
        case Pop3Step::DeleSent: onDeleReply(response); break;
        case Pop3Step::QuitSent: onQuitStep(response); break;
        case Pop3Step::CheckFinished: break;
    }
}

bool Pop3Session::abort(const SessionEnd& end) {
    if (step_ == Pop3Step::CheckFinished || phase_ == Phase::Ended) return false;
    const bool tlsStarting = step_ == Pop3Step::TlsStarting ||
                             (security_ == ConnectionSecurity::Tls && !tlsActive_);
    if (phase_ == Phase::Talking && tlsStarting) {
        // Nothing can be said to a server that never finished TLS: the
        // connection goes at once, rather than after a second time-out for
        // a close that the handshake holds up.
        channel_.closeNow();
        showMailboxFailed(env_, mailbox_);
    }
    step_ = Pop3Step::QuitSent;
    post(end.text, mailboxCode());
    if (phase_ == Phase::Closing) {
        // The orderly close never completed; no session-closed event will come.
        channel_.closeNow();
        finish();
        return true;
    }
    window_.replies().clear();
    if (mailbox_ >= 0 && static_cast<std::size_t>(mailbox_) < env_.model.mailboxes.size()) {
        closeSession(false);
    }
    return true;
}

void Pop3Session::tlsStarted(const TlsSessionInfo&) {
    if (phase_ != Phase::Talking) return;
    tlsActive_ = true;
    if (step_ != Pop3Step::TlsStarting) return;  // implicit TLS: the greeting comes next
    // What was said in the clear may have been altered: ask again (RFC 2595).
    capabilities_ = Pop3Capabilities{};
    window_.replies().clear();
    send({command("CAPA", Pop3Step::CapaSent)});
}

bool Pop3Session::tlsFailed(const CertificateReport& report) {
    if (phase_ != Phase::Talking || step_ == Pop3Step::CheckFinished) return false;
    step_ = Pop3Step::QuitSent;
    if (report.fingerprint.empty()) {
        fail("Couldn't start a secure connection.", report.reason);
        return false;
    }
    fail("The server's certificate is not trusted.",
         report.reason + " (SHA-256 " + report.fingerprint + ")");
    return true;
}

void Pop3Session::sessionClosed() {
    if (phase_ == Phase::Ended || step_ == Pop3Step::CheckFinished) return;
    if (phase_ == Phase::Talking && step_ != Pop3Step::QuitSent) {
        // Cut off in the middle of the conversation: the check failed.
        const std::string reason = tr(sessionEndText(SessionEndReason::Closed));
        post(reason, mailboxCode());
        noteMailboxFailure(env_, mailbox_, reason);
    }
    // Closed before QUIT was answered: nothing was removed.
    if (phase_ == Phase::Talking) deletionsNotConfirmed();
    finish();
}

// S: +OK POP3 server ready <1896.697170952@dbc.mtview.ca.us>
// C: CAPA
void Pop3Session::onGreeting(std::string_view response) {
    if (!isOk(response)) {
        fail("Couldn't connect to server.", response);
        return;
    }
    env_.tally.serverAnswered = true;
    if (record().cKind == kind::Apop && !hasApopTimeStamp(response)) {
        // Without the greeting's time stamp there is nothing to digest; an
        // empty digest would only be refused. Nothing is said to the server.
        fail("The server does not offer APOP log-in (its greeting has no time stamp). "
             "Check this mailbox as POP3, or over a secure connection.",
             std::nullopt);
        return;
    }
    greeting_ = std::string(response);
    send({command("CAPA", Pop3Step::CapaSent)});
}

// S: +OK Capability list follows    (or "-ERR": no capabilities)
// S: USER
// S: .
// C: USER mrose                  (kind "A": APOP mrose c4c9334bac560ecc979e58001b3e22fb)
void Pop3Session::onCapaPart(std::string_view response) {
    capabilities_ = isOk(response) ? readPop3Capabilities(response) : Pop3Capabilities{};
    afterCapabilities();
}

// C: STLS                        (when chosen and not yet encrypted)
void Pop3Session::afterCapabilities() {
    if (!tlsActive_ && security_ == ConnectionSecurity::Automatic && capabilities_.stls) {
        // A server that offers TLS gets the password only over TLS, in this
        // check and in every later one.
        storeStlsOffered(env_.model.security, record().sMailboxId.str());
        security_ = ConnectionSecurity::StartTls;
    }
    if (tlsActive_ || security_ != ConnectionSecurity::StartTls) {
        logIn();
        return;
    }
    if (!capabilities_.stls) {
        // Never log in in the clear for a mailbox set to STARTTLS.
        failAfterQuit("The server offers no secure connection (STLS).", std::nullopt);
        return;
    }
    send({command("STLS", Pop3Step::StlsSent)});
}

// S: +OK Begin TLS negotiation
void Pop3Session::onStlsReply(std::string_view response) {
    if (!isOk(response)) {
        failAfterQuit("Couldn't start a secure connection.", response);
        return;
    }
    step_ = Pop3Step::TlsStarting;
    channel_.startTls();
}

void Pop3Session::logIn() {
    // Raw UTF-8 headers instead of a server's substitutes for them; the
    // command belongs to the AUTHORIZATION state.
    if (capabilities_.utf8 && !utf8Asked_) {
        utf8Asked_ = true;
        send({command("UTF8", Pop3Step::Utf8Sent)});
        return;
    }
    const MailboxRecord& mb = record();
    // A server that pipelines gets the password and the first commands of
    // the transaction with the user name, in one write (RFC 2449 section
    // 6.6); a refusal still ends the session at its reply.
    const bool ahead = capabilities_.pipelining;
    if (ahead) window_.allowAhead();
    std::vector<Pop3Command> commands;
    if (mb.cKind == kind::Apop) {
        const std::string digest = apopDigest(greeting_, mb.sPass.view());
        commands.push_back(command("APOP " + mb.sUser.str() + " " + digest, Pop3Step::PassSent));
    } else {
        commands.push_back(command("USER " + mb.sUser.str(), Pop3Step::UserSent));
        if (ahead) commands.push_back(command("PASS " + mb.sPass.str(), Pop3Step::PassSent));
    }
    if (ahead) appendTransactionStart(commands);
    if (!send(std::move(commands))) {
        failAfterQuit(mb.cKind == kind::Apop ? "Couldn't verify password." : "Couldn't verify user.", std::nullopt);
    }
}

void Pop3Session::appendTransactionStart(std::vector<Pop3Command>& commands) {
    transactionAsked_ = true;
    commands.push_back(command("STAT", Pop3Step::StatSent));
    if (env_.model.settings.bGetHeaders) {
        commands.push_back(command("LIST", Pop3Step::ListSent));
        if (capabilities_.uidl) commands.push_back(command("UIDL", Pop3Step::UidlSent));
    }
}

// S: +OK UTF8 enabled              (or "-ERR": the headers come as before)
// C: USER mrose
void Pop3Session::onUtf8Reply(std::string_view) { logIn(); }

// S: +OK mrose is a real hoopy frood
// C: PASS secret
void Pop3Session::onUserReply(std::string_view response) {
    if (!isOk(response)) {
        failAfterQuit("Couldn't verify user.", response);
        return;
    }
    if (transactionAsked_) return;  // PASS went with USER
    if (!send({command("PASS " + record().sPass.str(), Pop3Step::PassSent)})) {
        failAfterQuit("Couldn't verify password.", std::nullopt);
    }
}

// S: +OK maildrop has 2 messages (320 octets)
// C: STAT                        (and LIST and UIDL, sent ahead when the server pipelines)
void Pop3Session::onPassReply(std::string_view response) {
    if (!isOk(response)) {
        failAfterQuit("Couldn't verify password.", response);
        return;
    }
    if (transactionAsked_) return;  // it went with the log-in
    std::vector<Pop3Command> commands;
    appendTransactionStart(commands);
    send(std::move(commands));
}

// S: +OK 2 320
// C: LIST                        (or QUIT: no headers wanted, or no mail)
void Pop3Session::onStatReply(std::string_view response) {
    if (!isOk(response)) {
        failAfterQuit("Couldn't retreive mailbox status.", response);
        return;
    }
    messageCount_ = statCount(response);
    recorder_.countIs(messageCount_);
    if (env_.model.settings.bGetHeaders && messageCount_ > 0) {
        recorder_.headersFetched();
        // A listing has a line a message at most: a longer one would pair
        // the messages with the wrong sizes.
        const auto listed = static_cast<std::size_t>(messageCount_);
        window_.limitLines(static_cast<int>(Pop3Step::ListSent), listed);
        window_.limitLines(static_cast<int>(Pop3Step::UidlSent), listed);
        return;
    }
    window_.dropAsked();  // a listing asked for with STAT is not wanted
    sendQuit();
}

bool Pop3Session::passes(std::string_view reply, std::string_view failureText) {
    if (isOk(reply)) return true;
    failAfterQuit(failureText, reply);
    return false;
}

// Twice the listed size, for a server that counted its lines' ends as LF
// alone, and a line's room beyond it.
std::size_t Pop3Session::topReplyBound(int n) const {
    const std::string digits = trimBlanks(env_.currentStore.getTag(mailbox_, n - 1));
    std::size_t size = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
        size > limits_.multiLine) {
        return 2 * limits_.multiLine;
    }
    return 2 * size + limits_.line;
}

// S: +OK 2 messages (320 octets)
// S: 1 120
// S: 2 200
// S: .
// C: TOP 1 1                     (or UIDL, asked for with LIST)
void Pop3Session::onListPart(std::string_view response) {
    if (!passes(response, "Couldn't size list.")) return;
    recordList(response);
    if (!capabilities_.uidl) startMessages();
}

// S: +OK                         (or "-ERR": the messages go without their ids)
// S: 1 whqtswO00WBw418f9t5JxYwZ
// S: .
// C: TOP 1 1                     (for the first message the cache does not hold)
void Pop3Session::onUidlPart(std::string_view response) {
    if (isOk(response)) {
        noteUidlList(response);
        if (cache_) {
            std::unordered_set<std::string_view> listed;
            const int stored = env_.currentStore.countOf(mailbox_);
            for (int k = 0; k < stored; ++k) {
                const std::string_view uidl = env_.currentStore.uidlView(mailbox_, k);
                if (!uidl.empty()) listed.insert(uidl);
            }
            uidls_.forEach([&listed](std::string_view uidl) { listed.insert(uidl); });
            cache_->keepOnly(cacheKey_, listed);
        }
    }
    startMessages();
}

void Pop3Session::startMessages() {
    currentMessage_ = 0;
    nextTop_ = 1;
    nextMessageOrQuit();
}

std::size_t Pop3Session::bodyLines() const {
    const int lines = env_.model.settings.iShowLines;
    return lines > 0 ? static_cast<std::size_t>(lines) : 0;
}

// Only a message whose id the server listed in this session.
bool Pop3Session::cached(int n) const {
    if (!cache_) return false;
    const std::string uidl = uidlOf(n);
    return !uidl.empty() && cache_->contains(cacheKey_, uidl, bodyLines());
}

std::optional<TopResponse> Pop3Session::cachedTop(int n) const {
    if (!cache_) return std::nullopt;
    const std::string uidl = uidlOf(n);
    if (uidl.empty()) return std::nullopt;
    return cache_->find(cacheKey_, uidl, bodyLines());
}

void Pop3Session::recordList(std::string_view reply) {
    forEachListedLine(reply, [this](std::string_view line) {
        const std::size_t blank = line.find(' ');
        if (blank != std::string_view::npos) {
            env_.currentStore.append(mailbox_, line.substr(blank));
        }
    });
}

// S: +OK
// S: From: ...                   (header, empty line, body lines, ".")
// C: TOP 2 1                     (or DELE 1, or QUIT after the last)
void Pop3Session::onTopPart(std::string_view response) {
    if (!passes(response, failureTextOf(Pop3Step::TopSent))) return;
    const TopResponse top = readTopResponse(response, bodyLines());
    if (cache_) cache_->store(cacheKey_, uidlOf(currentMessage_), bodyLines(), top);
    handleMessage(top);
    nextMessageOrQuit();
}

void Pop3Session::handleMessage(const TopResponse& top) {
    const int n = currentMessage_;
    MessageFacts facts;
    facts.to = {top.to, true};
    facts.from = {top.from, true};
    facts.date = {top.date, false};
    facts.subject = {top.subject, true};
    // Nothing leaves the store before QUIT is answered: its position is the number's.
    facts.entry = n - 1;
    facts.bodyLines = top.bodyLines;
    facts.uid = uidlOf(n);
    facts.replied = repliedMessageOf(top);
    if (recorder_.record(facts) != MessageVerdict::Delete) return;

    pending_.push_back(PendingDelete{recorder_.removing(), false});
    Pop3Command dele = command("DELE " + std::to_string(n), Pop3Step::DeleSent);
    if (window_.sendsAhead()) {
        deleBatch_.push_back(std::move(dele));
    } else {
        // Before the next message's TOP, as the conversation goes one at a time.
        window_.sendBefore(channel_, static_cast<int>(Pop3Step::TopSent), std::move(dele));
    }
}

// S: +OK message 1 deleted
// The replies come in the order of pending_; a refused one leaves it. The
// next TOP or QUIT waits in the window meanwhile.
void Pop3Session::onDeleReply(std::string_view response) {
    if (deleAnswered_ >= pending_.size()) return;  // no DELE of ours is waiting
    if (isOk(response)) {
        // Only marked on the server: it is gone once QUIT is answered.
        pending_[deleAnswered_++].accepted = true;
        return;
    }
    recorder_.removalRefused(pending_[deleAnswered_].removal);
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(deleAnswered_));
}

// A message the cache holds is handled at once; for the others the session
// waits for TOP's reply (asked for now, or already).
void Pop3Session::nextMessageOrQuit() {
    while (currentMessage_ < messageCount_) {
        ++currentMessage_;
        if (const std::optional<TopResponse> top = cachedTop(currentMessage_)) {
            handleMessage(*top);
            continue;
        }
        fillTopWindow();
        step_ = Pop3Step::TopSent;
        return;
    }
    sendQuit();
}

void Pop3Session::fillTopWindow() {
    // Topped up only once half of it has been answered, so that the window
    // goes in a few large writes rather than one command per reply.
    if (nextTop_ > currentMessage_ && window_.bytesPending() >= kTopWindowBytes / 2) return;
    nextTop_ = std::max(nextTop_, currentMessage_);
    std::vector<Pop3Command> commands;
    std::size_t bytes = window_.bytesPending();
    for (; nextTop_ <= messageCount_; ++nextTop_) {
        if (cached(nextTop_)) continue;
        std::string line = topCommand(nextTop_);
        if (bytes + line.size() + 2 > kTopWindowBytes) break;
        bytes += line.size() + 2;
        commands.push_back(command(std::move(line), Pop3Step::TopSent, topReplyBound(nextTop_)));
    }
    // With the last TOP goes QUIT, when no message can be deleted.
    if (!quitAsked_ && nextTop_ > messageCount_ && window_.sendsAhead() && !recorder_.mayDelete()) {
        commands.push_back(command("QUIT", Pop3Step::QuitSent));
        quitAsked_ = true;
    }
    send(std::move(commands));
}

Pop3Command Pop3Session::command(std::string line, Pop3Step step, std::size_t maxReplyBytes) {
    const bool multiLine = step == Pop3Step::CapaSent || step == Pop3Step::ListSent ||
                           step == Pop3Step::UidlSent || step == Pop3Step::TopSent;
    return Pop3Command{std::move(line), static_cast<int>(step), multiLine ? ReplyShape::MultiLine : ReplyShape::Line,
                       maxReplyBytes};
}

bool Pop3Session::send(std::vector<Pop3Command> commands) {
    const bool sent = window_.send(channel_, std::move(commands));
    Pop3ReplyStream& replies = window_.replies();
    if (replies.owes()) step_ = static_cast<Pop3Step>(replies.headTag());
    return sent;
}

std::string_view Pop3Session::failureTextOf(Pop3Step step) {
    switch (step) {
        case Pop3Step::CapaSent: return "Couldn't connect to server.";
        case Pop3Step::StatSent: return "Couldn't retreive mailbox status.";
        case Pop3Step::ListSent:
        case Pop3Step::UidlSent: return "Couldn't size list.";
        default: return "Couldn't retrieve headers. (TOP problem?)";
    }
}

std::string Pop3Session::topCommand(int n) const {
    const long long lines = static_cast<long long>(bodyLines()) + 1;
    return "TOP " + std::to_string(n) + " " + std::to_string(lines);
}

void Pop3Session::sendQuit() {
    if (quitAsked_) return;
    std::vector<Pop3Command> commands = std::move(deleBatch_);
    deleBatch_.clear();
    commands.push_back(command("QUIT", Pop3Step::QuitSent));
    send(std::move(commands));
}

// S: +OK dewey POP3 server signing off
void Pop3Session::onQuitStep(std::string_view response) { closeSession(isOk(response)); }

void Pop3Session::closeSession(bool quitAnswered) {
    if (quitAnswered) {
        confirmDeletions();
    } else {
        deletionsNotConfirmed();
    }
    env_.log.log("PQU", channel_.socketNumber(), "Event-closing socket");
    if (!channel_.isOpen()) {
        finish();
        return;
    }
    phase_ = Phase::Closing;
    channel_.closeOrderly();
}

void Pop3Session::confirmDeletions() {
    std::vector<int> removals;
    for (const PendingDelete& d : pending_) {
        if (d.accepted) removals.push_back(d.removal);
    }
    recorder_.removed(removals);
    pending_.clear();
}

void Pop3Session::deletionsNotConfirmed() {
    std::vector<int> removals;
    for (const PendingDelete& d : pending_) removals.push_back(d.removal);
    recorder_.notRemoved(removals);
    pending_.clear();
}

void Pop3Session::failAfterQuit(std::string_view message, std::optional<std::string_view> response) {
    if (!quitAsked_) channel_.sendLine("QUIT");
    fail(message, response);
}

void Pop3Session::fail(std::string_view message, std::optional<std::string_view> response) {
    deletionsNotConfirmed();
    phase_ = Phase::Ended;
    uidls_.clear();  // the store keeps those of the messages
    reportSessionError(env_, channel_, mailbox_, message, response);
}

void Pop3Session::finish() {
    phase_ = Phase::Ended;
    uidls_.clear();  // the store keeps those of the messages
    post(" ", mailboxCode());
    post(" ", mailboxCode());
    channel_.startNextMailbox();
}

}  // namespace prv
