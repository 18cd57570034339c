#pragma once
// The check of an Exchange mailbox over IMAP, on the cycle's event loop: the
// mailbox's profile names the account, the IMAP session (core/imap) talks to
// it on a socket of the program's kind, and the recorder shows and records
// what it finds. No thread, no blocking call: each step runs on a socket
// event, and the cycle's time-out ends it through abort().
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/exchange/exchange_mailbox_check.h"
#include "core/exchange/exchange_recorder.h"
#include "core/exchange/imap_profiles.h"
#include "core/imap/imap_folder_tree.h"
#include "core/imap/imap_session.h"
#include "core/ports/event_loop.h"
#include "core/ports/socket.h"

namespace prv {

// The store's ID: the account, "login@host".
std::string imapStoreId(const std::string& login, const std::string& host);

// The connection security a profile's choice means.
ConnectionSecurity connectionSecurity(ImapSecurity security);

// Why a session ended, as the detail of a status line.
std::string imapEndText(const ImapEnd& end);

// How many bytes of a message's body are fetched for its first lines.
std::size_t imapTextBytes(int showLines);

// The fields of a message as the Exchange recorder takes them.
ExchangeMessageInfo exchangeMessageInfo(const ImapMessageFacts& facts, bool withBody);

class ImapMailboxCheck final : public ExchangeMailboxCheck {
public:
    using SocketMaker = std::function<std::unique_ptr<Socket>()>;

    // dataDir (ending in "/") holds the folder selection files.
    ImapMailboxCheck(SocketMaker makeSocket, EventLoop& loop, std::string dataDir, std::string profilesPath);
    ~ImapMailboxCheck() override;

    void check(int mailbox, ExchangeCheckContext context, std::function<void(Result)> done) override;
    void abort() override;

    struct Run;

private:
    SocketMaker makeSocket_;
    EventLoop& loop_;
    std::string dataDir_;
    std::string profilesPath_;
    std::shared_ptr<Run> run_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // what a run's end asks before it calls back
};

}  // namespace prv
