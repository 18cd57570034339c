/*
 * Checks a mailbox over IMAP and feeds the result to the same recorder that serves the Exchange
 * walk. check() builds a Run from the mailbox's profile and saved folder selection and opens the
 * connection, whose events then drive the Run: folders are chosen, messages judged, removals
 * confirmed folder by folder, and the end reported. The Run holds the state shared by these
 * events. Its finish() posts the clean-up and the done callback to the event loop, so neither
 * happens inside a connection event. The free functions turn raw header fields and end reasons
 * into display text.
 */
#include "core/exchange/imap_mailbox_check.h"

#include <algorithm>
#include <utility>

#include "core/exchange/closed_channel.h"
#include "core/exchange/exchange_walk.h"
#include "core/exchange/folder_selection.h"
#include "core/exchange/imap_profiles.h"
#include "core/imap/imap_connection.h"
#include "core/imap/internal_date.h"
#include "core/pop3/top_response.h"
#include "core/session/session_env.h"
#include "core/text/first_plain_text.h"
#include "core/text/header_text.h"
#include "core/text/text_match.h"

namespace prv {
namespace {

constexpr std::string_view kCannotConnect = "Couldn't connect to server.";
constexpr std::string_view kCannotCheck = "Couldn't check for new mail.";
constexpr std::string_view kTimeOut = "TimeOut in server response.";
constexpr std::string_view kFolderRemoved = "Probably becase a selected folder has been removed from the server";

// The addresses of an address-list field, cut at the commas that stand
// outside quotes, comments and angle brackets.
std::vector<std::string> addressList(std::string_view value) {
    std::vector<std::string> out;
    std::string current;
    bool quoted = false;
    int angle = 0, comment = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (quoted) {
            // An escaped character is copied together with its backslash, so that \" does not
            // close the quotes; unquoted() drops the backslash later.
            if (c == '\\' && i + 1 < value.size()) {
                current += c;
                current += value[++i];
                continue;
            }
            if (c == '"') quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '(') {
            ++comment;
        } else if (c == ')' && comment > 0) {
            // Only an opened comment can be closed, which keeps the depth from going below zero on
            // a stray ")".
            --comment;
        } else if (c == '<') {
            ++angle;
        } else if (c == '>' && angle > 0) {
            --angle;
        } else if ((c == ',' || c == ';') && angle == 0 && comment == 0) {
            // Pieces of blanks are dropped, so doubled commas make no empty recipient. For
            // example, "x, y" <a>,, b gives two entries, the first with its quoted comma intact.
            if (!trimBlanks(current).empty()) out.push_back(trimBlanks(current));
            current.clear();
            continue;
        }
        current += c;
    }
    if (!trimBlanks(current).empty()) out.push_back(trimBlanks(current));
    return out;
}

std::string unquoted(std::string_view s) {
    // Quotes go only as a pair at both ends. Inside, a backslash gives way to the character after
    // it, while one at the very end is kept.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
        out += s[i];
    }
    return out;
}

// A recipient as the header lines name it: the display name, or the address
// when there is none.
std::string personName(std::string_view mailbox) {
    const std::size_t open = mailbox.find('<');
    if (open == std::string_view::npos) return std::string(trimBlanks(mailbox));
    // Quotes are removed before the header text is decoded, so characters that only appear through
    // decoding are not taken for quoting.
    const std::string name = trimBlanks(decodeHeaderText(unquoted(trimBlanks(mailbox.substr(0, open)))));
    if (!name.empty()) return name;
    const std::size_t close = mailbox.find('>', open);
    // Without a closing bracket the rest of the text counts as the address.
    return std::string(mailbox.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
}

std::string joinedNames(std::string_view value) {
    std::string out;
    for (const std::string& a : addressList(value)) {
        if (!out.empty()) out += ';';
        out += personName(a);
    }
    return out;
}

// The sender as a From line shows it, with the address for the reject lists
// and the automatic answer.
std::string senderText(std::string_view value) {
    const std::vector<std::string> list = addressList(value);
    // Only the first address is used; an empty or missing From gives an empty sender.
    if (list.empty()) return {};
    const std::string& first = list.front();
    const std::size_t open = first.find('<');
    if (open == std::string::npos) return trimBlanks(first);
    const std::string name = trimBlanks(decodeHeaderText(unquoted(trimBlanks(std::string_view(first).substr(0, open)))));
    const std::string address = first.substr(open);
    // With a name the brackets stay, as in "N <a>"; without one, "<a>" is reduced to "a".
    return name.empty() ? trimBlanks(address.substr(1, address.find('>') - 1)) : name + " " + address;
}

std::vector<std::string> textLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // The last line may lack a line end; pos then passes the text's size and the loop stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        pos = end + 1;
    }
    return lines;
}

}  // namespace

