#pragma once
// The check of an Exchange mailbox: log on with the mailbox's profile, walk
// its selected folders and log off, on a worker thread of its own. The worker
// blocks on the server; everything the check shows or records is done on the
// cycle's thread, to which the worker hands each message and whose answer it
// waits for.
#include <memory>
#include <string>
#include <thread>

#include "core/exchange/exchange_mailbox_check.h"
#include "core/exchange/exchange_session.h"
#include "core/ports/event_loop.h"

namespace prv {

class ExchangeMailboxChecker final : public ExchangeMailboxCheck {
public:
    // The folder selection files lie in dataDir (ending in "/"). The loop is
    // the cycle's.
    ExchangeMailboxChecker(ExchangeSessions& sessions, EventLoop& loop, std::string dataDir);
    // A running check is ended: its session is interrupted and its worker
    // joined; nothing of it reaches the cycle any more.
    ~ExchangeMailboxChecker() override;

    void check(int mailbox, ExchangeCheckContext context, std::function<void(Result)> done) override;
    void abort() override;

    struct Run;

private:
    void joinWorker();

    ExchangeSessions& sessions_;
    EventLoop& loop_;
    std::string dataDir_;
    std::shared_ptr<Run> run_;
    std::thread worker_;
};

}  // namespace prv
