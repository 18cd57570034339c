#pragma once
// Between checks, an Exchange mailbox's connection may stay open watching one
// folder with IDLE (RFC 2177): INBOX when it is ticked, else the first
// ticked folder. New mail there is told at once, so that the owner can start
// the mailbox's check; the IDLE is renewed before the server's 30 minutes
// run out. Nothing runs meanwhile but that one renewal: no timer ticks while
// the watch waits. A watch that ends (the server gone, the network down, a
// server without IDLE) is told, and the owner goes back to its schedule.
#include <functional>
#include <memory>
#include <string>

#include "core/exchange/imap_mailbox_check.h"
#include "core/imap/imap_connection.h"
#include "core/settings/settings_model.h"

namespace prv {

class ImapMailboxWatch final : private ImapSessionEvents {
public:
    using SocketMaker = ImapMailboxCheck::SocketMaker;
    // RFC 2177: a client renews at least every 29 minutes.
    static constexpr int kRenewMilliseconds = 28 * 60 * 1000;

    struct Callbacks {
        std::function<void()> newMail;
        std::function<void(const ImapEnd&)> ended;
    };

    ImapMailboxWatch(SocketMaker makeSocket, EventLoop& loop, std::string dataDir, std::string profilesPath,
                     int renewMilliseconds = kRenewMilliseconds, ImapConnection::Log log = {});
    ~ImapMailboxWatch() override;

    // Opens the watch of mailbox m; false when it has no profile or no
    // ticked folder, and nothing is opened.
    bool start(const SettingsModel& model, int mailbox, Callbacks callbacks);
    // Ends the watch (DONE, LOGOUT); its end is told as Done.
    void stop();
    // The server listens for changes now.
    bool watching() const { return connection_ && connection_->running() && watching_; }

private:
    std::vector<std::size_t> foldersToCheck(const std::vector<ImapFolderInfo>& folders) override;
    ImapVerdict message(const ImapMessageFacts&) override { return ImapVerdict::Keep; }
    void folderChecked(std::size_t, std::size_t, const std::vector<std::uint32_t>&,
                       const std::vector<std::uint32_t>&) override {}
    void idling() override;
    void newMail(std::size_t folder) override;
    void ended(const ImapEnd& end) override;

    SocketMaker makeSocket_;
    EventLoop& loop_;
    std::string dataDir_;
    std::string profilesPath_;
    int renewMilliseconds_;
    ImapConnection::Log log_;
    Callbacks callbacks_;
    std::unique_ptr<ImapConnection> connection_;
    std::vector<ImapSelectedFolder> selection_;
    std::string storeId_;
    bool watching_ = false;
    // Which renewal is due: an older one finds a newer watch and does nothing.
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

}  // namespace prv
