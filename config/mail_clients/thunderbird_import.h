#pragma once
// The POP3 accounts of the user's Thunderbird profiles: profiles.ini names
// the profile folders, each profile's prefs.js holds its servers, accounts,
// identities and outgoing servers.
#include <string>
#include <vector>

#include "config/mail_clients/prefs_file.h"
#include "core/ports/clock.h"
#include "core/settings/settings_model.h"

namespace prv {

// Where Thunderbird keeps its profiles for the user with this home folder:
// its own folder, or that of the snap or flatpak package; the first holding
// a profiles.ini. Empty when there is none.
std::string findThunderbirdDir(const std::string& home);
// The same for the user running the program ($HOME).
std::string defaultThunderbirdDir();

// Folders of the profiles listed in <thunderbirdDir>/profiles.ini, in the
// file's order.
std::vector<std::string> thunderbirdProfileDirs(const std::string& thunderbirdDir);

struct ThunderbirdAccount {
    std::string name;    // the server's own name, else "Thunderbird"
    std::string user;
    std::string server;  // "host", or "host:port" when not on 110
    std::string emailAddress;
    std::string fullName;
    std::string smtpServer;  // "host", or "host:port" when not on 25
    // From the socket types: STARTTLS or TLS; Automatic for a plain one.
    ConnectionSecurity security = ConnectionSecurity::Automatic;
    ConnectionSecurity smtpSecurity = ConnectionSecurity::Automatic;
};

// The POP3 servers of one profile, in the order of their numbers.
std::vector<ThunderbirdAccount> thunderbirdPop3Accounts(const PrefsFile& prefs);

void importThunderbird(SettingsModel& model, const std::string& thunderbirdDir, Clock& clock);

}  // namespace prv
