#pragma once
// The accounts of the mail programs that keep them in the registry:
// Outlook Express, Outlook 98, Internet Mail and News and Netscape
// Navigator, and Eudora's command line (its INI file is read too).
#include "core/ports/clock.h"
#include "core/ports/registry.h"
#include "core/settings/settings_model.h"

namespace prv {

void importOutlookExpress(SettingsModel& model, const Registry& registry, Clock& clock);
void importOutlook98(SettingsModel& model, const Registry& registry, Clock& clock);
void importEudora(SettingsModel& model, const Registry& registry, Clock& clock);
void importInternetMail(SettingsModel& model, const Registry& registry, Clock& clock);
void importNetscape(SettingsModel& model, const Registry& registry, Clock& clock);

}  // namespace prv
