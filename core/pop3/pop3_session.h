#pragma once
// The conversation with one POP3 server for one mailbox of kind "P", "A" or
// "N" (RFC 1939): the capabilities (CAPA, RFC 2449), TLS by STLS when chosen
// (RFC 2595), log-in by USER/PASS or APOP, STAT, LIST, TOP for every message,
// DELE for rejected and marked messages, QUIT. One step per complete server
// response; what each message means is the recorder's to say.
//
// One conversation for every server: the commands go through a window of
// one command for a server that does not pipeline, which gets RFC 1939's
// conversation, each DELE right after its message's TOP. A server that lists
// PIPELINING (RFC 2449) gets them ahead of the replies: the log-in with STAT,
// LIST and UIDL, TOP in windows of bounded size, and the DELE commands in
// one write with QUIT, since their replies matter only there, or QUIT with
// the last TOP when nothing can be deleted.
// The replies are handled one at a time and in order either way. A server
// that lists UIDL is asked for it after LIST, and TOP goes only to messages
// whose headers the cache does not hold.
//
// A POP3 server removes nothing before it has answered QUIT with "+OK" (RFC
// 1939 section 6, the UPDATE state): deletions stay pending until then, and
// a session that ends otherwise leaves the counts, the store and the user's
// marks as they were.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/pop3/pop3_capabilities.h"
#include "core/pop3/pop3_command_window.h"
#include "core/pop3/top_response.h"
#include "core/pop3/uidl_list.h"
#include "core/ports/program_options.h"
#include "core/ports/tls.h"
#include "core/session/mailbox_session.h"
#include "core/session/message_recorder.h"
#include "core/session/reply_buffer.h"
#include "core/session/session_end.h"
#include "core/session/session_env.h"
#include "core/settings/connection_security.h"

namespace prv {

class HeaderCache;

enum class Pop3Step {
    Connected = 0,   // waiting for the greeting
    UserSent = 1,
    PassSent = 2,    // PASS or APOP
    StatSent = 3,
    TopSent = 4,
    QuitSent = 5,
    DeleSent = 6,
    CheckFinished = 7,
    ListSent = 8,
    CapaSent = 9,
    StlsSent = 10,
    TlsStarting = 11,  // STLS granted; the channel is starting TLS
    Utf8Sent = 12,   // RFC 6856, before the log-in
    UidlSent = 13,
};

class Pop3Session final : public MailboxSession {
public:
    // The options name the NetAddress service's server; without them such a
    // mailbox needs a server of its own.
    Pop3Session(SessionEnv& env, SessionChannel& channel, ReplyLimits limits = {},
                const ProgramOptions* options = nullptr)
        : env_(env), channel_(channel), limits_(limits), options_(options), window_(limits) {}

    // MailboxSession. The session works on the environment and the channel
    // it was made with: start() chooses the server and its security and
    // connects; the greeting comes next.
    void start(int mailbox, SessionEnv& env, SessionChannel& channel) override;
    void receive(std::string_view data) override;
    void onClosed() override { sessionClosed(); }

    // The connection to mailbox m is being opened; the greeting comes next.
    // With Tls the channel connects over TLS. An Automatic session whose
    // server offers STLS goes on as StartTls, and stores that choice for
    // the mailbox: no TLS failure ends in a log-in in the clear.
    void begin(int mailbox, ConnectionSecurity security = ConnectionSecurity::Automatic);
    // The channel reports TLS up (after STLS, or at once for Tls).
    void tlsStarted(const TlsSessionInfo& info) override;
    // TLS failed and the connection is gone. True when the mailbox failed on
    // a certificate the user could accept.
    bool tlsFailed(const CertificateReport& report) override;
    // Where the headers of servers that list UIDLs are kept from check to
    // check; none by default.
    void useHeaderCache(HeaderCache* cache) { cache_ = cache; }
    // Bytes from the server are cut into the replies owed, each handled in turn.
    // A time-out, socket error or the program's end: its text is posted and
    // the session ends as after QUIT without the server's answer, so nothing
    // it marked for deletion counts as deleted; while TLS is still being set
    // up the connection goes at once and the title shows the failure. The
    // caller has checked that the mailbox is valid and enabled. False when no
    // session was running.
    bool abort(const SessionEnd& end) override;
    // The connection closed (the server's doing or the orderly close after
    // QUIT): the mailbox's lines end and the walk goes on.
    void sessionClosed();

    Pop3Step step() const { return step_; }
    // What is held of the server's unfinished reply (bounded, see reply_buffer.h).
    std::size_t bufferedBytes() const { return window_.replies().size(); }
    // The check is over: the session says and posts nothing more.
    void checkFinished() { step_ = Pop3Step::CheckFinished; }
    int mailbox() const { return mailbox_; }
    int messageCount() const { return messageCount_; }
    int currentMessage() const { return currentMessage_; }
    // Deletions the server has confirmed (by its "+OK" to QUIT).
    int deletedInSession() const { return recorder_.removedCount(); }
    // Accepted by DELE and waiting for QUIT.
    int pendingDeletions() const { return static_cast<int>(pending_.size()); }

