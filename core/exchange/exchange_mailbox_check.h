#pragma once
// The check of one Exchange mailbox as its implementations give it: begun
// with what the cycle lends it, ended early by abort(), done when it calls
// back. ExchangeMailboxSession makes it the cycle's kind of session.
#include <functional>

#include "core/ports/tls.h"
#include "core/session/session_env.h"

namespace prv {

// What the cycle lends a running Exchange check, on the cycle's thread only.
struct ExchangeCheckContext {
    SessionEnv& env;
    // A message came: the cycle's time-out starts again.
    std::function<void()> resetTimeOut;
    // The server's certificate was refused, and the user may accept it.
    std::function<void(const CertificateReport&)> certificateRefused = {};
};

// `done` is called back on the cycle's thread, and so is everything the
// check does with the context.
class ExchangeMailboxCheck {
public:
    enum class Result { Done, Abandoned };
    virtual ~ExchangeMailboxCheck() = default;
    virtual void check(int mailbox, ExchangeCheckContext context, std::function<void(Result)> done) = 0;
    // Asks a running check to give up at its next step.
    virtual void abort() = 0;
};

}  // namespace prv
