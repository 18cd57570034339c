#include "config/mail_clients/imported_mailbox.h"

#include "core/settings/mailbox_id.h"

namespace prv {

bool addImportedMailbox(SettingsModel& model, const ImportedMailbox& mailbox, Clock& clock) {
    if (mailbox.user.empty() || mailbox.server.empty()) return false;

    MailboxRecord record{};
    record.sName = mailbox.name;
    record.sUser = mailbox.user;
    record.sServer = mailbox.server;
    // Compared as stored, so that a value longer than its field is still
    // recognised the second time.
    for (const MailboxRecord& existing : model.mailboxes) {
        if (existing.sUser.view() == record.sUser.view() &&
            existing.sServer.view() == record.sServer.view()) {
            return false;
        }
    }
    record.sEmailProg = mailbox.emailProgram;
    record.sWave = " ";
    record.sAVI = " ";
    record.sMailboxId = makeMailboxId(clock);
    record.cKind = kind::Pop3;
    record.bDisabled = 0;
    model.mailboxes.push_back(record);
    return true;
}

}  // namespace prv