    // The unique id of message n (RFC 1939 section 7, UIDL) as the server
    // gave it in this session. With one, a delete mark is matched by it.
    void noteUidl(int n, std::string_view uidl);
    // Every "n uidl" line of a UIDL response.
    void noteUidlList(std::string_view response);

    // What CAPA reported in this session; empty before CAPA and for a server
    // that refused it.
    const Pop3Capabilities& capabilities() const { return capabilities_; }
    bool encrypted() const { return tlsActive_; }

private:
    // Talking until the session has handed its connection back: Closing
    // waits for the orderly close, Ended has started the next mailbox.
    enum class Phase { Talking, Closing, Ended };

    void handleResponse(std::string_view response);
    void onGreeting(std::string_view response);
    void onCapaPart(std::string_view response);
    void afterCapabilities();
    void onStlsReply(std::string_view response);
    void logIn();
    // STAT, and LIST and UIDL when headers are wanted: the transaction's start.
    void appendTransactionStart(std::vector<Pop3Command>& commands);
    void onUtf8Reply(std::string_view response);
    void onUserReply(std::string_view response);
    void onPassReply(std::string_view response);
    void onStatReply(std::string_view response);
    void onListPart(std::string_view response);
    void onUidlPart(std::string_view response);
    void onTopPart(std::string_view response);
    void onDeleReply(std::string_view response);
    void onQuitStep(std::string_view response);
    // The session's end after QUIT, answered "+OK" or not: the deletions,
    // the log's note and the close.
    void closeSession(bool quitAnswered);

    // False, the session ended with failureText, when the reply failed.
    bool passes(std::string_view reply, std::string_view failureText);
    // A TOP reply runs far past the size LIST gave for message n.
    std::size_t topReplyBound(int n) const;
    void recordList(std::string_view reply);
    void startMessages();
    // Hands message currentMessage_ to the recorder and deletes it when told.
    void handleMessage(const TopResponse& top);
    bool cached(int n) const;
    std::optional<TopResponse> cachedTop(int n) const;
    std::size_t bodyLines() const;
    void nextMessageOrQuit();
    std::string topCommand(int n) const;
    void sendQuit();

    // Commands go out as the window has room; false when one was refused.
    bool send(std::vector<Pop3Command> commands);
    static Pop3Command command(std::string line, Pop3Step step,
                               std::size_t maxReplyBytes = Pop3ReplyStream::kUnbounded);
    void fillTopWindow();
    // The text a failure of the reply to this step is reported with.
    static std::string_view failureTextOf(Pop3Step step);

    std::string uidlOf(int n) const;

    // QUIT was answered "+OK": the pending deletions happened.
    void confirmDeletions();
    // The session ends without that answer: the mail is still there.
    void deletionsNotConfirmed();

    // Sends QUIT and ends the session with the error report.
    void failAfterQuit(std::string_view message, std::optional<std::string_view> response);
    void fail(std::string_view message, std::optional<std::string_view> response);
    // Two blank lines end the mailbox's lines; then the next mailbox.
    void finish();

    MailboxRecord& record();
    int mailboxCode() const { return mailboxLineCode(mailbox_); }
    void post(std::string text, int code, int line = -1) { env_.lines.post(std::move(text), code, line); }
    std::string tr(std::string_view english) const;

    SessionEnv& env_;
    SessionChannel& channel_;
    ReplyLimits limits_;
    const ProgramOptions* options_;
    HeaderCache* cache_ = nullptr;
    std::string cacheKey_;
    // Commands of TOP in flight at most, in bytes, topped up at half: the
    // replies are read as they come, so the server never waits for us, and
    // this keeps a link of tens of milliseconds busy with a few writes
    // (some 20,000 TOP commands, megabytes of replies).
    static constexpr std::size_t kTopWindowBytes = 256 * 1024;
    Pop3CommandWindow window_;
    int nextTop_ = 1;                 // the next message whose TOP may go out
    std::vector<Pop3Command> deleBatch_;  // to go with QUIT, when sent ahead
    bool transactionAsked_ = false;   // STAT and the rest went with the log-in
    bool quitAsked_ = false;          // QUIT went with the last TOP
    std::size_t deleAnswered_ = 0;    // pending_ entries whose DELE was answered
    int mailbox_ = -1;
    Pop3Step step_ = Pop3Step::CheckFinished;
    Phase phase_ = Phase::Ended;
    std::string greeting_;        // its time stamp is APOP's secret's salt
    Pop3Capabilities capabilities_;
    bool utf8Asked_ = false;
    ConnectionSecurity security_ = ConnectionSecurity::Automatic;
    bool tlsActive_ = false;
    int messageCount_ = 0;        // as STAT gave it
    int currentMessage_ = 1;      // POP3 message number, 1-based
    MessageRecorder recorder_;

    struct PendingDelete {
        int removal;    // the recorder's
        bool accepted;  // DELE was answered "+OK"
    };
    std::vector<PendingDelete> pending_;
    UidlList uidls_;  // those of messages the store has no entry for
};

}  // namespace prv
