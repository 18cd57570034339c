#pragma once
// prvln32-check [/logall] [--header-cache] [SETTINGS_DIR]
// prvln32-check --export FILE [--with-secrets] [SETTINGS_DIR]
// prvln32-check --import FILE [SETTINGS_DIR]
// prvln32-check --sign-in MAILBOX [SETTINGS_DIR]
#include <optional>
#include <string>
#include <vector>

namespace prv {

struct CheckCommand {
    enum class Action { Check, Export, Import, SignIn, Help } action = Action::Check;
    bool logAll = false;
    // Keeps what TOP told in a file of the settings directory for the next run.
    bool headerCache = false;
    // --export writes the passwords only when asked to.
    bool withSecrets = false;
    std::string file;         // --export / --import
    std::string mailbox;      // --sign-in: its name or identifier
    std::string settingsDir;  // empty: the default directory
};

// Exit statuses of the checker, for scripts.
enum ExitStatus {
    kMailWaiting = 0,
    kNoMail = 1,
    kNoServerAnswered = 2,
    kBadSettings = 3,
    kUsage = 4,
    kMailboxFailed = 5,  // some mailbox could not be checked, or some mail not sent
};

// nullopt (with the reason in `error`) when the arguments make no sense.
std::optional<CheckCommand> parseCheckCommand(const std::vector<std::string>& args,
                                              std::string& error);

extern const char* const kCheckUsage;

}  // namespace prv
