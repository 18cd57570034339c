#pragma once
// Everything the user configures: the settings record, the mailboxes, the six
// filter lists and the reply text sent to rejected mail.
#include <string>
#include <vector>

#include "core/settings/connection_security.h"
#include "core/settings/records.h"
#include "core/settings/sign_in_settings.h"

namespace prv {

using TextList = std::vector<std::string>;

struct SettingsModel {
    SettingsRecord settings{};
    std::vector<MailboxRecord> mailboxes;  // visiting order; at most 255 persist

    TextList rejectFromList;
    TextList rejectToList;
    TextList rejectSubjectList;
    TextList importantFromList;
    TextList importantToList;
    TextList importantSubjectList;

    std::string rejectReplyText;  // first line "Subject: ..."; lines end in CR LF

    // Kept in a file of its own; see connection_security.h.
    SecuritySettings security;
    // Kept in the same file; see sign_in_settings.h.
    SignInSettings signIn;

    // No stored settings were found; automatic saves are suppressed.
    bool firstRun = false;
};

constexpr int kMaxStoredMailboxes = 255;

}  // namespace prv
