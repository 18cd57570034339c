#pragma once
// One mailbox's check as the check cycle holds it, whatever the mailbox's
// kind: begun, handed the events of its connection, ended early with a
// reason. A session speaks its protocol, hands each message to the
// recorder, and says it is done through its channel (startNextMailbox).
#include <string_view>

#include "core/ports/tls.h"
#include "core/session/session_channel.h"
#include "core/session/session_end.h"
#include "core/session/session_env.h"

namespace prv {

class MailboxSession {
public:
    virtual ~MailboxSession() = default;
    // Mailbox m's check begins; its "Logging in..." line is the last one.
    // The session opens what it needs. The environment and the channel stay
    // valid for the whole run.
    virtual void start(int mailbox, SessionEnv& env, SessionChannel& channel) = 0;
    // The events of the channel's connection.
    virtual void onConnected() {}
    virtual void receive(std::string_view) {}
    virtual void onClosed() {}
    virtual void tlsStarted(const TlsSessionInfo&) {}
    // TLS failed and the connection is gone. True when the mailbox failed
    // on a certificate the user could accept.
    virtual bool tlsFailed(const CertificateReport&) { return false; }
    // A time-out, a broken connection or the program's end: the session
    // posts the end's text and ends. False when none was running.
    virtual bool abort(const SessionEnd& end) = 0;
};

}  // namespace prv
