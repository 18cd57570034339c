#include "core/imap/imap_session.h"

#include <algorithm>
#include <utility>

#include "core/imap/imap_command.h"
#include "core/smtp/sasl_text.h"

namespace prv {
namespace {

// What the header lines, the filters, the user's marks and the automatic
// answer are made from, and what tells how the text is encoded.
constexpr std::string_view kHeaderFields =
    "FROM TO CC BCC SUBJECT DATE REPLY-TO RETURN-PATH MESSAGE-ID REFERENCES AUTO-SUBMITTED "
    "PRECEDENCE LIST-ID LIST-UNSUBSCRIBE MIME-VERSION CONTENT-TYPE CONTENT-TRANSFER-ENCODING";
constexpr std::size_t kHeaderBytes = 64 * 1024;

// Untagged responses one IDLE command may draw: a busy folder for an hour.
constexpr std::size_t kMaxUntaggedWhileIdle = 1'000'000;

constexpr unsigned kGotUid = 1, kGotSize = 2, kGotDate = 4, kGotHeader = 8, kGotText = 16;

// A mailbox name or other astring where it stands in LIST and STATUS data:
// a string, or an atom taken up to the next blank (so that "[Gmail]" stays
// whole).
bool readAstring(ImapCursor& cursor, const ImapRawResponse& raw, std::string& out) {
    const ImapToken t = cursor.next();
    if (t.is(ImapTokenKind::String)) {
        out.assign(t.text);
        return true;
    }
    if (!t.is(ImapTokenKind::Atom) && !t.is(ImapTokenKind::BracketOpen) && !t.is(ImapTokenKind::BracketClose)) {
        return false;
    }
    std::size_t end = raw.bytes.find(' ', t.begin);
    if (end == std::string::npos) end = raw.bytes.size();
    // A following "(" of STATUS data ends the name too.
    const std::size_t paren = raw.bytes.find('(', t.begin);
    if (paren != std::string::npos && paren < end) end = paren;
    out.assign(raw.bytes, t.begin, end - t.begin);
    cursor.seek(end);
    return !out.empty();
}

bool readNumber64(const ImapToken& t, std::uint64_t& out) {
    if (!t.is(ImapTokenKind::Atom) || t.text.empty() || t.text.size() > 19) return false;
    std::uint64_t n = 0;
    for (char c : t.text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    out = n;
    return true;
}

// objectid = 1*255(ALPHA / DIGIT / "_" / "-") (RFC 8474 section 4). A server
// has been seen sending bytes of no id at all.
bool isObjectId(std::string_view id) {
    if (id.empty() || id.size() > 255) return false;
    for (char c : id) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

bool isSpecialUse(std::string_view flag) {
    for (std::string_view f : {"\\All", "\\Archive", "\\Drafts", "\\Flagged", "\\Junk", "\\Sent", "\\Trash"}) {
        if (sameAtom(flag, f)) return true;
    }
    return false;
}

}  // namespace

void ImapSession::begin(ImapSessionOptions options) {
    options_ = std::move(options);
    reader_.clear();
    phase_ = Phase::Greeting;
    capabilities_ = {};
    encrypted_ = options_.security == ConnectionSecurity::Tls;
    preauthenticated_ = false;
    nextTag_ = 1;
    pending_.clear();
    untagged_ = 0;
    untaggedLimit_ = limits_.untaggedExtra;
    authResponse_.clear();
    byeText_.clear();
    pendingEnd_ = {};
    folders_.clear();
    folderByName_.clear();
    leftOut_ = 0;
    badIds_ = false;
    targets_.clear();
    target_ = 0;
    exists_ = 0;
    watchOpen_ = false;
    idleAccepted_ = false;
    idleDoneSent_ = false;
    afterIdle_ = AfterIdle::Again;
}

void ImapSession::receive(std::string_view data) {
    if (phase_ == Phase::Ended) return;
    if (phase_ == Phase::TlsStarting) {
        // Bytes in the clear between STARTTLS's answer and TLS are not the
        // server's to send: someone on the way put them there.
        fail(ImapEndReason::ProtocolError, "data before TLS");
        return;
    }
    reader_.append(data);
    ImapRawResponse raw;
    while (phase_ != Phase::Ended && phase_ != Phase::TlsStarting) {
        const ImapResponseReader::Status status = reader_.next(raw);
        if (status == ImapResponseReader::Status::NeedMore) return;
        if (status == ImapResponseReader::Status::TooLong) {
            fail(ImapEndReason::TooLong);
            return;
        }
        ImapResponse r;
        if (!parseImapResponse(raw, r)) {
            fail(ImapEndReason::ProtocolError, std::string_view(raw.bytes).substr(0, 200));
            return;
        }
        handle(raw, r);
    }
}

void ImapSession::handle(const ImapRawResponse& raw, const ImapResponse& r) {
    switch (r.kind) {
        case ImapResponseKind::Continuation:
            onContinuation();
            return;
        case ImapResponseKind::Untagged:
            if (++untagged_ > untaggedLimit_) {
                fail(ImapEndReason::TooLong);
                return;
            }
            onUntagged(raw, r);
            return;
        case ImapResponseKind::Tagged: {
            auto it = pending_.begin();
            while (it != pending_.end() && it->tag != r.tag) ++it;
            if (it == pending_.end()) {
                fail(ImapEndReason::ProtocolError, raw.bytes);
                return;
            }
            const Pending command = *it;
            pending_.erase(it);
            untagged_ = 0;
            readCodes(r);
            onTagged(raw, r, command);
            return;
        }
    }
}

void ImapSession::readCodes(const ImapResponse& r) {
    for (const ImapCode& code : r.codes) {
        if (sameAtom(code.name, "CAPABILITY")) {
            capabilities_.read(code.arguments);
        } else if (sameAtom(code.name, "UIDVALIDITY") && phase_ == Phase::Walking) {
            parseImapNumber(code.arguments, uidValidity_);
        } else if (sameAtom(code.name, "MAILBOXID") && phase_ == Phase::Walking && folder_ < folders_.size()) {
            // "(id)"; the listing may not have had it.
            std::string_view id = code.arguments;
            if (id.size() >= 2 && id.front() == '(' && id.back() == ')') id = id.substr(1, id.size() - 2);
            if (folders_[folder_].mailboxId.empty() && isObjectId(id)) folders_[folder_].mailboxId.assign(id);
        }
    }
}

void ImapSession::onUntagged(const ImapRawResponse& raw, const ImapResponse& r) {
    if (r.status != ImapStatus::None) {
        readCodes(r);
        if (phase_ == Phase::Greeting) {
            switch (r.status) {
                case ImapStatus::Ok:
                    events_.greeted();
                    afterGreeting();
                    return;
                case ImapStatus::Preauth:
                    preauthenticated_ = true;
                    events_.greeted();
                    afterGreeting();
                    return;
                case ImapStatus::Bye:
                    channel_.closeNow();
                    end({ImapEndReason::Unavailable, std::string(r.text)});
                    return;
                default: fail(ImapEndReason::ProtocolError, raw.bytes); return;
            }
        }
        // Some servers put an untagged OK (an [ALERT], say) before their
        // PREAUTH greeting: until a log-in has gone out, PREAUTH still counts.
        if (r.status == ImapStatus::Preauth && phase_ == Phase::Negotiating && !preauthenticated_) {
            preauthenticated_ = true;
            if (!encrypted_ && options_.security == ConnectionSecurity::StartTls) {
                fail(ImapEndReason::TlsUnavailable, "PREAUTH");
            }
            return;
        }
        // The server is about to close; the close tells the rest.
        if (r.status == ImapStatus::Bye) byeText_.assign(r.text);
        return;
    }
    if (phase_ == Phase::Greeting) {
        fail(ImapEndReason::ProtocolError, raw.bytes);
        return;
    }
    if (r.numbered) {
        if (phase_ == Phase::Idling) {
            // RFC 2177: the server tells of new mail by EXISTS while idling.
            if (sameAtom(r.keyword, "EXISTS")) {
                const bool more = r.number > exists_;
                exists_ = r.number;
                // Counted from the folder's opening on, whether or not the
                // server has taken the IDLE yet.
                if (more && watchOpen_) events_.newMail(folder_);
            } else if (sameAtom(r.keyword, "EXPUNGE") && exists_ > 0) {
                --exists_;
            }
            return;
        }
        if (sameAtom(r.keyword, "FETCH") && phase_ == Phase::Walking) onFetchData(raw, r);
        // EXISTS, RECENT, EXPUNGE and flag changes tell nothing a check needs.
        return;
    }
    if (sameAtom(r.keyword, "CAPABILITY")) {
        std::string_view list = std::string_view(raw.bytes).substr(r.data);
        while (!list.empty() && list.front() == ' ') list.remove_prefix(1);
        capabilities_.read(list);
    } else if (sameAtom(r.keyword, "LIST") && phase_ == Phase::Listing) {
        onListData(raw, r);
    } else if (sameAtom(r.keyword, "STATUS") && phase_ == Phase::Listing) {
        onStatusData(raw, r);
    } else if (sameAtom(r.keyword, "SEARCH") && phase_ == Phase::Walking) {
        onSearchData(raw, r);
    }
}

void ImapSession::onContinuation() {
    if (phase_ == Phase::Idling && !pending_.empty() && pending_.front().command == Command::Idle && !idleAccepted_) {
        idleAccepted_ = true;
        // A watch lasts up to the owner's renewal, with a bound of its own.
        untaggedLimit_ = kMaxUntaggedWhileIdle;
        if (idleDoneSent_) {
            channel_.sendLine("DONE");
            return;
        }
        events_.idling();
        return;
    }
    const bool authenticating = !pending_.empty() && pending_.front().command == Command::Authenticate;
    if (!authenticating) {
        fail(ImapEndReason::ProtocolError, "+");
        return;
    }
    if (!authResponse_.empty()) {
        const std::string response = std::exchange(authResponse_, {});
        channel_.sendSecretLine(response);
        return;
    }
    // PLAIN has one step: a further challenge is answered by cancelling.
    channel_.sendLine("*");
}

void ImapSession::onTagged(const ImapRawResponse& raw, const ImapResponse& r, const Pending& command) {
    const bool ok = r.status == ImapStatus::Ok;
    std::string_view line = raw.bytes;
    if (line.size() > command.tag.size()) line.remove_prefix(command.tag.size() + 1);
    if (phase_ == Phase::LoggingOut && command.command != Command::Logout) return;  // sent before LOGOUT
    switch (command.command) {
        case Command::Capability:
            // A server that refuses CAPABILITY offers nothing beyond the base.
            if (!ok) capabilities_.read("");
            if (phase_ == Phase::Negotiating) {
                negotiate();
            } else if (phase_ == Phase::LoggingIn) {
                list();
            }
            return;
        case Command::StartTls:
            if (!ok) {
                if (options_.security == ConnectionSecurity::Automatic) {
                    logIn();
                } else {
                    logOut({ImapEndReason::TlsUnavailable, std::string(line)});
                }
                return;
            }
            if (reader_.pending() > 0) {
                fail(ImapEndReason::ProtocolError, "data before TLS");
                return;
            }
            phase_ = Phase::TlsStarting;
            channel_.startTls();
            return;
        case Command::Login:
        case Command::Authenticate:
            authResponse_.clear();
            if (!ok) {
                logOut({ImapEndReason::Refused, std::string(line)});
                return;
            }
            // Servers may offer more once logged in: the list in the
            // answer's code, or else asked for.
            if (r.hasCode("CAPABILITY")) {
                list();
            } else {
                send({{"CAPABILITY", Command::Capability}});
            }
            return;
        case Command::List:
            if (!ok) {
                logOut({ImapEndReason::CommandFailed, std::string(line)});
                return;
            }
            afterListing();
            return;
        case Command::Status:
            // A folder whose STATUS fails is known by its name.
            if (statusOwed_ > 0 && --statusOwed_ == 0) chooseFolders();
            return;
        case Command::Examine:
            if (!ok) {
                logOut({ImapEndReason::FolderFailed, std::string(line), folder_});
            } else if (phase_ == Phase::Idling) {
                watchOpen_ = true;
                startIdle();
            }
            return;
        case Command::Search:
            if (!ok) {
                logOut({ImapEndReason::FolderFailed, std::string(line), folder_});
                return;
            }
            fetchFolder();
            return;
        case Command::Fetch:
            // NO: some messages went meanwhile; what came is used.
            if (r.status == ImapStatus::Bad) {
                logOut({ImapEndReason::CommandFailed, std::string(line), folder_});
                return;
            }
            if (fetchesOwed_ > 0 && --fetchesOwed_ > 0) return;
            {
                std::vector<std::uint32_t> left;
                left.reserve(partial_.size());
                for (const auto& [uid, c] : partial_) left.push_back(uid);
                std::sort(left.begin(), left.end());
                for (std::uint32_t uid : left) {
                    const auto pos = static_cast<std::size_t>(
                        std::lower_bound(unseen_.begin(), unseen_.end(), uid) - unseen_.begin());
                    deliver(pos, partial_[uid].facts);
                    if (phase_ == Phase::Ended) return;
                }
                partial_.clear();
            }
            if (stopped_) {
                logOut({ImapEndReason::Stopped});
            } else if (!removals_.empty()) {
                removeMessages();
            } else {
                folderDone();
            }
            return;
        case Command::Select:
            selectedForRemoval_ = ok;
            return;
        case Command::SearchDeleted: {
            searchingDeleted_ = false;
            // EXPUNGE takes every \Deleted message: only when all of them are ours.
            std::sort(deleted_.begin(), deleted_.end());
            const bool othersMarked = !std::includes(removals_.begin(), removals_.end(), deleted_.begin(),
                                                     deleted_.end());
            if (!ok || !selectedForRemoval_ || othersMarked) {
                folderDone();
                return;
            }
            std::vector<Outgoing> commands;
            for (std::size_t k = 0; k < removalSets_.size(); ++k) {
                commands.push_back({"UID STORE " + removalSets_[k].text + " +FLAGS.SILENT (\\Deleted)", Command::Store, k});
            }
            commands.push_back({"EXPUNGE", Command::Expunge, removalSets_.size()});
            removalsOwed_ = commands.size();
            send(commands, removals_.size());
            return;
        }
        case Command::Store:
        case Command::Expunge:
            onRemovalAnswer(command, ok);
            return;
        case Command::Logout:
            channel_.closeOrderly();
            end(pendingEnd_);
            return;
        case Command::Idle:
            idleAccepted_ = false;
            idleDoneSent_ = false;
            if (!ok) {
                logOut({ImapEndReason::IdleUnavailable, std::string(line)});
            } else if (afterIdle_ == AfterIdle::LogOut) {
                logOut({ImapEndReason::Done});
            } else {
                // Renewed, or ended by the server: watch on.
                startIdle();
            }
            return;
    }
}

void ImapSession::afterGreeting() {
    if (preauthenticated_ && !encrypted_ && options_.security == ConnectionSecurity::StartTls) {
        // No STARTTLS once authenticated: the check would go on in the clear.
        fail(ImapEndReason::TlsUnavailable, "PREAUTH");
        return;
    }
    negotiate();
}

void ImapSession::negotiate() {
    phase_ = Phase::Negotiating;
    if (!capabilities_.known) {
        send({{"CAPABILITY", Command::Capability}});
        return;
    }
    const bool wantTls = !encrypted_ && !preauthenticated_ &&
                         (options_.security == ConnectionSecurity::StartTls ||
                          (options_.security == ConnectionSecurity::Automatic && capabilities_.startTls));
    if (wantTls) {
        // Required, it is asked for even when not listed: a front that adds
        // TLS may not say so, and a server without it only refuses.
        send({{"STARTTLS", Command::StartTls}});
        return;
    }
    logIn();
}

void ImapSession::tlsStarted() {
    if (phase_ != Phase::TlsStarting) return;
    encrypted_ = true;
    reader_.clear();
    // What the server said before TLS may have been altered on the way.
    capabilities_ = {};
    negotiate();
}

void ImapSession::tlsFailed(const CertificateReport& report) {
    if (phase_ != Phase::TlsStarting) return;
    ImapEnd e{ImapEndReason::TlsFailed};
    e.certificate = report;
    end(std::move(e));
}

void ImapSession::logIn() {
    phase_ = Phase::LoggingIn;
    if (preauthenticated_) {
        list();
        return;
    }
    if (capabilities_.authPlain) {
        const std::string response = saslPlainResponse(options_.user, options_.password);
        if (capabilities_.saslIr) {
            sendSecret("AUTHENTICATE PLAIN " + response, Command::Authenticate);
        } else {
            authResponse_ = response;
            send({{"AUTHENTICATE PLAIN", Command::Authenticate}});
        }
        return;
    }
    if (capabilities_.loginDisabled) {
        logOut({ImapEndReason::Refused, "LOGINDISABLED"});
        return;
    }
    const auto user = imapQuoted(options_.user);
    const auto password = imapQuoted(options_.password);
    if (!user || !password) {
        logOut({ImapEndReason::Refused, "the user name or password cannot be sent with LOGIN"});
        return;
    }
    sendSecret("LOGIN " + *user + " " + *password, Command::Login);
}

void ImapSession::list() {
    phase_ = Phase::Listing;
    std::string command = "LIST \"\" \"*\"";
    if (capabilities_.listStatus) {
        command += capabilities_.objectId ? " RETURN (STATUS (UNSEEN MAILBOXID))" : " RETURN (STATUS (UNSEEN))";
    }
    send({{command, Command::List}}, 2 * limits_.folders);
}

void ImapSession::onListData(const ImapRawResponse& raw, const ImapResponse& r) {
    // mailbox-list = "(" [mbx-list-flags] ")" SP (DQUOTE QUOTED-CHAR DQUOTE / nil) SP mailbox
    ImapCursor cursor(raw, r.data);
    ImapFolderInfo folder;
    if (!cursor.next().is(ImapTokenKind::Open)) {
        fail(ImapEndReason::ProtocolError, raw.bytes);
        return;
    }
    for (ImapToken t = cursor.next(); !t.is(ImapTokenKind::Close); t = cursor.next()) {
        if (!t.is(ImapTokenKind::Atom)) {
            fail(ImapEndReason::ProtocolError, raw.bytes);
            return;
        }
        if (t.isAtom("\\Noselect") || t.isAtom("\\NonExistent")) folder.selectable = false;
        if (isSpecialUse(t.text) && folder.specialUse.empty()) folder.specialUse.assign(t.text);
    }
    const ImapToken delimiter = cursor.next();
    if (delimiter.is(ImapTokenKind::String) && delimiter.text.size() == 1) {
        folder.delimiter = delimiter.text[0];
    } else if (!delimiter.isNil()) {
        fail(ImapEndReason::ProtocolError, raw.bytes);
        return;
    }
    if (!readAstring(cursor, raw, folder.name)) {
        fail(ImapEndReason::ProtocolError, raw.bytes);
        return;
    }
    if (sameAtom(folder.name, "INBOX")) folder.name = "INBOX";
    if (folder.name.size() > kMaxImapFolderName || !imapQuoted(folder.name)) {
        // It could not be opened by name: left out.
        ++leftOut_;
        return;
    }
    if (folderByName_.count(folder.name)) return;
    if (folders_.size() >= limits_.folders) {
        fail(ImapEndReason::TooLong);
        return;
    }
    folderByName_.emplace(folder.name, folders_.size());
    folders_.push_back(std::move(folder));
}

void ImapSession::onStatusData(const ImapRawResponse& raw, const ImapResponse& r) {
    // status-response = "STATUS" SP mailbox SP "(" [status-att-list] ")"
    ImapCursor cursor(raw, r.data);
    std::string name;
    if (!readAstring(cursor, raw, name)) return;
    if (sameAtom(name, "INBOX")) name = "INBOX";
    const auto found = folderByName_.find(name);
    if (found == folderByName_.end()) return;
    ImapFolderInfo& folder = folders_[found->second];
    if (!cursor.next().is(ImapTokenKind::Open)) return;
    for (ImapToken t = cursor.next(); t.is(ImapTokenKind::Atom); t = cursor.next()) {
        const ImapToken value = cursor.next();
        std::uint64_t n = 0;
        if (t.isAtom("UNSEEN") && readNumber64(value, n)) {
            folder.unseen = static_cast<long long>(n & 0x7FFFFFFFFFFFFFFFULL);
        } else if (t.isAtom("MAILBOXID") && value.is(ImapTokenKind::Open)) {
            const ImapToken id = cursor.next();
            if ((id.is(ImapTokenKind::Atom) || id.is(ImapTokenKind::String)) && isObjectId(id.text)) {
                folder.mailboxId.assign(id.text);
            } else if (!id.is(ImapTokenKind::Close)) {
                badIds_ = true;
            }
            if (!id.is(ImapTokenKind::Close) && !cursor.next().is(ImapTokenKind::Close)) return;
        } else if (!cursor.skipValue(value)) {
            return;
        }
    }
}

void ImapSession::afterListing() {
    if (capabilities_.objectId && (!capabilities_.listStatus || badIds_)) {
        // The ids a folder selection keeps: one STATUS per folder, all sent
        // at once; also when the listing's ids were not ids (asked alone,
        // they are).
        std::vector<Outgoing> commands;
        for (const ImapFolderInfo& f : folders_) {
            if (f.selectable && f.mailboxId.empty()) {
                commands.push_back({"STATUS " + *imapQuoted(f.name) + " (MAILBOXID)", Command::Status});
            }
        }
        statusOwed_ = commands.size();
        if (!commands.empty()) {
            send(commands, commands.size());
            return;
        }
    }
    chooseFolders();
}

void ImapSession::chooseFolders() {
    phase_ = Phase::Walking;
    targets_ = events_.foldersToCheck(folders_);
    std::erase_if(targets_, [this](std::size_t i) { return i >= folders_.size() || !folders_[i].selectable; });
    target_ = 0;
    if (!options_.idle) {
        nextFolder();
        return;
    }
    if (!capabilities_.idle) {
        logOut({ImapEndReason::IdleUnavailable});
        return;
    }
    if (targets_.empty()) {
        logOut({ImapEndReason::Done});
        return;
    }
    phase_ = Phase::Idling;
    folder_ = targets_.front();
    send({{"EXAMINE " + *imapQuoted(folders_[folder_].name), Command::Examine}});
}

void ImapSession::startIdle() {
    idleAccepted_ = false;
    idleDoneSent_ = false;
    send({{"IDLE", Command::Idle}});
}

void ImapSession::endIdleCommand() {
    if (idleDoneSent_) return;
    idleDoneSent_ = true;
    // DONE goes once the server has taken the IDLE; before that, at its "+".
    if (idleAccepted_) channel_.sendLine("DONE");
}

void ImapSession::renewIdle() {
    if (phase_ != Phase::Idling) return;
    afterIdle_ = AfterIdle::Again;
    endIdleCommand();
}

void ImapSession::stopIdle() {
    if (phase_ != Phase::Idling) return;
    afterIdle_ = AfterIdle::LogOut;
    if (pending_.empty() || pending_.front().command != Command::Idle) {
        logOut({ImapEndReason::Done});
        return;
    }
    endIdleCommand();
}

void ImapSession::nextFolder() {
    while (phase_ == Phase::Walking && target_ < targets_.size()) {
        folder_ = targets_[target_];
        const ImapFolderInfo& f = folders_[folder_];
        uidValidity_ = 0;
        unseen_.clear();
        deleted_.clear();
        partial_.clear();
        delivered_.clear();
        deliveredCount_ = 0;
        fetchesOwed_ = 0;
        removals_.clear();
        removalSets_.clear();
        selectedForRemoval_ = false;
        removalsOwed_ = 0;
        searchingDeleted_ = false;
        if (!f.selectable || f.unseen == 0) {
            ++target_;
            events_.folderChecked(folder_, 0, {}, {});
            continue;
        }
        send({{"EXAMINE " + *imapQuoted(f.name), Command::Examine},
              {"UID SEARCH UNSEEN UNDELETED", Command::Search}});
        return;
    }
    if (phase_ == Phase::Walking) logOut({ImapEndReason::Done});
}

void ImapSession::onSearchData(const ImapRawResponse& raw, const ImapResponse& r) {
    // mailbox-data =/ "SEARCH" *(SP nz-number)
    std::vector<std::uint32_t>& into = searchingDeleted_ ? deleted_ : unseen_;
    ImapCursor cursor(raw, r.data);
    for (ImapToken t = cursor.next(); t.is(ImapTokenKind::Atom); t = cursor.next()) {
        std::uint32_t uid = 0;
        if (parseImapNumber(t.text, uid) && uid != 0) into.push_back(uid);
    }
}

void ImapSession::fetchFolder() {
    std::sort(unseen_.begin(), unseen_.end());
    unseen_.erase(std::unique(unseen_.begin(), unseen_.end()), unseen_.end());
    if (unseen_.empty() || !options_.fetchHeaders) {
        deliveredCount_ = unseen_.size();
        folderDone();
        return;
    }
    delivered_.assign(unseen_.size(), false);
    std::string items = "(UID RFC822.SIZE INTERNALDATE BODY.PEEK[HEADER.FIELDS (" + std::string(kHeaderFields) +
                        ")]<0." + std::to_string(kHeaderBytes) + ">";
    if (options_.textBytes > 0) items += " BODY.PEEK[TEXT]<0." + std::to_string(options_.textBytes) + ">";
    items += ")";
    std::vector<Outgoing> commands;
    for (const ImapUidSet& set : imapUidSets(unseen_)) {
        commands.push_back({"UID FETCH " + set.text + " " + items, Command::Fetch});
    }
    fetchesOwed_ = commands.size();
    send(commands, unseen_.size());
}

void ImapSession::onFetchData(const ImapRawResponse& raw, const ImapResponse& r) {
    // msg-att = "(" (msg-att-dynamic / msg-att-static) *(SP ...) ")"
    if (fetchesOwed_ == 0) return;
    ImapCursor cursor(raw, r.data);
    if (!cursor.next().is(ImapTokenKind::Open)) {
        fail(ImapEndReason::ProtocolError, std::string_view(raw.bytes).substr(0, 200));
        return;
    }
    Collected c;
    for (ImapToken name = cursor.next(); !name.is(ImapTokenKind::Close); name = cursor.next()) {
        if (!name.is(ImapTokenKind::Atom)) {
            fail(cursor.failed() ? ImapEndReason::TooLong : ImapEndReason::ProtocolError,
                 std::string_view(raw.bytes).substr(0, 200));
            return;
        }
        ImapToken value = cursor.next();
        std::uint64_t n = 0;
        if (name.isAtom("UID") && readNumber64(value, n) && n <= UINT32_MAX) {
            c.facts.uid = static_cast<std::uint32_t>(n);
            c.got |= kGotUid;
        } else if (name.isAtom("RFC822.SIZE") && readNumber64(value, n)) {
            c.facts.size = n;
            c.got |= kGotSize;
        } else if (name.isAtom("INTERNALDATE") && value.is(ImapTokenKind::String)) {
            c.facts.internalDate.assign(value.text);
            c.got |= kGotDate;
        } else if (name.isAtom("BODY") && value.is(ImapTokenKind::BracketOpen)) {
            // section = "[" [section-spec] "]", then an origin "<n>", then the string
            const ImapToken part = cursor.next();
            ImapToken t = part;
            while (!t.is(ImapTokenKind::BracketClose)) {
                if (!cursor.skipValue(t)) break;
                t = cursor.next();
            }
            value = cursor.next();
            if (value.is(ImapTokenKind::Atom) && value.text.starts_with('<')) value = cursor.next();
            if (!value.is(ImapTokenKind::String) && !value.isNil()) break;
            const std::string_view text = value.is(ImapTokenKind::String) ? value.text : std::string_view();
            if (part.isAtom("HEADER.FIELDS")) {
                c.facts.header.assign(text);
                c.got |= kGotHeader;
            } else if (part.isAtom("TEXT")) {
                c.facts.textStart.assign(text.substr(0, options_.textBytes));
                c.got |= kGotText;
            }
        } else if (!cursor.skipValue(value)) {
            break;
        }
    }
    if (cursor.failed()) {
        fail(ImapEndReason::TooLong, std::string_view(raw.bytes).substr(0, 200));
        return;
    }
    if (!(c.got & kGotUid)) return;  // a flag change, say
    const auto at = std::lower_bound(unseen_.begin(), unseen_.end(), c.facts.uid);
    if (at == unseen_.end() || *at != c.facts.uid) return;
    const auto position = static_cast<std::size_t>(at - unseen_.begin());
    if (delivered_[position]) return;
    if (auto earlier = partial_.find(c.facts.uid); earlier != partial_.end()) {
        // The server split the message's data over several responses.
        Collected& e = earlier->second;
        if (c.got & kGotSize) e.facts.size = c.facts.size;
        if (c.got & kGotDate) e.facts.internalDate = std::move(c.facts.internalDate);
        if (c.got & kGotHeader) e.facts.header = std::move(c.facts.header);
        if (c.got & kGotText) e.facts.textStart = std::move(c.facts.textStart);
        e.got |= c.got;
        c = std::move(e);
        partial_.erase(earlier);
    }
    unsigned wanted = kGotUid | kGotSize | kGotDate | kGotHeader;
    if (options_.textBytes > 0) wanted |= kGotText;
    if ((c.got & wanted) != wanted) {
        partial_.emplace(c.facts.uid, std::move(c));
        return;
    }
    deliver(position, c.facts);
}

void ImapSession::deliver(std::size_t position, ImapMessageFacts& facts) {
    if (position >= delivered_.size() || delivered_[position]) return;
    delivered_[position] = true;
    ++deliveredCount_;
    if (stopped_) return;
    facts.folder = folder_;
    facts.uidValidity = uidValidity_;
    switch (events_.message(facts)) {
        case ImapVerdict::Keep: break;
        case ImapVerdict::Remove: removals_.push_back(facts.uid); break;
        case ImapVerdict::Stop: stopped_ = true; break;
    }
}

void ImapSession::removeMessages() {
    std::sort(removals_.begin(), removals_.end());
    removals_.erase(std::unique(removals_.begin(), removals_.end()), removals_.end());
    removalSets_ = imapUidSets(removals_);
    chunkStored_.assign(removalSets_.size(), false);
    chunkExpunged_.assign(removalSets_.size(), false);
    selectedForRemoval_ = false;
    const std::string select = "SELECT " + *imapQuoted(folders_[folder_].name);
    if (!capabilities_.uidPlus) {
        searchingDeleted_ = true;
        send({{select, Command::Select}, {"UID SEARCH DELETED", Command::SearchDeleted}});
        return;
    }
    std::vector<Outgoing> commands{{select, Command::Select}};
    for (std::size_t k = 0; k < removalSets_.size(); ++k) {
        commands.push_back({"UID STORE " + removalSets_[k].text + " +FLAGS.SILENT (\\Deleted)", Command::Store, k});
        commands.push_back({"UID EXPUNGE " + removalSets_[k].text, Command::Expunge, k});
    }
    removalsOwed_ = commands.size() - 1;
    send(commands, removals_.size());
}

void ImapSession::onRemovalAnswer(const Pending& command, bool ok) {
    if (command.chunk < removalSets_.size()) {
        if (command.command == Command::Store) chunkStored_[command.chunk] = ok;
        if (command.command == Command::Expunge) chunkExpunged_[command.chunk] = ok;
    } else if (command.command == Command::Expunge) {
        // The one EXPUNGE without UIDPLUS: it covers every chunk stored.
        for (std::size_t k = 0; k < removalSets_.size(); ++k) chunkExpunged_[k] = ok;
    }
    if (removalsOwed_ > 0 && --removalsOwed_ > 0) return;
    folderDone();
}

void ImapSession::folderDone() {
    std::vector<std::uint32_t> removed, kept;
    if (!removalSets_.empty()) {
        for (std::size_t k = 0; k < removalSets_.size(); ++k) {
            const bool gone = selectedForRemoval_ && chunkStored_[k] && chunkExpunged_[k];
            auto& into = gone ? removed : kept;
            const auto first = removals_.begin() + static_cast<long>(removalSets_[k].first);
            into.insert(into.end(), first, first + static_cast<long>(removalSets_[k].count));
        }
    } else {
        kept = removals_;
    }
    removalSets_.clear();
    removals_.clear();
    const std::size_t folder = folder_;
    ++target_;
    events_.folderChecked(folder, deliveredCount_, removed, kept);
    if (phase_ == Phase::Walking) nextFolder();
}

void ImapSession::logOut(ImapEnd e) {
    pendingEnd_ = std::move(e);
    phase_ = Phase::LoggingOut;
    if (!send({{"LOGOUT", Command::Logout}})) return;
}

bool ImapSession::abort() {
    if (phase_ == Phase::Ended) return false;
    channel_.closeNow();
    end({ImapEndReason::Aborted});
    return true;
}

void ImapSession::closed() {
    if (phase_ == Phase::Ended) return;
    if (phase_ == Phase::LoggingOut) {
        end(pendingEnd_);
        return;
    }
    end({ImapEndReason::Closed, byeText_});
}

bool ImapSession::send(const std::vector<Outgoing>& commands, std::size_t expectedUntagged) {
    std::vector<std::string> lines;
    lines.reserve(commands.size());
    for (const Outgoing& c : commands) {
        const std::string tag = imapTag(nextTag_++);
        lines.push_back(tag + " " + c.text);
        pending_.push_back({tag, c.command, c.chunk});
    }
    untaggedLimit_ = limits_.untaggedExtra + expectedUntagged;
    if (!channel_.sendLines(lines)) {
        fail(ImapEndReason::CommandFailed, "a command could not be sent");
        return false;
    }
    return true;
}

bool ImapSession::sendSecret(const std::string& command, Command kind) {
    const std::string tag = imapTag(nextTag_++);
    pending_.push_back({tag, kind, 0});
    if (!channel_.sendSecretLine(tag + " " + command)) {
        fail(ImapEndReason::Refused, "the user name or password cannot be sent");
        return false;
    }
    return true;
}

void ImapSession::fail(ImapEndReason reason, std::string_view response) {
    channel_.closeNow();
    end({reason, std::string(response)});
}

void ImapSession::end(ImapEnd e) {
    // A channel may report the close while it is closing: one end only.
    if (phase_ == Phase::Ended) return;
    phase_ = Phase::Ended;
    pending_.clear();
    partial_.clear();
    events_.ended(e);
}

}  // namespace prv
