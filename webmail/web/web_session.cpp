#include "webmail/web/web_session.h"


#include "core/ports/translator.h"
#include "core/text/text_match.h"

namespace prv {
namespace {

// Data over code: how the services' messages show. The pages give no size,
// and the tag holds the message's identifier, so there is no "Size" line.
RecordingRules webRules(WebLineCodes codes) {
    RecordingRules rules;
    rules.asLine = &asPageLine;
    rules.shown = RecordingRules::Shown::WhenNotBlank;
    rules.rejects = false;
    rules.marks = codes == WebLineCodes::PerMessage;
    rules.ownLines = codes == WebLineCodes::PerMessage;
    rules.sizeLine = false;
    return rules;
}

constexpr std::string_view kHttp = "http://";
constexpr std::string_view kSetCookie = "set-cookie: ";
constexpr std::string_view kLocation = "Location: ";
constexpr int kDefaultPort = 80;

std::string lineTooLongText() {
    return "A page line is longer than " + std::to_string(WebSession::kMaxLineBytes / 1024) + " KB";
}

std::string pageTooLargeText() {
    return "The page is larger than " + std::to_string(WebSession::kMaxPageBytes / 1024) + " KB";
}

// The mailbox's server field names a proxy: "host[:port]", port 80 when
// missing or unreadable; an empty host means a direct connection.
std::optional<Authority> proxyOf(std::string_view serverField) {
    const std::size_t colon = serverField.find(':');
    const std::string host = trimBlanks(serverField.substr(0, colon));
    if (host.empty()) return std::nullopt;
    Authority proxy{host, kDefaultPort};
    if (colon != std::string_view::npos) {
        const std::string port = trimBlanks(serverField.substr(colon + 1, 1000));
        if (auto parsed = splitAuthority(":" + port, kDefaultPort)) proxy.port = parsed->port;
    }
    return proxy;
}

}  // namespace

WebSession::WebSession(const ProgramOptions& options, Readers readers)
    : options_(options), readers_(readers) {}

std::string WebSession::tr(std::string_view english) const { return env_->tr.translate(english); }

MailboxRecord& WebSession::record() {
    return env_->model.mailboxes[static_cast<std::size_t>(mailbox_)];
}

void WebSession::start(int mailbox, SessionEnv& env, SessionChannel& channel) {
    env_ = &env;
    channel_ = &channel;
    mailbox_ = mailbox;
    state_ = WebSessionState{};
    buffer_.clear();
    connections_ = 0;
    awaitingClose_ = false;
    phase_ = Phase::Ended;
    if (mailbox < 0 || static_cast<std::size_t>(mailbox) >= env.model.mailboxes.size()) return;

    const MailboxRecord& box = record();
    reader_ = box.cKind == kind::Hotmail ? readers_.hotmail
              : box.cKind == kind::Yahoo ? readers_.yahoo
                                         : nullptr;
    if (reader_ == nullptr) {
        env.lines.post(" ", mailboxCode());
        env.lines.post(tr("This kind of mailbox cannot be checked."), mailboxCode());
        env.lines.post(" ", mailboxCode());
        channel.startNextMailbox();
        return;
    }
    phase_ = Phase::Talking;
    state_.previousCount = box.iMsgCount;
    state_.loginLineIndex = env.lines.lastIndex();  // the "Logging in..." line
    recorder_.begin(env, mailbox, webRules(reader_->lineCodes()));
    proxy_ = proxyOf(box.sServer.view());
    const std::string directHost = reader_->begin(*this);
    openConnection(directHost);
}

void WebSession::connectAgain() { openConnection(state_.webHost); }

void WebSession::openConnection(const std::string& directHost) {
    if (phase_ != Phase::Talking) return;
    if (++connections_ > kMaxConnections) {
        reportError("The server asked for more than " + std::to_string(kMaxConnections) +
                    " connections for one mailbox");
        return;
    }
    std::optional<Authority> endpoint = proxy_;
    if (!endpoint) {
        endpoint = splitAuthority(directHost, kDefaultPort);
        if (!endpoint || endpoint->host.empty() || !isHostText(directHost)) {
            reportError("No valid host to connect to: " + asPageLine(directHost));
            return;
        }
    }
    buffer_.clear();
    decoder_.reset();
    pageBytes_ = 0;
    requestHost_.clear();
    requestPath_.clear();
    firstLine_ = true;
    inHeaderBlock_ = false;
    awaitingClose_ = false;
    channel_->connectTo(endpoint->host, endpoint->port);
    if (env_->log.enabled()) {
        env_->log.log(reader_->connectTag(), channel_->socketNumber(),
                      endpoint->host + ":" + std::to_string(endpoint->port));
    }
}

void WebSession::onConnected() {
    if (phase_ != Phase::Talking) return;
    const std::optional<WebRequest> request = reader_->request(*this);
    if (!request) return;
    requestHost_ = request->host;
    requestPath_ = request->path;
    if (!request->text.empty()) {
        channel_->sendRaw(request->text);
    } else {
        for (const std::string& line : request->lines) {
            if (!channel_->sendLine(line)) {
                reportError(std::string_view("A request line could not be sent"));
                return;
            }
        }
    }
    state_.pendingUrl.clear();
}

void WebSession::receive(std::string_view data) {
    if (phase_ != Phase::Talking || awaitingClose_) return;
    pageBytes_ += data.size();
    if (pageBytes_ > kMaxPageBytes) {
        reportError(pageTooLargeText());
        return;
    }
    // What is held holds no LF: only the new bytes are searched.
    std::size_t searchFrom = buffer_.size();
    const AnswerDecoder::State answer = decoder_.feed(data, buffer_);
    const int connection = connections_;
    // Lines are cut from an offset and the buffer shortened once, so that a
    // page is read in time linear in its size.
    std::size_t start = 0;
    while (true) {
        const std::size_t lf = buffer_.find('\n', searchFrom);
        if (lf == std::string::npos) break;
        const std::string line = buffer_.substr(start, lf - start);
        start = searchFrom = lf + 1;
        if (line.size() > kMaxLineBytes) {
            reportError(lineTooLongText());
            return;
        }
        handleLine(line);
        if (phase_ != Phase::Talking || awaitingClose_ || connections_ != connection) {
            if (connections_ == connection) buffer_.clear();
            return;
        }
    }
    buffer_.erase(0, start);
    if (answer == AnswerDecoder::State::Failed) {
        reportError(decodingFailureText());
        return;
    }
    // A final piece without its LF waits for the rest, up to a bound.
    if (buffer_.size() > kMaxLineBytes) {
        reportError(lineTooLongText());
        return;
    }
    if (answer != AnswerDecoder::State::Complete) return;
    // Nothing follows the last chunk or the end of the compressed stream: a
    // last line without its LF is whole.
    if (!buffer_.empty()) {
        const std::string line = std::move(buffer_);
        buffer_.clear();
        handleLine(line);
        if (phase_ != Phase::Talking || awaitingClose_ || connections_ != connection) return;
    }
    closeConnection();
}

std::string WebSession::decodingFailureText() const {
    switch (decoder_.failure()) {
        case AnswerDecoder::Failure::LineTooLong: return lineTooLongText();
        case AnswerDecoder::Failure::PageTooLarge: return pageTooLargeText();
        case AnswerDecoder::Failure::BadChunks: return "The page's chunks are malformed";
        case AnswerDecoder::Failure::BadCompression: return "The compressed page is damaged";
        case AnswerDecoder::Failure::UnknownCoding:
            return "The page is in a coding that cannot be read: " +
                   asPageLine(decoder_.codingName().substr(0, kMaxShownBytes));
        case AnswerDecoder::Failure::None: break;
    }
    return {};
}

void WebSession::handleLine(std::string_view line) {
    if (firstLine_) {
        firstLine_ = false;
        inHeaderBlock_ = beginsNoCase(line, "HTTP/");
    } else if (inHeaderBlock_ && withoutCr(line).empty()) {
        inHeaderBlock_ = false;
    }
    if (inHeaderBlock_ && beginsNoCase(line, kSetCookie)) captureCookie(line);
    reader_->handleLine(*this, line);
    if (phase_ == Phase::Talking && !awaitingClose_ && containsNoCase(line, "</html>")) {
        closeConnection();
    }
}

// Set-Cookie: a=1; path=/      (a header line of the answer)
void WebSession::captureCookie(std::string_view line) {
    state_.cookies.store(withoutCr(line.substr(kSetCookie.size())), requestHost_, requestPath_);
}

void WebSession::captureRedirect(std::string_view line) {
    if (!inHeaderBlock_ || !beginsNoCase(line, kLocation)) return;
    const std::string url = trimBlanks(withoutCr(line.substr(kLocation.size())));
    if (setPendingUrl(url)) return;
    // Going on without it would only lead back to the log-in.
    reportError("The server redirected to an address that cannot be followed: " +
                asPageLine(url.substr(0, kMaxShownBytes)));
}

bool WebSession::setPendingUrl(std::string_view url) {
    if (url.empty() || !isRequestToken(url)) return false;
    std::string absolute;
    if (url.front() == '/') {
        // A path on the host that sent it.
        absolute = std::string(kHttp) + state_.webHost + std::string(url);
    } else if (beginsNoCase(url, kHttp)) {
        absolute = std::string(url);
    } else {
        return false;
    }
    const std::string_view rest = std::string_view(absolute).substr(kHttp.size());
    const std::size_t slash = rest.find('/');
    if (!isHostText(rest.substr(0, slash))) return false;
    state_.pendingUrl = std::move(absolute);
    return true;
}

void WebSession::closeConnection() {
    awaitingClose_ = true;
    buffer_.clear();
    channel_->closeOrderly();
}

void WebSession::onClosed() {
    if (phase_ != Phase::Talking) return;
    buffer_.clear();
    awaitingClose_ = false;
    if (channel_->isOpen()) channel_->closeNow();
    if (!state_.pendingUrl.empty() && followPending()) return;
    reader_->closedWithNothingToFollow(*this);
}

bool WebSession::followPending() {
    const std::string url = reader_->followTarget(*this, state_.pendingUrl);
    state_.pendingUrl.clear();
    if (!beginsNoCase(url, kHttp)) return false;
    const std::string_view rest = std::string_view(url).substr(kHttp.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos || !isHostText(rest.substr(0, slash))) return false;
    state_.webHost = std::string(rest.substr(0, slash));
    state_.pendingUrl = std::string(rest.substr(slash));
    connectAgain();
    return true;
}

void WebSession::abort(const SessionEnd&) {
    if (phase_ != Phase::Talking) return;
    state_.step = WebStep::Aborted;
    buffer_.clear();
    awaitingClose_ = false;
    endQuietly();
}

void WebSession::endQuietly() {
    if (phase_ != Phase::Talking) return;
    if (channel_->isOpen()) channel_->closeNow();
    postBlankLines();
    endMailbox();
}

void WebSession::endMailbox() {
    if (phase_ != Phase::Talking) return;
    phase_ = Phase::Ended;
    channel_->startNextMailbox();
}

void WebSession::reportError(std::optional<std::string_view> detail) {
    if (phase_ != Phase::Talking) return;
    state_.outcome = WebOutcome::ErrorReported;
    phase_ = Phase::Ended;
    reportSessionError(*env_, *channel_, mailbox_, kFailureText, detail);
}

void WebSession::postBlankLines(int count) {
    for (int i = 0; i < count; ++i) env_->lines.post(" ", mailboxCode());
}

void WebSession::finishWithCount(int count) {
    state_.messageCount = count;
    recorder_.countIs(count);
    env_->tally.serverAnswered = true;
}

void WebSession::addStoreEntry(const std::string& identifier) {
    env_->currentStore.append(mailbox_, " " + asPageLine(identifier));
}

void WebSession::recordMessage(const WebMessage& m) {
    MessageFacts facts;
    facts.to = {m.to, false};
    facts.from = {m.from, true};
    facts.date = {m.date, true};
    facts.subject = {m.subject, true};
    facts.tag = " " + asPageLine(m.identifier);
    recorder_.record(facts);
}

}  // namespace prv
