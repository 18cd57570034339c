#pragma once
// The Exchange session over IMAP4rev1: a profile names an IMAP account, the
// account is the one store, its root folder holds the account's mailboxes as
// the server's hierarchy gives them. Messages are only ever read with PEEK,
// and a folder is opened for writing only to delete a message.
#include <functional>
#include <optional>
#include <string>

#include "core/exchange/exchange_session.h"
#include "core/exchange/imap_mailbox_check.h"
#include "core/exchange/imap_profiles.h"
#include "platform/imap/imap_client.h"
#include "platform/imap/imap_module.h"

namespace prv {

struct ImapExchangeOptions {
    std::string profilesPath;
    // PEM certificates trusted for TLS; empty for the system's trust store.
    std::string trustFile;
    ImapTrafficLog log;
    int timeoutSeconds = 30;
    // Lets the user choose a profile and give its password; nothing when the
    // user cancels. Called on the thread that logs on.
    std::function<std::optional<ImapChosenProfile>()> chooseProfile;
    // Where the IMAP module lies; the program directory when empty.
    std::string moduleDirectory;
};

class ImapExchangeSessions final : public ExchangeSessions {
public:
    explicit ImapExchangeSessions(ImapExchangeOptions options)
        : options_(std::move(options)), module_(options_.moduleDirectory) {}
    // Nothing when the IMAP module cannot be opened: no session can be made.
    std::unique_ptr<ExchangeSession> create() override;
    const ImapExchangeOptions& options() const { return options_; }

private:
    ImapExchangeOptions options_;
    ImapModule module_;
};


// How much of a message's text is read at most.
inline constexpr std::size_t kImapTextLimit = 64 * 1024;

}  // namespace prv
