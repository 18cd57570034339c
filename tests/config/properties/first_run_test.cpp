// Creation on a first run: the about box, the news question, the import of
// other mail programs' accounts, "defsett.ini"; and the uninstall entry.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <fstream>

#include "core/settings/uninstall_key.h"
#include "tests/config/properties/properties_host.h"
#include "tests/support/scoped_environment.h"

namespace prv::test {
namespace {

// Caption and text joined by "|", the form in which ScriptedPrompts logs a question.
constexpr char kNewsQuestion[] =
    "Parvolant 32|Do you want Parvolant to automatically retreive news? This causes Parvolant to do a request "
    "to the web site.";

// Gives each test a host marked as a first run and a HOME of its own, so that the user's real home
// directory has no part in the result.
class PropertiesFirstRun : public ::testing::Test {
protected:
    // The flag must be set before a dialog is created, because the first-run steps happen in the
    // dialog's constructor.
    PropertiesFirstRun() { host.model().firstRun = true; }

    // Call this before opening the dialog. The stream is a temporary, so the file is written and
    // closed when the statement ends; binary mode keeps the line breaks as given.
    void writeDefaults(const std::string& text) {
        std::ofstream(host.programDir() + "defsett.ini", std::ios::binary) << text;
    }

    // Has to stay above homeVariable, whose initialiser reads its path.
    TempDir home{"prv-properties-home"};
    ScopedEnvironment homeVariable{"HOME", home.path().string()};
    RecordingHost host;
};

// Values from the file are brought into range: a flag of 5 becomes 1, and "abc" becomes 0 instead
// of leaving the earlier 5 in place. The file also settles the news setting, so no question is
// asked.
TEST_F(PropertiesFirstRun, DefaultSettingsFileWinsAndShowsInTheControls) {
    writeDefaults("[Settings]\nbBeep=5\niCheckTime=abc\nbNews=0\nsSMTPServer=smtp.preset.example\n");
    host.model().settings.iCheckTime = 5;
    OpenDialog d(host);
    const SettingsRecord& s = host.model().settings;
    EXPECT_EQ(s.bBeep, 1);
    EXPECT_EQ(s.iCheckTime, 0);
    EXPECT_EQ(s.bNews, 0);
    EXPECT_TRUE(d.prompts.questions.empty());
    EXPECT_TRUE(d.find<QCheckBox>("chkBeep")->isChecked());
    EXPECT_EQ(d.find<QLineEdit>("edsMin")->text(), "0");
    EXPECT_EQ(d.find<QLineEdit>("edsSMTP")->text(), "smtp.preset.example");
    // The about box comes first, before the dialog reports itself open.
    EXPECT_EQ(host.events.front(), "about");
}

TEST_F(PropertiesFirstRun, WithoutAPresetTheUserIsAskedAboutNews) {
    for (bool yes : {false, true}) {
        RecordingHost fresh;
        fresh.model().firstRun = true;
        OpenDialog* d = nullptr;
        ScriptedPrompts::Log log;
        // The answer has to be in the log before the dialog is constructed, since the question is
        // asked during construction. That is why this test builds TfrmSettings itself instead of
        // using OpenDialog, whose log starts empty and so answers yes.
        log.answers = {yes};
        auto prompts = std::make_unique<ScriptedPrompts>(log);
        TfrmSettings dialog(fresh, {}, std::move(prompts));
        (void)d;
        EXPECT_EQ(log.questions, std::vector<std::string>{kNewsQuestion});
        EXPECT_EQ(fresh.model().settings.bNews, yes ? 1 : 0);
        EXPECT_EQ(dialog.findChild<QCheckBox*>("chkNews")->isChecked(), yes);
    }
}

// The same kind of file is present but must be ignored: bBeep stays 0, and the only event is the
// opening, with no about box.
TEST_F(PropertiesFirstRun, NoQuestionsWhenItIsNoFirstRun) {
    host.model().firstRun = false;
    writeDefaults("[Settings]\nbBeep=1\n");
    OpenDialog d(host);
    EXPECT_TRUE(d.prompts.questions.empty());
    EXPECT_EQ(host.model().settings.bBeep, 0);
    EXPECT_EQ(host.events, std::vector<std::string>{"open"});
}

TEST_F(PropertiesFirstRun, ImportedAccountsAreShownAndTheFirstMailboxIsSelected) {
    writeDefaults("[Settings]\nbNews=1\n");
    // The import reads its accounts through the host's registry, so they are written there before
    // the dialog opens.
    FileRegistry& registry = host.fileRegistry();
    const std::string account = "Software\\Microsoft\\Internet Account Manager\\Accounts\\00000001";
    ASSERT_TRUE(registry.writeValue(account, "Account Name", "Office mail"));
    ASSERT_TRUE(registry.writeValue(account, "POP3 Server", "pop.office.example"));
    ASSERT_TRUE(registry.writeValue(account, "POP3 User Name", "ann"));
    ASSERT_TRUE(registry.writeValue(account, "SMTP Email Address", "ann@office.example"));
    OpenDialog d(host);
    ASSERT_EQ(host.model().mailboxes.size(), 1u);
    EXPECT_EQ(host.model().mailboxes[0].sServer.view(), "pop.office.example");
    ASSERT_EQ(d.prompts.messages.size(), 1u);
    // Only the start of the message is compared, so the rest of its wording is left free.
    EXPECT_TRUE(d.prompts.messages[0].starts_with("Parvolant detected some mailboxes in your system."));
    EXPECT_EQ(d.find<QLineEdit>("edsEmail")->text(), "ann@office.example");
    auto* list = d.find<QListWidget>("lstUser");
    ASSERT_EQ(list->count(), 1);
    // The new mailbox is selected without any action by the user, which is why its fields are
    // already filled, as the user name below shows.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(d.find<QLineEdit>("edsUser")->text(), "ann");
}

// The file and the imported account both give an SMTP server and the file's must win, while the
// mailbox itself is still imported.
TEST_F(PropertiesFirstRun, DefaultSettingsWinOverImportedValues) {
    writeDefaults("[Settings]\nbNews=1\nsSMTPServer=smtp.preset.example\n");
    const std::string account = "Software\\Microsoft\\Internet Account Manager\\Accounts\\00000001";
    ASSERT_TRUE(host.fileRegistry().writeValue(account, "POP3 Server", "pop.office.example"));
    ASSERT_TRUE(host.fileRegistry().writeValue(account, "POP3 User Name", "ann"));
    ASSERT_TRUE(host.fileRegistry().writeValue(account, "SMTP Server", "smtp.office.example"));
    OpenDialog d(host);
    EXPECT_EQ(host.model().settings.sSMTPServer.view(), "smtp.preset.example");
    EXPECT_EQ(host.model().mailboxes.size(), 1u);
}

TEST_F(PropertiesFirstRun, OkEndsTheFirstRunAndCancelEndsTheProgram) {
    writeDefaults("[Settings]\nbNews=1\n");
    {
        OpenDialog d(host);
        d.find<QPushButton>("cmdCancel")->click();
        EXPECT_EQ(host.events.back(), "end program");
        // The flag stays set after Cancel, so the second dialog below goes through a first run
        // again.
        EXPECT_TRUE(host.model().firstRun);
    }
    // Drops the "end program" left by the cancelled dialog, which would otherwise spoil the count
    // at the end.
    host.events.clear();
    host.model().settings.sEmailAddress = "ann@example.org";
    OpenDialog d(host);
    d.find<QPushButton>("cmdOk")->click();
    EXPECT_FALSE(host.model().firstRun);
    EXPECT_EQ(std::count(host.events.begin(), host.events.end(), "end program"), 0);
}

// Opening the dialog must not create the key; where the key exists, its values are replaced with
// the current program paths.
TEST(PropertiesUninstallEntry, UpdatedOnlyWhereTheInstallationMadeIt) {
    const std::string key(kUninstallKey);
    {
        RecordingHost host;
        OpenDialog d(host);
        EXPECT_FALSE(host.fileRegistry().keyExists(key));
    }
    RecordingHost host;
    // Writing one value is enough to make the key exist; the old text then shows whether it was
    // replaced.
    ASSERT_TRUE(host.fileRegistry().writeValue(key, "DisplayName", "old"));
    OpenDialog d(host);
    EXPECT_EQ(host.fileRegistry().readValue(key, "DisplayName"), "Parvolant 32 (" + host.programDir() + ")");
    // The path is in quotes so that a directory name with spaces still reads as one argument.
    EXPECT_EQ(host.fileRegistry().readValue(key, "UninstallString"), "\"" + host.programPath() + "\" /uninstall");
}

}  // namespace
}  // namespace prv::test
