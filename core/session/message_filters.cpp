/*
 * Decides from a message's From, To and Subject whether it is important or to be rejected; each
 * test is false while its setting is off.
 */
#include "core/session/message_filters.h"

#include "core/text/text_match.h"

namespace prv {

bool isImportantMessage(const SettingsModel& model, std::string_view from, std::string_view to,
                        std::string_view subject) {
    return model.settings.bImportant &&
           (listMatch(model.importantFromList, from) || listMatch(model.importantToList, to) ||
            listMatch(model.importantSubjectList, subject));
}

bool isRejectedMessage(const SettingsModel& model, std::string_view from, std::string_view to,
                       std::string_view subject) {
    const SettingsRecord& s = model.settings;
    // The caller trims From first: one of blanks only would not count as a missing sender here.
    return s.bEmailRejection &&
           ((from.empty() && s.bRejectMailWithoutSender) || listMatch(model.rejectFromList, from) ||
            listMatch(model.rejectToList, to) || listMatch(model.rejectSubjectList, subject));
}

}  // namespace prv
