#pragma once
// The important and reject tests every mail kind applies to a message, on its
// From, To and Subject as one trimmed line each, with the list match.
#include <string_view>

#include "core/settings/settings_model.h"

namespace prv {

// With bImportant on: From on the important senders, else To on the
// important recipients, else Subject on the important subjects.
bool isImportantMessage(const SettingsModel& model, std::string_view from, std::string_view to,
                        std::string_view subject);

// With bEmailRejection on: no sender when such mail is rejected, or From,
// To or Subject on its reject list.
bool isRejectedMessage(const SettingsModel& model, std::string_view from, std::string_view to,
                       std::string_view subject);

}  // namespace prv
