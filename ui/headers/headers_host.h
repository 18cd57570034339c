#pragma once
// What the headers view needs of the running program: the lines and the
// header store of the last check, the check state, and the main window's
// reactions (acknowledge, hiding, programs, the "Update" captions).
#include <string>

#include "core/ports/program_options.h"
#include "core/ports/translator.h"
#include "core/session/header_lines.h"
#include "core/session/header_store.h"
#include "core/settings/settings_model.h"

namespace prv {

class HeadersHost {
public:
    virtual ~HeadersHost() = default;

    virtual SettingsModel& model() = 0;
    virtual const HeaderLines& lines() const = 0;
    virtual HeaderStore& headerStore() = 0;
    virtual Translator& translator() = 0;
    virtual const ProgramOptions& options() const = 0;

    virtual bool checkRunning() const = 0;
    virtual bool propertiesOpen() const = 0;
    // Ends the session of mailbox m with the reason as its line when m is
    // the mailbox being checked now; otherwise nothing.
    virtual void endMailboxSession(int m, const std::string& reason) = 0;

    virtual void acknowledge() = 0;     // Acknowledge
    virtual void hideHeadersWin() = 0;  // HideHeadersWin
    virtual void stopVideo() = 0;
    virtual void startProgram(const std::string& command) = 0;  // StartProgram
    // Saves settings, mailboxes, the six lists and the reply text.
    virtual void saveSettings() = 0;
    // Deletions are pending: the check button and the tray item read
    // "Update &Mailboxes" and "Update Mailbo&xes".
    virtual void showUpdateCaptions() = 0;
    // The e-mail program is about to read this mailbox (bFastPref on).
    virtual void updateMailClientAccount(const MailboxRecord& mailbox,
                                         const std::string& emailProgram) = 0;
};

}  // namespace prv
