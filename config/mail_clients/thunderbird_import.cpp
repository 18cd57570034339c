#include "config/mail_clients/thunderbird_import.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>

#include "config/mail_clients/imported_mailbox.h"
#include "platform/ini/ini_file.h"

namespace prv {
namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool isDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "Profile0", "Profile1", ...; other sections (General, Install...) are not profiles.
bool isProfileSection(std::string_view section) {
    constexpr std::string_view prefix = "profile";
    if (section.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = section[i];
        if (((c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c) != prefix[i]) return false;
    }
    return isDigits(section.substr(prefix.size()));
}

// Connections in TLS from the start, whose port is 995 unless set.
constexpr char kSocketTypeTls[] = "3";
constexpr char kSocketTypeStartTls[] = "2";

ConnectionSecurity securityOfSocketType(const std::string& socketType) {
    if (socketType == kSocketTypeTls) return ConnectionSecurity::Tls;
    if (socketType == kSocketTypeStartTls) return ConnectionSecurity::StartTls;
    return ConnectionSecurity::Automatic;
}

std::string withPort(const std::string& host, const std::string& port, int defaultPort) {
    if (host.empty() || port.empty() || port == std::to_string(defaultPort)) return host;
    return host + ":" + port;
}

// "a, b" -> "a"
std::string firstListItem(const std::string& list) {
    std::string item = list.substr(0, list.find(','));
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!item.empty() && blank(item.back())) item.pop_back();
    item.erase(item.begin(), std::find_if_not(item.begin(), item.end(), blank));
    return item;
}

// "server12" sorts after "server2"; other ids after numbered ones.
struct ServerIdOrder {
    static std::pair<long long, std::string> rank(const std::string& id) {
        const std::string digits = startsWith(id, "server") ? id.substr(6) : "";
        if (isDigits(digits) && digits.size() < 18) {
            return {std::stoll(digits), id};
        }
        return {std::numeric_limits<long long>::max(), id};
    }
    bool operator()(const std::string& a, const std::string& b) const { return rank(a) < rank(b); }
};

// The account that uses the server, e.g. "account2".
std::string accountOfServer(const PrefsFile& prefs, const std::string& serverId) {
    static const std::string prefix = "mail.account.";
    for (const auto& [name, value] : prefs.all()) {
        if (!startsWith(name, prefix) || value != serverId) continue;
        const std::string rest = name.substr(prefix.size());
        const std::size_t dot = rest.find('.');
        if (dot != std::string::npos && rest.substr(dot) == ".server") return rest.substr(0, dot);
    }
    return "";
}

}  // namespace

std::string findThunderbirdDir(const std::string& home) {
    if (home.empty()) return "";
    const std::filesystem::path base(home);
    for (const char* place : {".thunderbird", "snap/thunderbird/common/.thunderbird",
                              ".var/app/org.mozilla.Thunderbird/.thunderbird"}) {
        const std::filesystem::path dir = base / place;
        std::error_code ignored;
        if (std::filesystem::is_regular_file(dir / "profiles.ini", ignored)) return dir.string() + "/";
    }
    return "";
}

std::string defaultThunderbirdDir() {
    const char* home = std::getenv("HOME");
    return findThunderbirdDir(home ? home : "");
}

std::vector<std::string> thunderbirdProfileDirs(const std::string& thunderbirdDir) {
    std::vector<std::string> dirs;
    if (thunderbirdDir.empty()) return dirs;
    const std::filesystem::path base(thunderbirdDir);
    const IniFile ini = IniFile::load((base / "profiles.ini").string());
    for (const std::string& section : ini.sections()) {
        if (!isProfileSection(section)) continue;
        const std::string path = ini.readString(section, "Path", "");
        if (path.empty()) continue;
        const bool relative = ini.readInt(section, "IsRelative", 0) == 1 || path.front() != '/';
        dirs.push_back(relative ? (base / path).string() : path);
    }
    return dirs;
}

std::vector<ThunderbirdAccount> thunderbirdPop3Accounts(const PrefsFile& prefs) {
    static const std::string serverPrefix = "mail.server.";
    std::set<std::string, ServerIdOrder> pop3Servers;
    for (const auto& [name, value] : prefs.all()) {
        if (!startsWith(name, serverPrefix) || value != "pop3") continue;
        const std::string rest = name.substr(serverPrefix.size());
        const std::size_t dot = rest.find('.');
        if (dot != std::string::npos && rest.substr(dot) == ".type") pop3Servers.insert(rest.substr(0, dot));
    }

    std::vector<ThunderbirdAccount> accounts;
    for (const std::string& id : pop3Servers) {
        const std::string server = serverPrefix + id + ".";
        ThunderbirdAccount a;
        a.name = prefs.text(server + "name");
        if (a.name.empty()) a.name = "Thunderbird";
        // A host or user changed after the account was made is kept apart
        // from the original, which still names the account's folders.
        a.user = prefs.value(server + "realuserName").value_or(prefs.text(server + "userName"));
        const std::string host = prefs.value(server + "realhostname").value_or(prefs.text(server + "hostname"));
        std::string port = prefs.text(server + "port");
        if (port.empty() && prefs.text(server + "socketType") == kSocketTypeTls) port = "995";
        a.server = withPort(host, port, 110);
        a.security = securityOfSocketType(prefs.text(server + "socketType"));

        const std::string account = accountOfServer(prefs, id);
        if (!account.empty()) {
            const std::string identity = firstListItem(prefs.text("mail.account." + account + ".identities"));
            if (!identity.empty()) {
                const std::string idPrefix = "mail.identity." + identity + ".";
                a.emailAddress = prefs.text(idPrefix + "useremail");
                a.fullName = prefs.text(idPrefix + "fullName");
                // An identity without its own outgoing server uses the default one.
                std::string smtp = prefs.text(idPrefix + "smtpServer");
                if (smtp.empty()) smtp = prefs.text("mail.smtp.defaultserver");
                if (!smtp.empty()) {
                    const std::string smtpPrefix = "mail.smtpserver." + smtp + ".";
                    a.smtpServer =
                        withPort(prefs.text(smtpPrefix + "hostname"), prefs.text(smtpPrefix + "port"), 25);
                    a.smtpSecurity = securityOfSocketType(prefs.text(smtpPrefix + "try_ssl"));
                }
            }
        }
        accounts.push_back(std::move(a));
    }
    return accounts;
}

void importThunderbird(SettingsModel& model, const std::string& thunderbirdDir, Clock& clock) {
    for (const std::string& dir : thunderbirdProfileDirs(thunderbirdDir)) {
        const std::string prefsPath = (std::filesystem::path(dir) / "prefs.js").string();
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(prefsPath, ignored)) continue;
        SettingsRecord& s = model.settings;
        fillIfEmpty(s.sEmailProg, "thunderbird");
        for (const ThunderbirdAccount& a : thunderbirdPop3Accounts(PrefsFile::load(prefsPath))) {
            if (addImportedMailbox(model, {a.name, a.user, a.server, "thunderbird"}, clock) &&
                a.security != ConnectionSecurity::Automatic) {
                // An account that was secure stays secure.
                model.security.setForMailbox(model.mailboxes.back().sMailboxId.str(), {a.security, ""});
            }
            fillIfEmpty(s.sEmailAddress, a.emailAddress);
            fillIfEmpty(s.sFullName, a.fullName);
            if (s.sSMTPServer.empty() && !a.smtpServer.empty()) {
                s.sSMTPServer.assign(a.smtpServer);
                model.security.submission.security = a.smtpSecurity;
            }
        }
    }
}

}  // namespace prv
