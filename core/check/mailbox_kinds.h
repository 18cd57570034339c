#pragma once
// Mailboxes that are not POP3 are checked by modules of their own; the check
// cycle hands them their mailbox and routes the socket's events to them.
#include <functional>
#include <string_view>

#include "core/ports/tls.h"
#include "core/session/session_channel.h"
#include "core/session/session_end.h"
#include "core/session/session_env.h"

namespace prv {

// Kinds "H" and "Y": an HTTP conversation on the cycle's socket. The session
// picks its endpoint, sends its requests, follows redirects by reconnecting,
// and ends by starting the next mailbox.
class WebMailboxSession {
public:
    virtual ~WebMailboxSession() = default;
    // The environment and the channel stay valid for the whole run.
    virtual void start(int mailbox, SessionEnv& env, SessionChannel& channel) = 0;
    virtual void onConnected() = 0;
    virtual void receive(std::string_view data) = 0;
    virtual void onClosed() = 0;
    // A time-out, socket error or the program's end; its line is posted by
    // the cycle already.
    virtual void abort(const SessionEnd& end) = 0;
};

// What the cycle lends a running Exchange check, on the cycle's thread only.
struct ExchangeCheckContext {
    SessionEnv& env;
    // A message came: the cycle's time-out starts again.
    std::function<void()> resetTimeOut;
    // The server's certificate was refused, and the user may accept it.
    std::function<void(const CertificateReport&)> certificateRefused = {};
};

// Kind "M": the whole mailbox in one call that may block, so it runs off the
// user-interface thread; `done` is called back on the cycle's thread, and so
// is everything the check does with the context.
class ExchangeMailboxCheck {
public:
    enum class Result { Done, Abandoned };
    virtual ~ExchangeMailboxCheck() = default;
    virtual void check(int mailbox, ExchangeCheckContext context, std::function<void(Result)> done) = 0;
    // Asks a running check to give up at its next step.
    virtual void abort() = 0;
};

}  // namespace prv
