#pragma once
// The conversation with one POP3 server for one mailbox of kind "P", "A" or
// "N" (RFC 1939): log-in by USER/PASS or APOP, STAT, LIST, TOP for every
// message, DELE for rejected and marked messages, QUIT. One step per complete
// server response.
#include <string>
#include <string_view>

#include "core/session/session_env.h"

namespace prv {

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
};

class Pop3Session {
public:
    Pop3Session(SessionEnv& env, SessionChannel& channel) : env_(env), channel_(channel) {}

    // The connection to mailbox m is being opened; the greeting comes next.
    void begin(int mailbox);
    // The receive buffer holds at least one CR LF: all of it is one response.
    void handleResponse(std::string_view response);

    Pop3Step step() const { return step_; }
    void setStep(Pop3Step s) { step_ = s; }
    int mailbox() const { return mailbox_; }

private:
    SessionEnv& env_;
    SessionChannel& channel_;
    int mailbox_ = -1;
    Pop3Step step_ = Pop3Step::CheckFinished;
    // (further session state: response buffer, counts, current message, ...)
};

}  // namespace prv
