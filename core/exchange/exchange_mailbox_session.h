#pragma once
// An Exchange mailbox's check as the cycle's session: the check runs on its
// own connection, keeps the cycle's time-out from firing while messages
// come, and hands a refused certificate and its end to the cycle's channel.
#include "core/exchange/exchange_mailbox_check.h"
#include "core/session/mailbox_session.h"

namespace prv {

class ExchangeMailboxSession final : public MailboxSession {
public:
    explicit ExchangeMailboxSession(ExchangeMailboxCheck& check) : check_(check) {}

    void start(int mailbox, SessionEnv& env, SessionChannel& channel) override;
    // Its text is posted; the check gives up at its next step.
    bool abort(const SessionEnd& end) override;

private:
    ExchangeMailboxCheck& check_;
    SessionEnv* env_ = nullptr;
    int mailbox_ = -1;
};

}  // namespace prv
