/*
 * Drives one SMTP conversation as a state machine over the shared reply queue. receive() gathers a
 * reply and handleReply() picks the next command from step_ and the reply code. Preparing a mail,
 * having it accepted and having it refused all work on the queue position current_ and lead back
 * to sendMailFrom(), which takes the next mail or quits. begin() has to run first, since it resets
 * this state. A step is entered only after its command went out, because a failed send has already
 * moved the conversation to QuitSent.
 */
#include "core/smtp/smtp_sender.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "core/base/date_time.h"
#include "core/ports/clock.h"
#include "core/ports/program_options.h"
#include "core/ports/system_info.h"
#include "core/session/check_tally.h"
#include "core/session/reply_buffer.h"
#include "core/session/session_channel.h"
#include "core/settings/records.h"
#include "core/settings/settings_model.h"
#include "core/smtp/smtp_address.h"
#include "core/smtp/sasl_text.h"
#include "core/smtp/smtp_message.h"

namespace prv {

namespace {

constexpr int kDefaultSmtpPort = 25;

// The decimal number the reply starts with; 0 when it starts otherwise.
int replyCode(std::string_view reply) {
    int code = 0;
    // The test for a digit keeps out "-5", which from_chars would read as a number. Reading stops
    // at the first other character, so "250-SIZE" gives 250, and a number too large for int gives
    // 0.
    if (reply.empty() || reply.front() < '0' || reply.front() > '9') return 0;
    const auto read = std::from_chars(reply.data(), reply.data() + reply.size(), code);
    return read.ec == std::errc() ? code : 0;
}

std::string lowerCase(std::string text) {
    // tolower is undefined for negative values, which a plain char above 0x7F can have; hence the
    // cast.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isOneOf(int code, std::initializer_list<int> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// The EHLO keywords with their parameters, upper case, one per reply line
// after the first (which greets).
std::vector<std::string> ehloKeywords(std::string_view reply) {
    std::vector<std::string> out;
    bool first = true;
    while (!reply.empty()) {
        const std::size_t end = reply.find("\r\n");
        const std::string_view line = reply.substr(0, end);
        reply.remove_prefix(end == std::string_view::npos ? reply.size() : end + 2);
        // Drops the code and its separator: "250-StartTls" gives "STARTTLS". A line of four bytes
        // or fewer has no keyword to give.
        if (!first && line.size() > 4) out.push_back(upper(line.substr(4)));
        first = false;
    }
    return out;
}

// The reply as one line for a note: its lines' texts joined by blanks,
// after the first line's code, cut at a length a line can show.
std::string oneLine(std::string_view reply) {
    constexpr std::size_t kMaxShown = 300;
    std::string out;
    for (bool first = true; !reply.empty(); first = false) {
        const std::size_t end = reply.find("\r\n");
        std::string_view line = reply.substr(0, end);
        reply.remove_prefix(end == std::string_view::npos ? reply.size() : end + 2);
        if (!first) {
            line.remove_prefix(std::min<std::size_t>(4, line.size()));
            out += ' ';
        }
        out.append(line);
    }
    // By now "250-a" and "250 b" have become "250-a b"; this makes it "250 a b", so the note
    // doesn't show the mark of a continued reply.
    if (out.size() > 3 && out[3] == '-') out[3] = ' ';
    if (out.size() > kMaxShown) out.resize(kMaxShown);
    return out;
}

bool isPermanent(int code) { return code >= 500 && code < 600; }
// 421 closes the conversation, whatever command it answers.
bool isTransient(int code) { return code >= 400 && code < 500 && code != 421; }

// The keyword must be the whole entry or be followed by a blank: "SIZE" finds "SIZE 1000" but not
// "SIZEX". The comparison is exact, so it has to be given in upper case, as ehloKeywords() returns
// its entries.
bool offers(const std::vector<std::string>& keywords, std::string_view keyword) {
    return std::any_of(keywords.begin(), keywords.end(), [&](const std::string& k) {
        return k == keyword || k.starts_with(std::string(keyword) + " ");
    });
}

bool offersAuth(const std::vector<std::string>& keywords, std::string_view mechanism) {
    for (const std::string& k : keywords) {
        if (!k.starts_with("AUTH ") && !k.starts_with("AUTH=")) continue;
        // Both prefixes are five characters long, so one cut serves both. The rest is compared
        // word by word: for "AUTH LOGIN PLAIN" and the mechanism PLAIN, "LOGIN" is passed over and
        // "PLAIN" matches, while a longer name that merely starts with PLAIN does not.
        std::string_view rest = std::string_view(k).substr(5);
        while (!rest.empty()) {
            const std::size_t blank = rest.find(' ');
            if (rest.substr(0, blank) == mechanism) return true;
            rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank + 1);
        }
    }
    return false;
}

}  // namespace

HostPort SmtpSender::smtpServer(const SettingsRecord& settings) {
    return splitHostPort(settings.sSMTPServer.view(), kDefaultSmtpPort);
}

SubmissionPlan SmtpSender::submissionPlan(const SettingsModel& model, int port) {
    const SubmissionSecurity& s = model.security.submission;
    SubmissionPlan plan;
    plan.security = submissionSecurity(model.security, port);
    if (s.login == SubmissionLogin::Own) {
        plan.user = s.user;
        plan.password = s.password;
    } else if (s.login == SubmissionLogin::Mailbox) {
        for (const MailboxRecord& box : model.mailboxes) {
            // An empty choice matches no mailbox, not even one whose own id is empty. When nothing
            // matches, the user stays empty and the plan counts as one without a log-in.
            if (!s.loginMailbox.empty() && box.sMailboxId.view() == s.loginMailbox) {
                plan.user = box.sUser.str();
                plan.password = box.sPass.str();
                break;
            }
        }
    }
    return plan;
}

void SmtpSender::begin(SubmissionPlan plan) {
    step_ = SmtpStep::Greeting;
    plan_ = std::move(plan);
    // tlsStarted() must come after begin(), even when the connection is encrypted from the start,
    // or this would wipe out its mark.
    tlsActive_ = false;
    replies_.clear();
    ehloReply_.clear();
    reply_.clear();
    serverTakes8Bit_ = false;
    ignoredReply_.clear();
    failure_.reset();
    current_ = 0;
    mailLines_.clear();
    notSent_.clear();
    // Comes after notSent_ is cleared, because it adds notes of its own for the mail it drops.
    giveUpOldMail();
}

void SmtpSender::giveUpOldMail() {
    const double now = clock_.now();
    for (std::size_t i = 0; i < queue_.size();) {
        // Times are in days, and 0.0 stands for a mail not tried yet, which gets its first stamp
        // here. With a limit of 5, a mail first tried at 100.5 stays at 105.4 and goes at 105.5.
        const double first = queue_.firstTriedAt(i);
        if (first == 0.0) queue_.setFirstTried(i, now);
        if (first != 0.0 && now - first >= kGiveUpDays) {
            // The note reads the recipient and text from the queue, so it has to be made before
            // the erase. The index then stays put, because the next mail has moved into this
            // place.
            noteNotSent(MailNotSent::Kind::GivenUp, i);
            queue_.erase(i);
        } else {
            ++i;
        }
    }
}

void SmtpSender::receive(std::string_view packet) {
    const SmtpReplyReader::Status status = replies_.append(packet);
    if (status == SmtpReplyReader::Status::TooLong) {
        // A reply that never ends: the conversation ends as on a time-out.
        timeOut();
        return;
    }
    if (step_ == SmtpStep::TlsStarting) {
        // nothing may come before TLS is up
        if (replies_.holdsLine()) replies_.clear();
        return;
    }
    if (status != SmtpReplyReader::Status::Whole) return;
    std::string reply = replies_.take();
    const int code = replyCode(reply);
    // The one-line form is made first, since for EHLO the move below takes the text out of reply.
    reply_ = oneLine(reply);
    // EHLO's keywords are in all the lines of its reply.
    if (step_ == SmtpStep::EhloSent) ehloReply_ = std::move(reply);
    handleReply(code);
}

void SmtpSender::tlsStarted(const TlsSessionInfo&) {
    tlsActive_ = true;
    // With TLS from the start the step is still Greeting: only the mark is set, and EHLO waits for
    // the server's 220. After STARTTLS there is no new greeting, so EHLO goes out at once.
    if (step_ == SmtpStep::TlsStarting) sendEhlo();
}

bool SmtpSender::tlsFailed(const CertificateReport& report) {
    // The failure is noted directly and not through fail(), which would try to send QUIT on a
    // connection that is gone.
    step_ = SmtpStep::Done;
    if (report.fingerprint.empty()) {
        noteFailure("Couldn't start a secure connection.", report.reason);
        return false;
    }
    noteFailure("The server's certificate is not trusted.",
                report.reason + " (SHA-256 " + report.fingerprint + ")");
    return true;
}

void SmtpSender::sendEhlo() {
    ehloReply_.clear();
    if (send("EHLO " + system_.localHostName())) step_ = SmtpStep::EhloSent;
}

void SmtpSender::onEhloReply(int code) {
    // False once TLS is up, so the second EHLO, sent inside TLS, passes the STARTTLS checks below
    // and gets to the log-in.
    const bool tlsRequired = !tlsActive_ && plan_.tlsRequired();
    if (code != 250) {
        // A server that knows no EHLO offers no STARTTLS either, and can
        // still take mail that needs neither.
        if (!tlsRequired && !plan_.logsIn() && code >= 500 && code < 600) {
            if (send("HELO " + system_.localHostName())) step_ = SmtpStep::HeloSent;
            return;
        }
        failOnReply();
        return;
    }
    const std::vector<std::string> keywords = ehloKeywords(ehloReply_);
    serverTakes8Bit_ = offers(keywords, "8BITMIME");
    const bool offered = offers(keywords, "STARTTLS");
    // STARTTLS comes before any log-in or mail. Automatic without a log-in also takes this way
    // when it is offered; if it is not, that plan falls through to MAIL FROM.
    if (!tlsActive_ && offered && plan_.security != ConnectionSecurity::None) {
        if (send("STARTTLS")) step_ = SmtpStep::StartTlsSent;
        return;
    }
    if (tlsRequired) {
        fail("The server offers no STARTTLS.");  // never on in the clear
        return;
    }
    // PLAIN is preferred when both are offered. It carries user and password in one command, while
    // LOGIN asks for them one after the other; both end in AuthSent, waiting for 235.
    if (plan_.logsIn() && offersAuth(keywords, "PLAIN")) {
        // The protocol log shows "AUTH PLAIN xxxxxx".
        if (send("AUTH PLAIN " + saslPlainResponse(plan_.user, plan_.password))) {
            step_ = SmtpStep::AuthSent;
        }
        return;
    }
    if (plan_.logsIn() && offersAuth(keywords, "LOGIN")) {
        if (send("AUTH LOGIN")) step_ = SmtpStep::AuthLoginSent;
        return;
    }
    // No log-in wanted, or none offered: the server may take the mail anyway.
    sendMailFrom();
}

// Works as send() does, but through the channel's call for secret lines. The caller may move to
// its next step only when this returns true.
bool SmtpSender::sendSecret(std::string_view line) {
    if (channel_.sendSecretLine(line)) return true;
    fail("A command line could not be sent.");
    return false;
}

void SmtpSender::timeOut() {
    // A reply that the step waits past is what the user needs to know.
    if (step_ != SmtpStep::QuitSent && step_ != SmtpStep::Done) {
        noteFailure("TimeOut in server response.", ignoredReply_);
    }
    replies_.clear();
    // Unlike quit(), this does not wait for the 221: the connection is closed right after the
    // command, so the step goes straight to Done.
    channel_.sendLine("QUIT");
    channel_.closeOrderly();
    step_ = SmtpStep::Done;
}

void SmtpSender::handleReply(int code) {
    switch (step_) {
        case SmtpStep::Greeting:
            if (code == 220 && plan_.extended()) {
                sendEhlo();
            } else if (code == 220) {
                if (send("HELO " + system_.localHostName())) step_ = SmtpStep::HeloSent;
            } else if (code == 421) {
                failOnReply();
            } else {
                // The step stays as it is and waits for another reply. If none comes, timeOut()
                // reports this one: after a greeting of 554 the failure's detail is the 554 text,
                // not just a time-out.
                ignoredReply_ = reply_;
            }
            break;
        case SmtpStep::HeloSent:
            if (code == 250) {
                sendMailFrom();
            } else if (isOneOf(code, {421, 500, 501, 504})) {
                failOnReply();
            } else {
                ignoredReply_ = reply_;
            }
            break;
        case SmtpStep::MailSent:
            if (code == 250) {
                if (send("RCPT TO: <" + queue_.recipients[current_] + ">")) step_ = SmtpStep::RcptSent;
            } else if (isOneOf(code, {421, 451, 452, 500, 501, 552})) {
                failOnReply();
            } else {
                ignoredReply_ = reply_;
            }
            break;
        case SmtpStep::RcptSent:
            if (code == 250 || code == 251) {
                if (send("DATA")) step_ = SmtpStep::DataSent;
            } else if (!mailRefused(code, true)) {
                failOnReply();
            }
            break;
        case SmtpStep::DataSent:
            if (code == 354) {
                sendMail();
            } else if (!mailRefused(code, true)) {
                failOnReply();
            }
            break;
        case SmtpStep::MessageSent:
            if (code == 250) {
                mailAccepted();
            } else if (!mailRefused(code, false)) {
                failOnReply();
            }
            break;
        case SmtpStep::RsetSent:
            if (code == 250) {
                // current_ already points at the next mail: the refusal that led to the RSET
                // either erased the refused one or stepped past it.
                sendMailFrom();
            } else {
                failOnReply();
            }
            break;
        case SmtpStep::QuitSent:
            if (code != 221) {
                channel_.sendLine("QUIT");
                channel_.closeOrderly();
            } else if (tlsActive_) {
                // A TLS server waits for our side of the TLS close before it
                // lets the connection go.
                channel_.closeOrderly();
            }
            step_ = SmtpStep::Done;
            break;
        case SmtpStep::EhloSent:
            onEhloReply(code);
            break;
        case SmtpStep::StartTlsSent:
            if (code == 220) {
                // Set before startTls(), so that tlsStarted() would find this step even if the
                // channel reported TLS from within the call.
                step_ = SmtpStep::TlsStarting;
                channel_.startTls();
            } else {
                failOnReply();
            }
            break;
        // receive() returns before handling a reply in this step, so the case is here only to
        // complete the switch.
        case SmtpStep::TlsStarting:
            break;
        case SmtpStep::AuthSent:
            if (code == 235) {
                sendMailFrom();
            } else {
                failOnReply();
            }
            break;
        case SmtpStep::AuthLoginSent:
            // The prompt's text is not looked at: the first 334 is answered with the user, the
            // second with the password.
            if (code == 334) {
                if (sendSecret(base64Encoded(plan_.user))) step_ = SmtpStep::AuthUserSent;
            } else {
                failOnReply();
            }
            break;
        case SmtpStep::AuthUserSent:
            if (code == 334) {
                if (sendSecret(base64Encoded(plan_.password))) step_ = SmtpStep::AuthSent;
            } else {
                failOnReply();
            }
            break;
        case SmtpStep::Done:
            break;
    }
}

void SmtpSender::sendMailFrom() {
    // The sender's address is no fault of the mail: it stays queued.
    if (!isSingleLine(settings_.sEmailAddress.view())) {
        fail("Your e-mail address is not valid.");
        return;
    }
    // Has to run before the command is built, since it sets mailIs8Bit_. No mail left is the
    // normal end, so it leads to quit() and not to fail(), and no failure is noted.
    if (!prepareMail()) {
        quit();
        return;
    }
    // RFC 6152: 8-bit text is announced.
    if (send("MAIL FROM: <" + settings_.sEmailAddress.str() + ">" + (mailIs8Bit_ ? " BODY=8BITMIME" : ""))) {
        step_ = SmtpStep::MailSent;
    }
}

// Composes the mail at current_ into mailLines_. Mail that must not go is erased, which brings the
// next one to the same position, so the loop goes on without advancing current_.
bool SmtpSender::prepareMail() {
    const std::string support = shortenRecipient(options_.supportAddress);
    while (current_ < queue_.size() && current_ < queue_.texts.size()) {
        // A reference into the queue: the shortened address is written back, and RCPT TO later
        // uses that form. It must not be used after an erase.
        std::string& recipient = queue_.recipients[current_];
        // Checked before shortening, which could cut a line break off and
        // leave an address that was never meant.
        const bool wasOneLine = isSingleLine(recipient);
        recipient = shortenRecipient(recipient);
        std::optional<AuthorFacts> author;
        if (!support.empty() && recipient == support) {
            author = AuthorFacts{system_.versionText(), formatShortDate(clock_.now())};
        }
        const std::string_view replyHeaders = queue_.headersAt(current_);
        // Only mail with reply headers, an automatic reply, is held to one a day. It is dropped
        // without a note, unlike the mail that can't be sent.
        if (!replyHeaders.empty() && repliedToday(recipient)) {
            queue_.erase(current_);  // one automatic reply a sender a day
            continue;
        }
        ComposedMail mail = composeMail(recipient, settings_.sEmailAddress.view(), queue_.texts[current_],
                                        mailStamp(), replyHeaders, author, serverTakes8Bit_);
        mailLines_ = std::move(mail.lines);
        mailIs8Bit_ = mail.eightBit;
        // A line break inside a line would reach the server as two lines, and a second one holding
        // just a dot would end the mail early. So the address and each composed line are checked
        // before MAIL FROM.
        if (wasOneLine && isSendableAddress(recipient) &&
            std::all_of(mailLines_.begin(), mailLines_.end(),
                        [](const std::string& line) { return isSingleLine(line); })) {
            return true;
        }
        // No server would ever take this mail; kept in the queue it would
        // come back with every check.
        noteNotSent(MailNotSent::Kind::Unsendable, current_);
        queue_.erase(current_);
    }
    return false;
}

void SmtpSender::sendMail() {
    // Nothing is added after the loop, so the dot that ends the mail has to be the last of
    // mailLines_.
    for (const std::string& line : mailLines_) {
        if (!send(line)) return;
    }
    step_ = SmtpStep::MessageSent;
}

void SmtpSender::mailAccepted() {
    if (!queue_.headersAt(current_).empty()) {
        // The day is stored before the erase, while the recipient can still be read, and under the
        // lower-case address that repliedToday() looks up. Other mail leaves no such mark.
        queue_.autoRepliedOn[lowerCase(queue_.recipients[current_])] = today();
    }
    // current_ is not advanced: the next mail moves into this position.
    queue_.erase(current_);
    sendMailFrom();
}

// Settles a refusal and moves on to the next mail. With A, B and C queued, a 450 for A makes
// current_ 1; a 550 for B then erases it, and position 1 is C. Mail before current_ is therefore
// mail that waits for the next check.
bool SmtpSender::mailRefused(int code, bool transactionOpen) {
    if (isPermanent(code)) {
        noteNotSent(MailNotSent::Kind::Refused, current_, reply_);
        queue_.erase(current_);
    } else if (isTransient(code)) {
        noteNotSent(MailNotSent::Kind::Deferred, current_, reply_);
        ++current_;  // stays queued for the next check
    } else {
        // Nothing has been changed here, and the caller has to end the conversation itself.
        return false;
    }
    // After the data the transaction is over either way; before it, RSET
    // ends it (RFC 5321 4.1.1.5).
    if (!transactionOpen) {
        sendMailFrom();
    } else if (send("RSET")) {
        step_ = SmtpStep::RsetSent;
    }
    // True even when RSET could not be sent: send() has then already ended the conversation, and
    // the caller must not fail it again.
    return true;
}

// Must be called while the mail is still at position i. The subject is left empty if the queue
// holds no text for it.
void SmtpSender::noteNotSent(MailNotSent::Kind kind, std::size_t i, std::string reply) {
    notSent_.push_back(MailNotSent{kind, queue_.recipients[i],
                                   i < queue_.texts.size() ? subjectOf(queue_.texts[i]) : std::string(),
                                   std::move(reply)});
}

// The clock's whole days: 45000.75 gives 45000, and the number changes when the clock reaches
// 45001.
long SmtpSender::today() const { return static_cast<long>(std::floor(clock_.now())); }

bool SmtpSender::repliedToday(const std::string& recipient) const {
    const auto it = queue_.autoRepliedOn.find(lowerCase(recipient));
    // An entry from an earlier day does not count, so old entries need no removal for this test to
    // work.
    return it != queue_.autoRepliedOn.end() && it->second == today();
}

MailStamp SmtpSender::mailStamp() const {
    const std::string address = settings_.sEmailAddress.str();
    const std::size_t at = address.rfind('@');
    std::string domain = at == std::string::npos ? std::string() : address.substr(at + 1);
    if (domain.empty() || !isSendableAddress(domain)) domain = system_.localHostName();
    return MailStamp{formatMailDate(clock_.now(), system_.utcOffsetMinutes()),
                     "<" + system_.uniqueToken() + "@" + domain + ">"};
}

// On failure the step is already QuitSent when this returns, so a caller that set its own step
// regardless would undo the end of the conversation.
bool SmtpSender::send(std::string_view line) {
    if (channel_.sendLine(line)) return true;
    fail("A command line could not be sent.");
    return false;
}

void SmtpSender::quit() {
    // Goes to the channel directly. Through send(), a refused QUIT would call fail(), which calls
    // quit() again, without end.
    channel_.sendLine("QUIT");
    step_ = SmtpStep::QuitSent;
}

void SmtpSender::fail(std::string reason, std::string detail) {
    noteFailure(std::move(reason), std::move(detail));
    quit();
}

// Leaves our own text empty, so the server's reply is the whole explanation.
void SmtpSender::failOnReply() { fail({}, reply_); }

void SmtpSender::noteFailure(std::string reason, std::string detail) {
    // The first failure stays: a later one is often only its consequence, such as the connection
    // closing after an error already noted.
    if (!failure_) failure_ = SubmissionFailure{std::move(reason), std::move(detail)};
}

void SmtpSender::connectionEnded(std::string_view reason) {
    // After QUIT the server may close as it likes.
    if (step_ != SmtpStep::QuitSent && step_ != SmtpStep::Done) noteFailure(std::string(reason), {});
    // Done in either case, so a conversation that breaks off half way also ends here; its unsent
    // mail is still in the queue.
    step_ = SmtpStep::Done;
}

}  // namespace prv