// Port and security are not part of the ID, so profiles that differ only in these share it.
std::string imapStoreId(const std::string& login, const std::string& host) { return login + "@" + host; }

ConnectionSecurity connectionSecurity(ImapSecurity s) {
    switch (s) {
        case ImapSecurity::Tls: return ConnectionSecurity::Tls;
        case ImapSecurity::StartTls: return ConnectionSecurity::StartTls;
        case ImapSecurity::None: return ConnectionSecurity::None;
    }
    // A value outside the enumeration falls back to the encrypted connection, not to the open one.
    return ConnectionSecurity::Tls;
}

std::string imapEndText(const ImapEnd& end) {
    switch (end.reason) {
        case ImapEndReason::TlsFailed:
            return end.certificate.fingerprint.empty()
                       ? end.certificate.reason
                       : end.certificate.reason + " (SHA-256 " + end.certificate.fingerprint + ")";
        case ImapEndReason::TlsUnavailable: return "The server offers no secure connection (STARTTLS).";
        case ImapEndReason::Aborted:
        // Both reasons read as a time-out, the same text ended() uses when an aborted check comes
        // to a regular end.
        case ImapEndReason::Stopped: return std::string(kTimeOut);
        case ImapEndReason::Refused: return "Wrong profile name or password";
        case ImapEndReason::FolderFailed: return std::string(kFolderRemoved);
        case ImapEndReason::IdleUnavailable: return "The server offers no IDLE.";
        default: break;
    }
    // For the reasons left over, the server's own words win; the fixed texts below serve only when
    // it sent none.
    if (!end.response.empty()) return asOneLine(end.response);
    switch (end.reason) {
        case ImapEndReason::TooLong: return "The server's answer is too long.";
        case ImapEndReason::Closed: return "The server closed the connection.";
        case ImapEndReason::ProtocolError: return "The server's answer cannot be read.";
        default: return "The server refused the command.";
    }
}

std::size_t imapTextBytes(int showLines) {
    if (showLines <= 0) return 0;
    // Ten lines ask for 2048 + 2560 = 4608 bytes. The limit of 65536 is reached at 248 lines and
    // holds for any larger setting.
    return std::min<std::size_t>(64 * 1024, 2048 + static_cast<std::size_t>(showLines) * 256);
}

ExchangeMessageInfo exchangeMessageInfo(const ImapMessageFacts& facts, bool withBody) {
    ExchangeMessageInfo info;
    info.subject = headerFieldValue(facts.header, "Subject");
    info.sender = senderText(headerFieldValue(facts.header, "From"));
    info.to = joinedNames(headerFieldValue(facts.header, "To"));
    // An unreadable date leaves the field empty and the message is still shown, whereas the
    // Exchange walk fails on a date it cannot read.
    if (const auto received = parseInternalDate(facts.internalDate)) info.date = formatReceivedTime(*received);
    // Capped at 2147483647, because long has only 32 bits on some platforms.
    info.size = static_cast<long>(std::min<std::uint64_t>(facts.size, 0x7FFFFFFF));
    info.replyHeader = facts.header;
    if (withBody) {
        std::vector<std::string> body;
        const std::string cc = joinedNames(headerFieldValue(facts.header, "Cc"));
        const std::string bcc = joinedNames(headerFieldValue(facts.header, "Bcc"));
        if (!cc.empty()) body.push_back("BC: " + cc);
        if (!bcc.empty()) body.push_back("BCC: " + bcc);
        for (std::string& line : textLines(firstPlainText(facts.header, facts.textStart))) body.push_back(std::move(line));
        info.body = std::move(body);
    }
    return info;
}

// One mailbox's check: its connection and its recorder.
struct ImapMailboxCheck::Run final : ImapSessionEvents {
    Run(EventLoop& l, ExchangeCheckContext c, std::function<void(Result)> d, int m)
        : loop(l), context(std::move(c)), done(std::move(d)), mailbox(m) {}

    EventLoop& loop;
    ExchangeCheckContext context;
    std::function<void(Result)> done;
    int mailbox;
    std::unique_ptr<ImapConnection> connection;
    std::unique_ptr<ExchangeRecorder> recorder;
    ImapProfile profile;
    std::vector<ImapSelectedFolder> selection;
    bool withBody = false;
    // Set by abort() and read by later events: message() passes it to the recorder, and ended()
    // turns a regular end into a time-out report.
    bool aborted = false;
    bool folderMissing = false;
    bool walked = false;  // the folders were chosen: the walk's lines follow
    int total = 0;
    // Each message to be removed from the folder being walked, by UID: its
    // number in the check and the recorder's name for its removal.
    struct Removal {
        int number = 0;
        int removal = -1;
    };
    // UIDs are unique only within a folder, so the map covers one folder and is emptied before the
    // next.
    std::unordered_map<std::uint32_t, Removal> removing;
    // Weak, because an owning pointer to itself would keep the Run alive forever; finish() locks
    // it for the posted task.
    std::weak_ptr<Run> self;
    std::weak_ptr<int> checkerAlive;

