#pragma once
// The HTTP conversation of a web mailbox (kinds "H" and "Y") on the check
// cycle's one socket, shared by the services' page readers. Sans-IO: it is
// handed the socket's events and answers through the session channel.
//
// One connection per page: connect, one request, the answer up to "</html>",
// the end of a chunked or compressed page, or the server's close. A close
// with a URL pending (a redirect, a frame, a link) opens the next connection;
// otherwise the page reader decides. The cookies of the answers are kept for
// the requests to their hosts and paths.
//
// A mailbox's session ends exactly once, by its count, by an error report or
// by a socket failure; a server cannot keep it going without end: lines,
// pages and connections are bounded.
#include <optional>
#include <string>
#include <string_view>

#include "core/ports/program_options.h"
#include "core/session/mailbox_session.h"
#include "core/session/message_recorder.h"
#include "core/session/session_env.h"
#include "webmail/web/answer_decoder.h"
#include "webmail/web/page_reader.h"
#include "webmail/web/web_session_state.h"
#include "webmail/web/web_text.h"

namespace prv {

// A message as a page reader found it; From, Subject and Date as the page
// has them, to be decoded.
struct WebMessage {
    std::string identifier;
    std::string from;
    std::string to;
    std::string subject;
    std::string date;
};

class WebSession final : public MailboxSession {
public:
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;
    static constexpr std::size_t kMaxPageBytes = 1024 * 1024;
    static constexpr int kMaxConnections = 12;
    static constexpr std::size_t kMaxShownBytes = 200;  // of a server's text in an error line
    static constexpr std::string_view kFailureText = "Couldn't connect to server.";

    struct Readers {
        PageReader* hotmail = nullptr;
        PageReader* yahoo = nullptr;
    };

    WebSession(const ProgramOptions& options, Readers readers);

    // MailboxSession
    void start(int mailbox, SessionEnv& env, SessionChannel& channel) override;
    void onConnected() override;
    void receive(std::string_view data) override;
    void onClosed() override;
    // Its text is posted; the connection closes quietly, two blank lines
    // follow and the walk goes on.
    bool abort(const SessionEnd& end) override;

    // For the page readers ---------------------------------------------------
    WebSessionState& state() { return state_; }
    const WebSessionState& state() const { return state_; }
    SessionEnv& env() { return *env_; }
    MailboxRecord& record();
    int mailbox() const { return mailbox_; }
    int mailboxCode() const { return mailboxLineCode(mailbox_); }
    const ProgramOptions& options() const { return options_; }
    bool viaProxy() const { return proxy_.has_value(); }
    bool ended() const { return phase_ != Phase::Talking; }
    // The line belongs to the header block of an HTTP answer (after the
    // status line, before the empty line).
    bool inHeaderBlock() const { return inHeaderBlock_; }

    // A "Location: " header line sets the URL to follow; one that cannot be
    // followed ends the mailbox with the error. Lines of the page itself
    // never redirect.
    void captureRedirect(std::string_view line);
    // Sets the URL to follow: "http://host/path", or a path on the present
    // host. A URL that could break a request (blanks, control bytes, a
    // malformed host) is refused and false returned.
    bool setPendingUrl(std::string_view url);
    // Opens the next connection: to the proxy, else to `webHost`.
    void connectAgain();

    // The mailbox's count (1 to 4 of the finish): the counts in the record
    // and the tally, the count text in place of the "Logging in..." line.
    void finishWithCount(int count);
    // The mailbox's headers are read.
    void headersFetched() { recorder_.headersFetched(); }
    // Adds the message's store entry (tag: a blank and the identifier).
    void addStoreEntry(const std::string& identifier);
    // The message goes to the recorder; web mail is never deleted.
    void recordMessage(const WebMessage& message);
    void postBlankLines(int count = 2);
    // The mailbox is done: the walk goes on with the next one.
    void endMailbox();
    // The failure line of a socket error or time-out: closed quietly, two
    // blank lines, the next mailbox.
    void endQuietly();
    // "Couldn't connect to server." with the detail, and the next mailbox.
    void reportError(std::optional<std::string_view> detail);
    std::string tr(std::string_view english) const;

private:
    enum class Phase { Idle, Talking, Ended };

    void openConnection(const std::string& directHost);
    void handleLine(std::string_view line);
    void captureCookie(std::string_view line);
    bool followPending();
    void closeConnection();
    std::string decodingFailureText() const;

    const ProgramOptions& options_;
    Readers readers_;
    PageReader* reader_ = nullptr;
    SessionEnv* env_ = nullptr;
    SessionChannel* channel_ = nullptr;
    int mailbox_ = -1;
    Phase phase_ = Phase::Idle;
    WebSessionState state_;
    MessageRecorder recorder_;
    std::optional<Authority> proxy_;

    // The connection of the moment.
    int connections_ = 0;
    AnswerDecoder decoder_{kMaxLineBytes, kMaxPageBytes};
    std::string buffer_;          // received and decoded, not yet cut into lines
    std::size_t pageBytes_ = 0;   // received on this connection
    bool firstLine_ = true;
    bool inHeaderBlock_ = false;
    std::string requestHost_;     // where this connection's request went
    std::string requestPath_;
    bool awaitingClose_ = false;  // "</html>" came: the rest is not read
};

}  // namespace prv
