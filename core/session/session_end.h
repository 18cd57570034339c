#pragma once
// Why a session ended before its conversation was over. A session is ended
// with a reason and the words its mailbox's line shows, and ends itself the
// same way; it is never handed a reply the server did not send.
#include <string>
#include <string_view>

namespace prv {

enum class SessionEndReason {
    TimedOut,  // the server was silent for the time-out, or past the mailbox's deadline
    Closed,    // the connection broke after it stood
    Refused,   // the connection never stood
    Aborted,   // the program ended it: checking suspended, the system slept
    TooLong,   // the server's reply went beyond what is read
};

struct SessionEnd {
    SessionEndReason reason;
    std::string text;  // the line shown for it, translated
};

// The English words for a reason the session meets on its own; the others
// bring their words (the socket's, the program's).
std::string_view sessionEndText(SessionEndReason reason);

}  // namespace prv
