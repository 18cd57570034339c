#pragma once
// Points the mail program about to start at the mailbox whose mail is to be
// read (bFastPref), through the registry stand-in.
#include "core/ports/registry.h"
#include "core/settings/settings_model.h"
#include "widgets/ports/properties_port.h"

namespace prv {

class RegistryMailClientAccounts final : public MailClientAccounts {
public:
    RegistryMailClientAccounts(Registry& registry, SettingsModel& model) : registry_(registry), model_(model) {}
    void updateAccount(const MailboxRecord& mailbox, const std::string& emailProgram) override;

private:
    Registry& registry_;
    SettingsModel& model_;
};

}  // namespace prv
