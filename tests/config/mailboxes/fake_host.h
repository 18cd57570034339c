/*
 * Gives the mailbox editor the few host services it uses and stops the test on those it should not
 * touch. Settings live in a plain model, files go to a temporary directory, and requests to start
 * a program, sound or video are only written to started. The mailbox() helper builds records whose
 * fields are filled, so that tests can tell copied, cleared and untouched values apart.
 */
#pragma once
// A properties host for the mailbox editor: a model, a fixed clock, a data
// directory and a record of what the Test buttons asked for.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/temp_dir.h"
#include "widgets/ports/properties_port.h"

namespace prv::test {

// Prefixes every text, so that a test sees what was translated.
class MarkingTranslator final : public Translator {
public:
    std::string translate(std::string_view english) override { return "~" + std::string(english); }
    // Takes off the one character that translate() puts in front. The text must have at least that
    // character, because substr(1) throws on an empty one.
    std::string translateBack(std::string_view text) override { return std::string(text.substr(1)); }
};

class FakePropertiesHost final : public PropertiesHost {
public:
    // dataDir_ is built from dir_, which works because dir_ is declared before it; members are
    // initialised in the order of declaration.
    explicit FakePropertiesHost(Translator& tr) : tr_(tr), dataDir_(dir_.path().string() + "/") {}

    SettingsModel& model() override { return model_; }
    void saveSettings() override { unused("saveSettings"); }
    Translator& translator() override { return tr_; }
    WindowLanguage& language() override { unused("language"); }
    Registry& registry() override { unused("registry"); }
    DialUp& dialUp() override { unused("dialUp"); }
    const ProgramOptions& options() const override { return options_; }
    const std::string& programDir() const override { return dataDir_; }
    const std::string& programPath() const override { return dataDir_; }
    const std::string& dataDir() const override { return dataDir_; }
    Clock& clock() override { return clock_; }
    void setPropertiesOpen(bool) override {}
    void startProgram(const std::string& command) override { started.push_back("program " + command); }
    void playSoundOnce(const std::string& file) override { started.push_back("sound " + file); }
    void playVideo(const std::string& file) override { started.push_back("video " + file); }
    void showAboutModal() override { unused("showAboutModal"); }
    void setHeaderListUserDrawn(bool) override {}
    void setMainWindowSizable(bool) override {}
    void setPagerMenuVisible(bool) override {}
    void endProgram() override { unused("endProgram"); }
    QWidget* mainWindow() override { return nullptr; }

    std::vector<std::string> started;

private:
    // Fails the test with the name of the service and then aborts. Callers such as registry() must
    // return a reference and have none to give; [[noreturn]] lets them do without a return
    // statement.
    [[noreturn]] static void unused(const char* what) {
        ADD_FAILURE() << "the mailbox editor asked for " << what;
        std::abort();
    }

    Translator& tr_;
    TempDir dir_{"prv-mailboxes"};
    std::string dataDir_;
    SettingsModel model_;
    ProgramOptions options_;
    ManualClock clock_{45000.5};
};

inline MailboxRecord mailbox(const char* name, char kindCode, const char* id) {
    // The braces zero the record first, so a field not set below, such as bDisabled, starts at 0
    // and the mailbox counts as enabled.
    MailboxRecord r{};
    r.sName = name;
    r.cKind = kindCode;
    r.sMailboxId = id;
    // Derived from the name, so that two mailboxes in one test have different users: "Home-user"
    // and "Work-user".
    r.sUser = std::string(name) + "-user";
    r.sPass = "secret";
    r.sServer = "pop.example";
    r.sEmailProg = "\"/opt/mail client/run\" -new";
    r.sWave = "/sounds/ding.wav";
    r.sAVI = "/movies/mail.avi";
    return r;
}

}  // namespace prv::test
