#pragma once
// What one Exchange mailbox's check shows and records, on the cycle's thread:
// the running count in the mailbox's title line, each unread message's entry
// in the header store and its header and body lines, the important and
// reject tests, and the final count.
#include <string>

#include "core/exchange/exchange_walk.h"
#include "core/session/session_env.h"

namespace prv {

class ExchangeRecorder {
public:
    // The title line is the mailbox's "Logging in..." line, the last one now.
    ExchangeRecorder(SessionEnv& env, int mailbox);

    // Delete for a rejected message, or for one the user marked in the header
    // window; Stop when the check has been aborted.
    ExchangeVerdict onMessage(const ExchangeMessageInfo& message, bool aborted);
    // The server's answer to the last Delete.
    void onDeleted(bool removed);
    // A Delete the server answers later: with bShowDeleted a line stands
    // where its answer will be shown; its index, or -1.
    int removalPending();
    // The server's answer to the Delete of message n (counted from 1 in this
    // check), shown on the line removalPending gave: answers come in the
    // order of n, before any message after the last of them is handed over.
    void onRemovalConfirmed(int n, bool removed, int line);
    // The folders' unread total; true when the check has been aborted.
    bool onEnd(int total, bool aborted);

    int messageNumber() const { return messageNumber_; }

private:
    MailboxRecord& record();
    int mailboxCode() const { return mailboxLineCode(mailbox_); }
    void post(std::string text, int code) { env_.lines.post(std::move(text), code); }
    std::string tr(std::string_view english) const;
    void postBodyLines(const std::string& text, int code);

    SessionEnv& env_;
    int mailbox_;
    int titleLine_;
    int previousCount_;
    int messageNumber_ = 0;
    int deleted_ = 0;  // removed on the server in this check
};

}  // namespace prv