    SessionEnv& env() { return context.env; }

    // The mailbox is done: the next one starts once this event is over,
    // unless the checker has gone meanwhile.
    void finish() {
        // ended() is called by the connection, so destroying the connection right there would pull
        // it away under its own call. The task's shared pointer keeps the Run until the clean-up
        // is over.
        loop.post([keep = self.lock(), checker = checkerAlive] {
            keep->connection.reset();
            if (!checker.lock()) return;
            if (auto d = std::move(keep->done)) d(Result::Done);
        });
    }

    void report(std::string_view message, std::string_view detail) {
        // Without a connection, as when the profile was not found, the socket number is 0.
        ClosedChannel channel(connection ? connection->socketNumber() : 0);
        reportSessionError(env(), channel, mailbox, message, detail);
    }

    void greeted() override { env().tally.serverAnswered = true; }

    std::vector<std::size_t> foldersToCheck(const std::vector<ImapFolderInfo>& folders) override {
        // Every step that shows progress restarts the cycle's time-out: here, for each message and
        // after each folder.
        context.resetTimeOut();
        walked = true;
        const ImapFoldersToCheck found =
            imapFoldersToCheck(folders, selection, imapStoreId(profile.login, profile.host));
        // A ticked folder that has gone fails the check, as the walk did.
        folderMissing = found.missing;
        // Nothing is walked even if other ticked folders still exist; folderMissing makes ended()
        // report the reason after a regular end.
        if (found.missing) return {};
        return found.folders;
    }

    ImapVerdict message(const ImapMessageFacts& facts) override {
        context.resetTimeOut();
        const ExchangeVerdict verdict = recorder->onMessage(exchangeMessageInfo(facts, withBody), aborted);
        switch (verdict) {
            case ExchangeVerdict::Continue: return ImapVerdict::Keep;
            case ExchangeVerdict::Delete:
                // The server answers only when the folder is done, so the recorder's name for the
                // removal is filed under the UID until folderChecked(). The message number is kept
                // to restore the listing order.
                removing[facts.uid] = {recorder->messageNumber(), recorder->removalPending()};
                return ImapVerdict::Remove;
            case ExchangeVerdict::Stop: return ImapVerdict::Stop;
        }
        return ImapVerdict::Keep;
    }

    void folderChecked(std::size_t, std::size_t unseen, const std::vector<std::uint32_t>& removed,
                       const std::vector<std::uint32_t>& kept) override {
        context.resetTimeOut();
        // Adds no more than the room left in an int: at 2147483640 a folder with 20 unseen
        // messages adds 7. This relies on total never being negative.
        total += static_cast<int>(std::min<std::size_t>(unseen, 0x7FFFFFFF - static_cast<std::size_t>(total)));
        // The server's answer for each message to remove, in the order they
        // were listed.
        struct Answer {
            Removal removal;
            bool gone;
        };
        std::vector<Answer> answers;
        // Both lists may hold only UIDs that message() answered with Remove; for an unknown one
        // the map would make an entry with removal -1.
        for (std::uint32_t uid : removed) answers.push_back({removing[uid], true});
        for (std::uint32_t uid : kept) answers.push_back({removing[uid], false});
        // The answers arrive split into removed and kept. If messages 1 and 3 are gone and 2 was
        // kept, the recorder still hears 1, 2, 3.
        std::sort(answers.begin(), answers.end(),
                  [](const Answer& a, const Answer& b) { return a.removal.number < b.removal.number; });
        for (const Answer& a : answers) recorder->onRemovalConfirmed(a.removal.removal, a.gone);
        removing.clear();
    }

