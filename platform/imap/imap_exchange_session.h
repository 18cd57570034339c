#pragma once
// The Exchange session over IMAP, as the mailbox editor and the profile
// chooser use it: a profile names an IMAP account, the account is the one
// store, its root folder holds the account's mailboxes as the server's
// hierarchy gives them. Logging on runs the IMAP session (core/imap) to the
// end of its listing on a socket of the program's kind, in an event loop of
// the calling thread; the check itself does not come this way.
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/exchange/exchange_session.h"
#include "core/exchange/imap_mailbox_check.h"
#include "core/exchange/imap_profiles.h"

namespace prv {

// Each piece of the conversation: "SND" for what was sent, "REC" for what
// came; a password is never passed on.
using ImapTrafficLog = std::function<void(std::string_view tag, std::string_view text)>;

struct ImapExchangeOptions {
    std::string profilesPath;
    ImapTrafficLog log;
    int timeoutSeconds = 30;
    // Lets the user choose a profile and give its password; nothing when the
    // user cancels. Called on the thread that logs on.
    std::function<std::optional<ImapChosenProfile>()> chooseProfile;
};

class ImapExchangeSessions final : public ExchangeSessions {
public:
    explicit ImapExchangeSessions(ImapExchangeOptions options) : options_(std::move(options)) {}
    std::unique_ptr<ExchangeSession> create() override;
    const ImapExchangeOptions& options() const { return options_; }

private:
    ImapExchangeOptions options_;
};

// What trying a profile's log-in gave.
struct ImapLogInTest {
    enum Outcome { Done, Refused, Failed } outcome = Failed;
    std::string error;  // with Failed
};

ImapLogInTest testImapLogIn(const ImapProfile& profile, const std::string& password, int timeoutSeconds = 30);

}  // namespace prv
