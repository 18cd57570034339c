#include "config/mail_clients/mail_client_import.h"

#include "config/mail_clients/registry_clients_import.h"
#include "config/mail_clients/thunderbird_import.h"

namespace prv {

std::vector<std::string> importMailClientAccounts(SettingsModel& model, const MailClientSources& sources,
                                                  Clock& clock) {
    importOutlookExpress(model, sources.registry, clock);
    importOutlook98(model, sources.registry, clock);
    importEudora(model, sources.registry, clock);
    importInternetMail(model, sources.registry, clock);
    importNetscape(model, sources.registry, clock);
    importThunderbird(model, sources.thunderbirdDir, clock);

    std::vector<std::string> messages;
    if (!model.mailboxes.empty()) {
        messages.emplace_back(
            "Parvolant detected some mailboxes in your system. Please click OK and enter the password for "
            "each mailbox. You can do this by clicking on each mailbox and enter the password in the field "
            "to the right.");
    }
    if (model.mailboxes.size() > 1) {
        messages.emplace_back(
            "There may be duplicates of some mailboxes if you have them entered in several e-mail programs. "
            "Please remove the unwanted ones by selecting them and clicking on delete.");
    }
    return messages;
}

}  // namespace prv