    void ended(const ImapEnd& end) override {
        // The two blank lines close the walk's output, so a check that ended before the folders
        // were chosen gets none.
        if (walked) {
            const int code = mailboxLineCode(mailbox);
            env().lines.post(" ", code);
            env().lines.post(" ", code);
        }
        switch (end.reason) {
            case ImapEndReason::Done:
                if (folderMissing) {
                    // The recorder is given no total in this case, since the folders were not
                    // walked.
                    report(kCannotCheck, kFolderRemoved);
                } else if (recorder->onEnd(total, aborted)) {
                    report(kCannotCheck, kTimeOut);
                }
                break;
            case ImapEndReason::Refused: report(kCannotConnect, imapEndText(end)); break;
            case ImapEndReason::FolderFailed: report(kCannotCheck, imapEndText(end)); break;
            case ImapEndReason::TlsFailed: reportCertificate(end.certificate); break;
            case ImapEndReason::TlsUnavailable: report(kCannotConnect, imapEndText(end)); break;
            // Other ends have no wording of their own here; whether the folders had been chosen
            // decides between a failed connection and a failed check.
            default: report(walked ? kCannotCheck : kCannotConnect, imapEndText(end)); break;
        }
        finish();
    }

    void reportCertificate(const CertificateReport& certificate) {
        // No fingerprint means there is no certificate the user could accept, so the failure is
        // only reported and certificateRefused is not called.
        if (certificate.fingerprint.empty()) {
            report("Couldn't start a secure connection.", certificate.reason);
            return;
        }
        report("The server's certificate is not trusted.",
               certificate.reason + " (SHA-256 " + certificate.fingerprint + ")");
        if (context.certificateRefused) context.certificateRefused(certificate);
    }
};

ImapMailboxCheck::ImapMailboxCheck(SocketMaker makeSocket, EventLoop& loop, std::string dataDir,
                                   std::string profilesPath)
    : makeSocket_(std::move(makeSocket)),
      loop_(loop),
      dataDir_(std::move(dataDir)),
      profilesPath_(std::move(profilesPath)) {}

ImapMailboxCheck::~ImapMailboxCheck() = default;

void ImapMailboxCheck::check(int mailbox, ExchangeCheckContext context, std::function<void(Result)> done) {
    auto run = std::make_shared<Run>(loop_, std::move(context), std::move(done), mailbox);
    // Must be set before the first finish(), which locks it; the early return below already needs
    // it.
    run->self = run;
    run->checkerAlive = alive_;
    // Keeps the Run alive after check() returns and lets go of the one before it.
    run_ = run;
    SessionEnv& env = run->env();
    // The index is not checked here, so the caller must pass a mailbox that exists.
    const MailboxRecord& box = env.model.mailboxes[static_cast<std::size_t>(mailbox)];
    // Created before anything can be reported, because the recorder takes the last line at this
    // moment as the mailbox's title line.
    run->recorder = std::make_unique<ExchangeRecorder>(env, mailbox);
    const auto profiles = readImapProfiles(profilesPath_);
    const ImapProfile* profile = findImapProfile(profiles, box.sUser.view());
    if (!profile) {
        run->report(kCannotConnect, "Wrong profile name or password");
        run->finish();
        return;
    }
    // Copied, because the profile found belongs to the local list, while foldersToCheck() needs it
    // after check() has returned.
    run->profile = *profile;
    run->withBody = env.model.settings.iShowLines > 0;
    for (const FolderInfo& f : readFolderSelection(dataDir_, box.sMailboxId.view())) {
        // Takes the same entries as walkSelectedFolders(): ticked ones that are folders, not
        // stores.
        if (f.folderFlag == 1 && f.checked == 1) run->selection.push_back({f.folderId, f.storeId});
    }
    // A certificate the user accepted is taken from the server it came from only.
    const MailboxSecurity stored = env.model.security.forMailbox(box.sMailboxId.view());
    const TlsPeer peer{profile->host, acceptedFingerprint(stored.acceptedCertificate, stored.certificateServer,
                                                         HostPort{profile->host, profile->port})};
    // The connection's callback refers to this log long after check() returns, so the environment
    // must outlive the connection.
    const ProtocolLog& log = env.log;
    run->connection = std::make_unique<ImapConnection>(
        makeSocket_(), *run, [&log](std::string_view tag, int socket, std::string_view text) {
            if (log.enabled()) log.log(tag, socket, text);
        });
    run->connection->open(profile->host, profile->port, peer,
                          {connectionSecurity(profile->security), profile->login, box.sPass.str(),
                           env.model.settings.bGetHeaders != 0, imapTextBytes(env.model.settings.iShowLines)});
    // The connection is still there even if open() ended the check at once, since finish()
    // destroys it only in a later task.
    if (log.enabled()) {
        log.log("MCO", run->connection->socketNumber(), profile->host + ":" + std::to_string(profile->port));
    }
}

void ImapMailboxCheck::abort() {
    // Without a running connection there is nothing to give up, and a check that is already over
    // keeps its result.
    if (!run_ || !run_->connection || !run_->connection->running()) return;
    // Set before the connection is told, so that an event raised during its abort() already sees
    // the flag.
    run_->aborted = true;
    run_->connection->abort();
}

}  // namespace prv
