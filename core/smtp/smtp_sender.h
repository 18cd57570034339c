#pragma once
// The one SMTP conversation after a check (RFC 5321) that sends every mail of
// the reply queue: the automatic replies to rejected mail, the e-mail
// notification and the mail to the author. One step per reply.
//
//   step                reply               sends                     next
//   0 Greeting          220                 HELO <local host>         1
//                       421                 QUIT                      6
//                       other               -                         0
//   1 HeloSent          250                 MAIL FROM: <sender>       2
//                       421 500 501 504     QUIT                      6
//   2 MailSent          250                 RCPT TO: <recipient>      3
//                       421 451 452 500     QUIT                      6
//                       501 552
//   3 RcptSent          250 251             DATA                      4
//                       other               QUIT                      6
//   4 DataSent          354                 the mail, then "."        5
//                       other               QUIT                      6
//   5 MessageSent       250                 (mail leaves the queue)
//                                           MAIL FROM, or QUIT        2 or 6
//                       other               QUIT                      6
//   6 QuitSent          221                 -                         7
//                       other               QUIT, and close           7
//
// A refusal of one mail lets the others go (RFC 5321 4.2.5):
//
//   3 RcptSent,         5xx                 RSET (the mail leaves     14
//   4 DataSent                              the queue, with a note)
//                       4xx but 421         RSET (the mail stays      14
//                                           queued, with a note)
//   5 MessageSent       5xx, 4xx but 421    as above, without RSET    2 or 6
//  14 RsetSent          250                 MAIL FROM, or QUIT        2 or 6
//                       other               QUIT                      6
//
// Mail submission extends this unless the security is None without a log-in
// (RFC 6409):
//
//   0 Greeting          220                 EHLO <local host>         8
//   8 EhloSent          250 (all lines)     STARTTLS (not yet secure) 9
//                                           AUTH PLAIN <response>     11
//                                           or AUTH LOGIN             12
//                                           or MAIL FROM              2
//                       other               HELO (nothing wanted      1
//                                           but a log-in left out)
//                                           or QUIT                   6
//   9 StartTlsSent      220                 (TLS starts)              10
//  10 TlsStarting       TLS up              EHLO again (RFC 3207)     8
//  11 AuthSent          235                 MAIL FROM                 2
//  12 AuthLoginSent     334                 the user, base64          13
//  13 AuthUserSent      334                 the password, base64      11
//                       other               QUIT                      6
//
// A server that does not offer STARTTLS when TLS is wanted gets QUIT; a
// password is never sent in the clear unless the security is None. Automatic
// without a log-in takes STARTTLS whenever the server offers it, and goes on
// in the clear only with a server that does not.
//
// Steps 1 and 2 wait for another reply on codes not listed. Any other
// failure ends the conversation, and the mail stays queued for the next
// check. Mail that no server could take (no usable address, a line break or
// NUL inside a line) is taken off the queue before its MAIL FROM, and so is
// mail first tried kGiveUpDays ago or longer.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/host_port.h"
#include "core/ports/tls.h"
#include "core/settings/connection_security.h"
#include "core/smtp/smtp_message.h"
#include "core/smtp/smtp_reply_reader.h"

namespace prv {

class Clock;
class SessionChannel;
class SystemInfo;
struct ProgramOptions;
struct ReplyQueue;
struct SettingsModel;
struct SettingsRecord;

enum class SmtpStep {
    Greeting = 0,
    HeloSent = 1,
    MailSent = 2,
    RcptSent = 3,
    DataSent = 4,
    MessageSent = 5,
    QuitSent = 6,
    Done = 7,
    EhloSent = 8,
    StartTlsSent = 9,
    TlsStarting = 10,
    AuthSent = 11,
    AuthLoginSent = 12,
    AuthUserSent = 13,
    RsetSent = 14,
};

// Why a conversation ended before all mail went: a text of ours (may be
// empty) and what the server or the system said (may be empty).
struct SubmissionFailure {
    std::string reason;
    std::string detail;
};

// A queued mail that did not go in this conversation, and why.
struct MailNotSent {
    enum class Kind {
        Refused,     // refused for good: taken off the queue
        Deferred,    // refused for now: stays queued
        GivenUp,     // not sent for kGiveUpDays: taken off the queue
        Unsendable,  // no server could take it: taken off the queue
    };
    Kind kind;
    std::string recipient;
    std::string subject;  // of its "Subject:" line, as queued
    std::string reply;    // the server's reply, one line
};

// How this conversation reaches its server: the security (Tls: the
// connection is encrypted from the start) and the log-in (no user: none).
struct SubmissionPlan {
    ConnectionSecurity security = ConnectionSecurity::Automatic;
    std::string user;
    std::string password;

