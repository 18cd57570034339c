#include "config/mail_clients/registry_clients_import.h"

#include <string>

#include "config/mail_clients/default_program.h"
#include "config/mail_clients/imported_mailbox.h"
#include "config/mail_clients/registry_keys.h"
#include "platform/ini/ini_file.h"

namespace prv {
namespace {

using namespace mail_keys;

// Values that cannot be read count as empty.
std::string read(const Registry& registry, const std::string& key, const std::string& name) {
    return registry.readValue(key, name).value_or("");
}

void takeDefaultProgram(SettingsModel& model, const Registry& registry, const char* classesKey) {
    const auto command = registry.readValue(std::string(kClassesRoot) + classesKey, "");
    if (!command) return;
    fillIfEmpty(model.settings.sEmailProg, programFromOpenCommand(*command));
}

void importAccountManager(SettingsModel& model, const Registry& registry, Clock& clock,
                          const char* accountsKey, const char* openCommandKey) {
    const std::vector<std::string> accounts = registry.subKeys(accountsKey);
    for (const std::string& account : accounts) {
        const std::string key = std::string(accountsKey) + "\\" + account;
        std::string name = read(registry, key, "Account Name");
        if (name.empty()) name = account;
        addImportedMailbox(model,
                           {name, read(registry, key, "POP3 User Name"), read(registry, key, "POP3 Server"), ""},
                           clock);
        SettingsRecord& s = model.settings;
        fillIfEmpty(s.sEmailAddress, read(registry, key, "SMTP Email Address"));
        fillIfEmpty(s.sSMTPServer, read(registry, key, "SMTP Server"));
        fillIfEmpty(s.sFullName, read(registry, key, "SMTP Display Name"));
    }
    if (!accounts.empty()) takeDefaultProgram(model, registry, openCommandKey);
}

// Eudora's INI values are read into a buffer of 1024 bytes.
constexpr std::size_t kEudoraValueLength = 1023;

std::string eudoraValue(const IniFile& ini, std::string_view section, std::string_view key) {
    return ini.readString(section, key, "", kEudoraValueLength);
}

// The personalities' sections are named by a fixed 8-character prefix
// followed by the name the user gave.
constexpr std::size_t kPersonaPrefixLength = 8;

void importEudoraPersonalities(SettingsModel& model, const IniFile& ini, const std::string& commandLine,
                               Clock& clock) {
    for (int n = 0;; ++n) {
        const std::string entry = "Persona" + std::to_string(n);
        if (!ini.value("Personalities", entry)) return;
        const std::string section = eudoraValue(ini, "Personalities", entry);
        const std::string user = eudoraValue(ini, section, "LoginName");
        if (user.empty()) return;
        const std::string name = section.size() > kPersonaPrefixLength ? section.substr(kPersonaPrefixLength) : "";
        addImportedMailbox(model, {name, user, eudoraValue(ini, section, "PopServer"), commandLine}, clock);
    }
}

}  // namespace

void importOutlookExpress(SettingsModel& model, const Registry& registry, Clock& clock) {
    importAccountManager(model, registry, clock, kOutlookExpressAccounts, kOutlookExpressOpen);
}

void importOutlook98(SettingsModel& model, const Registry& registry, Clock& clock) {
    importAccountManager(model, registry, clock, kOutlook98Accounts, kOutlook98Open);
}

void importEudora(SettingsModel& model, const Registry& registry, Clock& clock) {
    const auto current = registry.readValue(kEudoraCommandLine, "Current");
    if (!current) return;
    const std::string& commandLine = *current;
    SettingsRecord& s = model.settings;
    fillIfEmpty(s.sEmailProg, commandLine);

    // Program, data folder and INI file, separated by blanks.
    const std::size_t first = commandLine.find(' ');
    if (first == std::string::npos) return;
    const std::size_t second = commandLine.find(' ', first + 1);
    if (second == std::string::npos) return;
    const IniFile ini = IniFile::load(commandLine.substr(second + 1));

    fillIfEmpty(s.sSMTPServer, eudoraValue(ini, "Settings", "SMTPServer"));
    fillIfEmpty(s.sFullName, eudoraValue(ini, "Settings", "RealName"));
    fillIfEmpty(s.sEmailAddress, eudoraValue(ini, "Settings", "ReturnAddress"));
    const std::string popAccount = eudoraValue(ini, "Settings", "POPAccount");
    fillIfEmpty(s.sEmailAddress, popAccount);
    const std::size_t at = popAccount.find('@');
    const std::string user = popAccount.substr(0, at);
    const std::string server = at == std::string::npos ? "" : popAccount.substr(at + 1);
    addImportedMailbox(model, {"Eudora", user, server, commandLine}, clock);

    importEudoraPersonalities(model, ini, commandLine, clock);
}

void importInternetMail(SettingsModel& model, const Registry& registry, Clock& clock) {
    const std::string senderName = read(registry, kInternetMail, "Sender Name");
    if (senderName.empty()) return;
    SettingsRecord& s = model.settings;
    fillIfEmpty(s.sFullName, senderName);
    fillIfEmpty(s.sEmailAddress, read(registry, kInternetMail, "Sender Email"));
    fillIfEmpty(s.sSMTPServer, read(registry, kInternetMail, "Default SMTP Server"));
    const std::string server = read(registry, kInternetMail, "Default POP3 Server");
    const std::string user = read(registry, std::string(kInternetMailPop3) + server, "Account");
    addImportedMailbox(model, {"Internet Mail", user, server, ""}, clock);
}

void importNetscape(SettingsModel& model, const Registry& registry, Clock& clock) {
    if (!registry.keyExists(kNetscape)) return;
    SettingsRecord& s = model.settings;
    fillIfEmpty(s.sFullName, read(registry, kNetscapeUser, "User_Name"));
    fillIfEmpty(s.sEmailAddress, read(registry, kNetscapeUser, "User_Addr"));
    // Without its directory the program cannot be named.
    const std::string directory = read(registry, kNetscapeMain, "Install Directory");
    const std::string commandLine = directory.empty() ? "" : "\"" + directory + "\\Netscape.exe\" -mail";
    fillIfEmpty(s.sEmailProg, commandLine);
    fillIfEmpty(s.sSMTPServer, read(registry, kNetscapeServices, "SMTP_Server"));
    const std::string server = read(registry, kNetscapeServices, "POP_Server");
    const std::string user = read(registry, kNetscapeMail, "POP Name");
    addImportedMailbox(model, {"Netscape Mail", user, server, commandLine}, clock);
}

}  // namespace prv
