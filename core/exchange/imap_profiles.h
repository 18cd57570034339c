#pragma once
// The named IMAP accounts an Exchange mailbox logs on with: one file per
// user in the configuration directory, a profile a line, written whole and
// private (mode 0600). Passwords are not kept here; the mailbox has its own.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prv {

// How a connection to the account is secured.
enum class ImapSecurity { Tls, StartTls, None };

struct ImapProfile {
    std::string name;
    std::string host;
    int port = 993;
    ImapSecurity security = ImapSecurity::Tls;
    std::string login;

    bool operator==(const ImapProfile&) const = default;
};

// What the profile chooser gives: the profile and the password to log on with.
struct ImapChosenProfile {
    std::string name;
    std::string password;
};

int defaultImapPort(ImapSecurity security);
std::string_view securityName(ImapSecurity security);  // "TLS", "STARTTLS", "none"
std::optional<ImapSecurity> securityFromName(std::string_view name);

// A missing file is an empty list; lines that cannot be read are left out.
std::vector<ImapProfile> readImapProfiles(const std::string& path);

struct ImapProfilesSaved {
    bool ok = false;
    std::string error;
};
// Refuses a profile without a name or host, with a field holding a tab or a
// line end, with a port outside 1 to 65535, or with a name used twice.
ImapProfilesSaved saveImapProfiles(const std::string& path, const std::vector<ImapProfile>& profiles);

const ImapProfile* findImapProfile(const std::vector<ImapProfile>& profiles, std::string_view name);

}  // namespace prv