    bool logsIn() const { return !user.empty(); }
    // None without a log-in is the plain HELO conversation.
    bool extended() const { return logsIn() || security != ConnectionSecurity::None; }
    // No mail or password goes out before TLS is up (Automatic with a log-in
    // wants it as STARTTLS does).
    bool tlsRequired() const {
        return security == ConnectionSecurity::StartTls || security == ConnectionSecurity::Tls ||
               (security == ConnectionSecurity::Automatic && logsIn());
    }
};

class SmtpSender {
public:
    SmtpSender(SessionChannel& channel, const SettingsRecord& settings, ReplyQueue& queue,
               const SystemInfo& system, const ProgramOptions& options, Clock& clock,
               ReplyLimits limits = {})
        : channel_(channel), settings_(settings), queue_(queue), system_(system),
          options_(options), clock_(clock), replies_(limits.line) {}

    // `sSMTPServer`, which may carry ":port" (default 25).
    static HostPort smtpServer(const SettingsRecord& settings);
    // The submission settings for a server on this port, with the log-in of
    // the chosen mailbox or the submission's own.
    static SubmissionPlan submissionPlan(const SettingsModel& model, int port);

    // The connection has been opened; the greeting comes next.
    void begin(SubmissionPlan plan = {});
    // The channel reports TLS up (after STARTTLS, or at once for Tls).
    void tlsStarted(const TlsSessionInfo& info);
    // TLS failed; the connection is gone and the mail stays queued. True
    // when it failed on a certificate the user could accept.
    bool tlsFailed(const CertificateReport& report);
    // A received packet. Nothing happens until the buffer holds a whole
    // reply, its lines up to the first that is not "ddd-..."; then that reply
    // is handled and dropped with whatever followed it. A reply beyond its
    // limit (64 KB) ends the conversation as a time-out does.
    void receive(std::string_view packet);
    // No reply for too long: QUIT is sent and the connection closed; what
    // was not sent stays queued.
    void timeOut();

    // The connection failed (the system's text) or the server closed it; a
    // conversation not yet over has failed with that reason.
    void connectionEnded(std::string_view reason);

    // What did not go, in the order it happened, and why the conversation
    // ended early, if it did; cleared by begin().
    const std::vector<MailNotSent>& notSent() const { return notSent_; }
    const std::optional<SubmissionFailure>& failure() const { return failure_; }

    // Mail is given up when it still waits this long after its first try
    // (RFC 5321 4.5.4.1).
    static constexpr int kGiveUpDays = 5;

    SmtpStep step() const { return step_; }
    std::size_t bufferedBytes() const { return replies_.size(); }
    bool done() const { return step_ == SmtpStep::Done; }

private:
    void handleReply(int code);
    void sendEhlo();
    void onEhloReply(int code);
    bool sendSecret(std::string_view line);
    // The next mail from the queue's position `current_` on that can go,
    // composed; false when none is left.
    bool prepareMail();
    void giveUpOldMail();
    void sendMailFrom();
    void sendMail();
    void mailAccepted();
    // A 4xx or 5xx refusal of the current mail, but 421; false for others.
    bool mailRefused(int code, bool transactionOpen);
    void noteNotSent(MailNotSent::Kind kind, std::size_t i, std::string reply = {});
    // Automatic replies: the day number and whether this recipient had one
    // today; the Date and Message-ID of a mail.
    long today() const;
    bool repliedToday(const std::string& recipient) const;
    MailStamp mailStamp() const;
    // Sends the line; a line the channel refuses ends the conversation with
    // QUIT instead.
    bool send(std::string_view line);
    void quit();
    // QUIT, and the conversation has failed: for a reason of ours, or for
    // the reply being handled.
    void fail(std::string reason, std::string detail = {});
    void failOnReply();
    void noteFailure(std::string reason, std::string detail);

    SessionChannel& channel_;
    const SettingsRecord& settings_;
    ReplyQueue& queue_;
    const SystemInfo& system_;
    const ProgramOptions& options_;
    Clock& clock_;

    SmtpStep step_ = SmtpStep::Done;
    SmtpReplyReader replies_;
    SubmissionPlan plan_;
    bool tlsActive_ = false;
    std::string ehloReply_;  // the lines of EHLO's reply collected so far
    std::string reply_;  // the reply being handled, as one line
    std::string ignoredReply_;  // the last one a step waited past
    std::optional<SubmissionFailure> failure_;
    std::size_t current_ = 0;  // the queued mail being sent; mail before it waits
    std::vector<std::string> mailLines_;  // of that mail, after "354"
    bool mailIs8Bit_ = false;
    bool serverTakes8Bit_ = false;  // EHLO offered 8BITMIME
    std::vector<MailNotSent> notSent_;
};

}  // namespace prv
