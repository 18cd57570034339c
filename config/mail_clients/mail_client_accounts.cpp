#include "config/mail_clients/mail_client_accounts.h"

#include "config/mail_clients/registry_keys.h"

namespace prv {
namespace {

using namespace mail_keys;

std::string read(const Registry& registry, const std::string& key, const std::string& name) {
    return registry.readValue(key, name).value_or("");
}

// The model's own record of the mailbox about to be read, so that a password
// just taken over from the mail program is the one handed back.
const MailboxRecord& recordInModel(const SettingsModel& model, const MailboxRecord& mailbox) {
    for (const MailboxRecord& m : model.mailboxes) {
        if (&m == &mailbox) return m;
    }
    if (!mailbox.sMailboxId.empty()) {
        for (const MailboxRecord& m : model.mailboxes) {
            if (m.sMailboxId.view() == mailbox.sMailboxId.view()) return m;
        }
    }
    return mailbox;
}

// Netscape keeps one POP account. Its stored password (as Netscape encodes
// it) goes back to the mailbox it belongs to, and the chosen mailbox's
// remembered one goes in; neither is ever decoded.
void pointNetscapeAt(Registry& registry, SettingsModel& model, const MailboxRecord& mailbox) {
    const std::string popName = read(registry, kNetscapeMail, "POP Name");
    const std::string popPassword = read(registry, kNetscapeMail, "POP Password");
    const std::string popServer = read(registry, kNetscapeServices, "POP_Server");
    for (MailboxRecord& m : model.mailboxes) {
        if (m.sUser.view() == popName && m.sServer.view() == popServer) {
            m.sClientPass = popPassword;
            break;
        }
    }
    const MailboxRecord& chosen = recordInModel(model, mailbox);
    registry.writeValue(kNetscapeServices, "POP_Server", chosen.sServer.str());
    registry.writeValue(kNetscapeMail, "POP Name", chosen.sUser.str());
    registry.writeValue(kNetscapeMail, "POP Password", chosen.sClientPass.str());
}

void pointInternetMailAt(Registry& registry, const MailboxRecord& mailbox) {
    const std::string current = read(registry, kInternetMail, "Default POP3 Server");
    // Only a configured Internet Mail is redirected; with no server named
    // there is no account key to look at.
    if (current.empty() || mailbox.sServer.empty()) return;
    if (!registry.keyExists(std::string(kInternetMailPop3) + current)) return;
    registry.writeValue(kInternetMail, "Default POP3 Server", mailbox.sServer.str());
    registry.writeValue(std::string(kInternetMailPop3) + mailbox.sServer.str(), "Account", mailbox.sUser.str());
}

}  // namespace

void RegistryMailClientAccounts::updateAccount(const MailboxRecord& mailbox, const std::string& emailProgram) {
    if (!model_.settings.bFastPref) return;
    if (emailProgram.find("Internet Mail") != std::string::npos) {
        pointInternetMailAt(registry_, mailbox);
    } else if (emailProgram.find("Netscape") != std::string::npos) {
        pointNetscapeAt(registry_, model_, mailbox);
    }
}

}  // namespace prv
