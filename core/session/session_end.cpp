/*
 * Gives the untranslated English words for a session's end.
 */
#include "core/session/session_end.h"

namespace prv {

std::string_view sessionEndText(SessionEndReason reason) {
    switch (reason) {
        case SessionEndReason::TimedOut: return "TimeOut in server response.";
        case SessionEndReason::Closed: return "The server closed the connection.";
        case SessionEndReason::TooLong: return "The server's reply is too long.";
        case SessionEndReason::Refused:
        // The empty result tells the caller to use words of its own for these two.
        case SessionEndReason::Aborted: break;
    }
    return {};
}

}  // namespace prv
