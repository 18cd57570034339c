#pragma once
// What the last run of the checker saw, kept in the settings directory so
// that "new mail" means new since the last run, as it means new since the
// last check in the desktop program: per mailbox (by its identifier) the
// count and the keys of its messages, and the important count. One line
// each:
//
//   important <count>
//   mailbox <count> <identifier>
//   key <key>          the keys of the mailbox above, in message order
//
// the identifier and the key written as escapedField does.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/session/kept_file.h"

namespace prv {

class HeaderStore;
struct SettingsModel;

inline constexpr std::string_view kLastCheckFileName = "lastcheck";

struct LastCheck {
    struct Mailbox {
        int count = 0;
        std::vector<std::string> keys;
        bool operator==(const Mailbox&) const = default;
    };
    int importantCount = 0;
    std::map<std::string, Mailbox> mailboxes;  // by sMailboxId
    bool operator==(const LastCheck&) const = default;
};

// What a check found: the mailboxes' counts and the keys of `store`.
LastCheck lastCheckOf(const SettingsModel& model, const HeaderStore& store, int importantCount);
// Gives the mailboxes that are still there their counts of the last run
// (the count found and the one before), and `store` their messages' keys.
void restoreLastCheck(const LastCheck& last, SettingsModel& model, HeaderStore& store);

std::string writeLastCheck(const LastCheck& last);
// Lines that are not of the form above are skipped.
LastCheck readLastCheck(std::string_view text);

class LastCheckFile {
public:
    explicit LastCheckFile(const std::string& directory) : file_(directory, kLastCheckFileName) {}
    LastCheck load();
    bool save(const LastCheck& last, std::string* error = nullptr) {
        return file_.save(writeLastCheck(last), error);
    }

private:
    KeptFile file_;
};

}  // namespace prv
