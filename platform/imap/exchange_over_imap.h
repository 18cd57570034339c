#pragma once
// The Exchange sessions and the Exchange mailbox check as the programs build
// them: IMAP profiles from the user's configuration directory; the check on
// the program's kind of socket, on the cycle's event loop.
#include <functional>
#include <optional>
#include <string>

#include "core/exchange/exchange_mailbox_session.h"
#include "core/exchange/imap_mailbox_check.h"
#include "core/ports/event_loop.h"
#include "core/session/protocol_log.h"
#include "platform/imap/imap_exchange_session.h"

namespace prv {

// .../parvolant32/imap-profiles in the user's configuration directory.
std::string defaultImapProfilesPath();

class ExchangeOverImap {
public:
    // dataDir (ending in "/") holds the folder selection files.
    ExchangeOverImap(const ProtocolLog& log, EventLoop& loop, std::string dataDir,
                     std::string profilesPath = defaultImapProfilesPath());

    ExchangeSessions& sessions() { return sessions_; }
    ExchangeMailboxCheck& check() { return checker_; }
    // The check as the cycle's session for kind "M".
    MailboxSession& session() { return session_; }
    const std::string& profilesPath() const { return sessions_.options().profilesPath; }
    // What Browse opens: the profile chooser; nothing chooses until set.
    void setProfileChooser(std::function<std::optional<ImapChosenProfile>()> chooser) {
        chooser_ = std::move(chooser);
    }

private:
    std::function<std::optional<ImapChosenProfile>()> chooser_;
    ImapExchangeSessions sessions_;
    ImapMailboxCheck checker_;
    ExchangeMailboxSession session_{checker_};
};

}  // namespace prv
