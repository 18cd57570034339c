#pragma once
// The decisions completion makes from what a check found: the status text
// and tray icon, what to announce, and the e-mail notification.
#include <optional>
#include <string>

#include "core/ports/main_window_sink.h"
#include "core/session/check_tally.h"
#include "core/settings/settings_model.h"

namespace prv {

class Translator;

struct CheckStatus {
    std::string text;  // e.g. "You have 3 messages!" (translated)
    std::string icon;  // e.g. "gotmail.ico"
};

CheckStatus checkStatus(const CheckTally& tally, bool suspended, Translator& tr);

// What to announce; nothing unless the total count is above 0.
NotificationPlan planNotifications(const SettingsModel& model, const CheckTally& tally,
                                   const std::string& statusText, Translator& tr);

// The text of the e-mail notification, or nothing when none is to be sent.
std::optional<std::string> emailNotificationText(const SettingsRecord& s, const CheckTally& tally,
                                                 int previousImportantCount,
                                                 const std::string& statusText);

}  // namespace prv
