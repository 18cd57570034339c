#pragma once
// What one Exchange mailbox's check hands the recorder, on the cycle's
// thread: each unread message's fields, the server's answers to removals,
// and the folders' unread total at the end. The running count stands in the
// mailbox's title line while the messages come.
#include <string>
#include <vector>

#include "core/exchange/exchange_walk.h"
#include "core/session/message_recorder.h"
#include "core/session/session_env.h"

namespace prv {

// The first `wanted` lines of a message's body lines: those after the first
// empty line, or from the top when it has none, up to a line holding only ".".
std::vector<std::string> firstBodyLines(const std::vector<std::string>& body, int wanted);

class ExchangeRecorder {
public:
    // The title line is the mailbox's "Logging in..." line, the last one now.
    ExchangeRecorder(SessionEnv& env, int mailbox);

    // Delete for a rejected message, or for one the user marked in the header
    // window; Stop when the check has been aborted.
    ExchangeVerdict onMessage(const ExchangeMessageInfo& message, bool aborted);
    // The server's answer to the last Delete, given at once.
    void onDeleted(bool removed);
    // A Delete the server answers later: with bShowDeleted a line says so
    // until then. The number returned names it for onRemovalConfirmed.
    int removalPending();
    // The server's answer to that removal.
    void onRemovalConfirmed(int removal, bool removed);
    // The folders' unread total; true when the check has been aborted.
    bool onEnd(int total, bool aborted);

    int messageNumber() const { return recorder_.recorded(); }

private:
    SessionEnv& env_;
    MessageRecorder recorder_;
};

}  // namespace prv
