#pragma once
// Taking over what another mail program knows: settings are filled only
// while still empty, and a mailbox is added only once per user and server.
#include <string>
#include <string_view>

#include "core/base/fixed_text.h"
#include "core/ports/clock.h"
#include "core/settings/settings_model.h"

namespace prv {

struct ImportedMailbox {
    std::string name;
    std::string user;
    std::string server;
    std::string emailProgram;  // may be empty
};

// False when nothing was added: user or server empty, or a mailbox with the
// same user and server is already listed.
bool addImportedMailbox(SettingsModel& model, const ImportedMailbox& mailbox, Clock& clock);

template <std::size_t Width>
void fillIfEmpty(FixedText<Width>& field, std::string_view value) {
    if (field.empty()) field.assign(value);
}

}  // namespace prv
