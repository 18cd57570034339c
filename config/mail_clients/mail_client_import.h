#pragma once
// First mailboxes and addresses taken from the mail programs the user has
// set up: the registry stand-in and the mail programs' INI files, and the
// POP3 accounts of the user's Thunderbird profiles. Imported values fill
// only empty settings; a mailbox with the same user and server is not
// added twice.
#include <string>
#include <vector>

#include "core/ports/clock.h"
#include "core/ports/registry.h"
#include "core/settings/settings_model.h"

namespace prv {

struct MailClientSources {
    Registry& registry;
    // Where the Thunderbird profiles lie (normally "~/.thunderbird/",
    // holding profiles.ini; defaultThunderbirdDir() finds it); empty: not
    // looked at.
    std::string thunderbirdDir;
};

// The closing messages to show (English; the caller translates).
std::vector<std::string> importMailClientAccounts(SettingsModel& model, const MailClientSources& sources,
                                                  Clock& clock);

}  // namespace prv
