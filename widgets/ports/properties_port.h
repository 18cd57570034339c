#pragma once
// The properties dialog as the desktop program sees it, and the desktop
// program as the dialog sees it. The dialog is built apart and plugged in
// through a factory, so either side can be tested with a stand-in for the
// other.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ports/clock.h"
#include "core/ports/dial_up.h"
#include "core/ports/program_options.h"
#include "core/ports/registry.h"
#include "core/ports/translator.h"
#include "core/settings/settings_model.h"

class QWidget;

namespace prv {

class WindowLanguage;
class ExchangeSessions;

// What the dialog may ask of the running program.
class PropertiesHost {
public:
    virtual ~PropertiesHost() = default;

    virtual SettingsModel& model() = 0;
    // Saves settings, mailboxes, lists and reply text; the messages of a
    // failed save are shown by the host.
    virtual void saveSettings() = 0;

    virtual Translator& translator() = 0;
    virtual WindowLanguage& language() = 0;
    virtual Registry& registry() = 0;
    virtual DialUp& dialUp() = 0;
    virtual const ProgramOptions& options() const = 0;
    virtual const std::string& programDir() const = 0;   // ends in "/"
    virtual const std::string& programPath() const = 0;  // the running executable
    // Ends in "/": logs and Exchange folder files (the program directory
    // when it is writable).
    virtual const std::string& dataDir() const = 0;
    virtual Clock& clock() = 0;  // new mailbox identifiers

    // The dialog is open: no automatic check starts meanwhile.
    virtual void setPropertiesOpen(bool open) = 0;
    // The Test buttons and the e-mail program.
    virtual void startProgram(const std::string& command) = 0;
    virtual void playSoundOnce(const std::string& file) = 0;
    virtual void playVideo(const std::string& file) = 0;
    // The about box, modal, as on a first run.
    virtual void showAboutModal() = 0;

    // Effects of Apply on the main window.
    virtual void setHeaderListUserDrawn(bool userDrawn) = 0;
    virtual void setMainWindowSizable(bool sizable) = 0;
    virtual void setPagerMenuVisible(bool visible) = 0;
    // Cancel on a first run ends the program.
    virtual void endProgram() = 0;
    // The window the dialog belongs to (null: none).
    virtual QWidget* mainWindow() = 0;
    // What the Exchange profile buttons log on with (null: none on this system).
    virtual ExchangeSessions* exchangeSessions() { return nullptr; }
};

// The dialog as the program drives it.
class PropertiesDialog {
public:
    virtual ~PropertiesDialog() = default;
    // Shows the modeless dialog and brings it to the front.
    virtual void showDialog() = 0;
    // The dialog's own window (for tests and rendering).
    virtual QWidget* widget() = 0;
};

// Creates the dialog (filling it as on creation); the program keeps it until
// it reports that it closed. The callback runs once, after the dialog has
// stored its position; the program then destroys the dialog.
using PropertiesDialogFactory = std::function<std::unique_ptr<PropertiesDialog>(
    PropertiesHost& host, std::function<void()> closed)>;

// The account update before the e-mail program starts, when bFastPref is on.
class MailClientAccounts {
public:
    virtual ~MailClientAccounts() = default;
    virtual void updateAccount(const MailboxRecord& mailbox, const std::string& emailProgram) = 0;
};

}  // namespace prv
