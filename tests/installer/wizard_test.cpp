// The wizard through its real widgets on the offscreen platform, with the real
// grpdde32 writing into temporary XDG directories.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QLabel>
#include <QInputDialog>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "installer/wizard/installer_messages.h"
#include "installer/wizard/tform1.h"
#include "installer/wizard/tfrmchoose.h"
#include "platform/progman/xdg_program_groups.h"
#include "platform/registry/file_registry.h"
#include "ui/app/uninstaller.h"
#include "tests/installer/temp_tree.h"

// googletest finds PrintTo through the namespace of the argument's type, so the overload has to
// stand in the one QString lives in. With it, a failed comparison shows the text itself.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace prv::installer {
namespace {

using test::ScopedEnv;
using test::TempTree;

// Returns each text unchanged in both directions, so that the uninstaller works with the English
// names the installer wrote.
class IdentityTranslator final : public Translator {
public:
    std::string translate(std::string_view english) override { return std::string(english); }
    std::string translateBack(std::string_view text) override { return std::string(text); }
};

// Stands in for the message boxes. A real one would wait for a user and hold up the click that
// caused it; here the text is stored and the wizard goes on at once. Tests that expect no trouble
// check that texts is empty.
class RecordedMessages : public InstallerMessages {
public:
    void show(QWidget*, const QString& text) override { texts.push_back(text); }
    std::vector<QString> texts;
};

// Line n of the test's language script reads "L<n>", except where a test needs a real value.
std::string languageScript(const std::string& installDefault, const std::string& sections) {
    std::string text;
    for (int i = 0; i < 30; ++i) {
        if (i == 1) text += "&Next >";
        else if (i == 20) text += "Parvolant 32";
        else if (i == 21) text += installDefault;
        else text += "L" + std::to_string(i);
        text += "\r\n";
    }
    return text + sections;
}

// One shortcut with an argument and an icon. The tests expect two menu items from it, because the
// wizard adds an uninstall item of its own.
const char* const kShortcuts =
    "[Shortcuts]\r\n"
    "Parvolant 32=\"prvln32\" /logall\r\n"
    "[ShortcutIcons]\r\n"
    "Parvolant 32=prvln32.png\r\n";
// The name must match a shortcut, since the command comes from there; the value itself stays
// empty.
const char* const kAutostart = "[Autostart]\r\nParvolant 32=\r\n";

// Gives each test a fresh tree with an install set in "set" and a home directory in "home". HOME
// and the XDG variables point into that tree, so the folder "~/Parvolant 32/", the menu entries
// and the Startup entries land there and not in the account of whoever runs the tests. A test
// usually calls writeSet, then makeForm, then clicks its way through the pages and looks at the
// files.
class WizardTest : public ::testing::Test {
protected:
    WizardTest()
        : home_("HOME", tree_.dir("home")),
          data_("XDG_DATA_HOME", tree_.dir("home/.local/share")),
          config_("XDG_CONFIG_HOME", tree_.dir("home/.config")) {
        tree_.write("set/prvln32", "#!/bin/sh\necho checking\n");
        tree_.write("set/prvln32.png", std::string(400, 'i'));
    }

    void writeSet(const std::string& sections, const std::string& filesScript) {
        // The tree has no win.ini, so the language falls back to "eng" and this is the script the
        // wizard picks.
        tree_.write("set/eng.stp", languageScript("~/Parvolant 32/", sections));
        tree_.write("set/files.stp", filesScript);
    }

    // Returns null when the wizard cannot start, for instance without a script, so callers check
    // the result before they use it.
    std::unique_ptr<TForm1> makeForm() {
        std::unique_ptr<TForm1> form = TForm1::create(tree_.dir("set"), messages_);
        if (form) form->show();
        return form;
    }

    template <typename T>
    static T* control(TForm1& form, const char* name) {
        // Finds a widget by its object name. The names are therefore part of what the tests rely
        // on: renaming a widget in the form breaks them at run time, not when compiling.
        T* widget = form.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // The click is handled before this returns, including the work of leaving the page. After the
    // click that leaves page 2 the files are already copied and can be checked.
    static void clickNext(TForm1& form) { QTest::mouseClick(control<QPushButton>(form, "Button1"), Qt::LeftButton); }

    // What "~/Parvolant 32/" from the language script becomes with this fixture's HOME, with the
    // slash at its end.
    std::string installDir() const { return tree_.dir("home") + "Parvolant 32/"; }

    // Every ".desktop" file below dir whose text holds `needle`.
    static std::vector<std::string> desktopFilesMentioning(const std::string& dir, const std::string& needle) {
        std::vector<std::string> found;
        QDirIterator it(QString::fromStdString(dir), {"*.desktop"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const std::string path = it.next().toStdString();
            std::ifstream in(path);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            // Searches the whole text, so a match in the command, the icon or the folder counts
            // alike, and a file is listed once however often it matches.
            if (text.find(needle) != std::string::npos) found.push_back(path);
        }
        return found;
    }

    // Declared first because the three variables below take their values from it. Members are
    // destroyed in reverse order, so the environment is restored before the tree goes.
    TempTree tree_;
    ScopedEnv home_;
    ScopedEnv data_;
    ScopedEnv config_;
    RecordedMessages messages_;
};

TEST_F(WizardTest, MissingScriptEndsBeforeTheWindow) {
    // files.stp is there but no language script is, which is the first way to fail. The next step
    // supplies default.stp and takes files.stp away, so the second failure has the other cause,
    // though its message is the same.
    tree_.write("set/files.stp", "prvln32\n");
    EXPECT_EQ(makeForm(), nullptr) << "no language script";
    tree_.write("set/default.stp", languageScript("/opt/p/", ""));
    std::filesystem::remove(tree_.path("set/files.stp"));
    EXPECT_EQ(makeForm(), nullptr) << "no files.stp";
    EXPECT_EQ(messages_.texts, (std::vector<QString>{"Can't find install-script", "Can't find install-script"}));
}

TEST_F(WizardTest, CaptionsComeFromTheLanguageScript) {
    writeSet(kShortcuts, "prvln32\nprvln32\nprvln32\n");
    std::unique_ptr<TForm1> form = makeForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "L0");
    EXPECT_EQ(control<QPushButton>(*form, "Button1")->text(), "&Next >");
    EXPECT_TRUE(control<QPushButton>(*form, "Button1")->isDefault());
    EXPECT_EQ(control<QPushButton>(*form, "Button2")->text(), "L2");
    EXPECT_EQ(control<QLabel>(*form, "lblHeading1")->text(), "L4");
    EXPECT_TRUE(control<QWidget>(*form, "Panel1")->isVisible());
    EXPECT_FALSE(control<QWidget>(*form, "Panel2")->isVisible());
    // The script says "~/Parvolant 32/"; the field already shows the path with the home directory
    // filled in.
    EXPECT_EQ(control<QLineEdit>(*form, "Edit1")->text().toStdString(), installDir());
    EXPECT_EQ(control<QLineEdit>(*form, "Edit2")->text(), "Parvolant 32");
    EXPECT_EQ(control<QPushButton>(*form, "Button3")->text(), "L28");
    EXPECT_EQ(control<QLabel>(*form, "Label2")->text(), "L8");
    // The first choice of each pair is preselected, so a user who only presses Next gets the
    // group, the Startup entry and the start of the program.
    EXPECT_TRUE(control<QRadioButton>(*form, "RadioButton5")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(*form, "RadioButton1")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(*form, "RadioButton3")->isChecked());
    EXPECT_EQ(control<QRadioButton>(*form, "RadioButton4")->text(), "L19");
}

TEST_F(WizardTest, PagesSkippedWithoutShortcutsOrAutostart) {
    struct Case {
        const char* name;
        std::string sections;
        // Page numbers after each click, starting from page 1. Page 4 is left out when the script
        // has no shortcuts and page 5 when it has no autostart names, so {2, 3, 6} is the shortest
        // way through.
        std::vector<int> pagesAfterEachNext;
        std::size_t menuItems;
        std::size_t autostartItems;
    } cases[] = {
        {"no shortcuts, no autostart", "", {2, 3, 6}, 0, 0},
        {"shortcuts only", kShortcuts, {2, 3, 4, 6}, 2, 0},  // the program and its uninstall
        {"autostart only", std::string(kAutostart) + "[Shortcuts]\n", {2, 3, 5, 6}, 0, 0},
        {"both", std::string(kShortcuts) + kAutostart, {2, 3, 4, 5, 6}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one tree, so the menu and Startup entries of the case before must go or
        // they would be counted again.
        std::filesystem::remove_all(tree_.path("home/.local"));
        std::filesystem::remove_all(tree_.path("home/.config"));
        writeSet(c.sections, "prvln32\nprvln32\nprvln32\n");
        std::unique_ptr<TForm1> form = makeForm();
        ASSERT_TRUE(form);
        for (int expected : c.pagesAfterEachNext) {
            clickNext(*form);
            EXPECT_EQ(form->page(), expected);
            EXPECT_TRUE(control<QWidget>(*form, ("Panel" + std::to_string(expected)).c_str())->isVisible());
        }
        EXPECT_FALSE(control<QPushButton>(*form, "Button1")->isEnabled());
        EXPECT_EQ(control<QPushButton>(*form, "Button2")->text(), "L3");
        EXPECT_TRUE(messages_.texts.empty());
        // The group is made on leaving page 4 even when page 5 is skipped.
        const std::string program = installDir() + "prvln32";
        EXPECT_EQ(desktopFilesMentioning(tree_.dir("home/.local/share"), program).size(), c.menuItems);
        // With autostart alone the count is 0 although page 5 was shown: the name has no shortcut,
        // and so no command that could be started.
        EXPECT_EQ(desktopFilesMentioning(tree_.dir("home/.config/autostart"), program).size(), c.autostartItems);
    }
}

TEST_F(WizardTest, InstallationDirectoryKeepsItsTrailingSeparator) {
    writeSet("", "\n");
    std::unique_ptr<TForm1> form = makeForm();
    ASSERT_TRUE(form);
    QLineEdit* edit = control<QLineEdit>(*form, "Edit1");
    // Typing replaces the selected text, so the new path starts from an empty field.
    edit->selectAll();
    QTest::keyClicks(edit, "/opt/prv");
    EXPECT_EQ(edit->text(), "/opt/prv/");
    // "/opt/prv" has 8 characters and the field holds 9. The caret stands before the added slash,
    // so the next key still extends the folder's name.
    EXPECT_EQ(edit->cursorPosition(), 8) << "the caret stays where the typing is";
    edit->setText("/srv");
    EXPECT_EQ(edit->text(), "/srv/");
    edit->setText("/srv/x/");
    EXPECT_EQ(edit->text(), "/srv/x/");
}

TEST_F(WizardTest, CopiesExpandedIntoNewSubdirectoriesWithTheExpandedTotal) {
    std::string help;
    while (help.size() < 5000) help += "Help on checking mail. ";
    help.resize(5000);
    tree_.write("set/prvln32.hlp", help);
    ASSERT_TRUE(test::runMscompress(tree_.path("set/prvln32.hlp"))) << "needs Debian's mscompress";
    // The tool appends "_" to the name; the set uses the form with the last letter replaced. The
    // plain file is removed afterwards, so that the copy can only come from the compressed one.
    std::filesystem::rename(tree_.path("set/prvln32.hlp_"), tree_.path("set/prvln32.hl_"));
    std::filesystem::remove(tree_.path("set/prvln32.hlp"));
    tree_.write("set/readme.txt", std::string(5000, 'r'));
    writeSet("", "\nprvln32.hl_\nhelp/en/prvln32.hlp\nreadme.txt\nreadme.txt\n");

    std::unique_ptr<TForm1> form = makeForm();
    ASSERT_TRUE(form);
    QProgressBar* fileBar = control<QProgressBar>(*form, "Gauge1");
    QProgressBar* totalBar = control<QProgressBar>(*form, "Gauge2");
    // Filled once, at the first change of the total bar that finds the file bar at 100. This works
    // because the wizard moves the file bar before the total bar; in the other order the handler
    // would see the old value of the file bar.
    std::optional<int> totalWhenFirstFileDone;
    std::vector<QString> labels;
    QLabel* label = control<QLabel>(*form, "Label2");
    QObject::connect(totalBar, &QProgressBar::valueChanged, [&](int value) {
        // The tool tip holds the full destination path, which is what the checks below compare.
        labels.push_back(label->toolTip());
        if (fileBar->value() == 100 && !totalWhenFirstFileDone) totalWhenFirstFileDone = value;
    });

    // The first click leaves the welcome page and the second leaves the directory page, which runs
    // the copy.
    clickNext(*form);
    clickNext(*form);
    EXPECT_TRUE(messages_.texts.empty());
    EXPECT_EQ(tree_.read("home/Parvolant 32/help/en/prvln32.hlp"), help);
    EXPECT_EQ(tree_.read("home/Parvolant 32/readme.txt"), std::string(5000, 'r'));
    // The compressed file is a small part of the set's bytes but half of the expanded total.
    ASSERT_TRUE(totalWhenFirstFileDone);
    // The first file brings 5000 of 10000 expanded bytes, so the bar stands at 50. Counted by the
    // bytes in the set it would be far lower.
    EXPECT_EQ(*totalWhenFirstFileDone, 50);
    EXPECT_EQ(totalBar->value(), 100);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front().toStdString(), installDir() + "help/en/prvln32.hlp");
    EXPECT_EQ(labels.back().toStdString(), installDir() + "readme.txt");
    // The copy is over, so both buttons must be usable again.
    EXPECT_TRUE(control<QPushButton>(*form, "Button1")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(*form, "Button2")->isEnabled());
}

TEST_F(WizardTest, MissingSourceEndsWithTheCopyMessage) {
    tree_.write("set/readme.txt", "read me");
    // After the run command come three pairs, and the source of the second one does not exist. The
    // first must be copied and the third must not.
    writeSet(kShortcuts, "prvln32\nreadme.txt\nreadme.txt\nprvln32.hl_\nhelp/prvln32.hlp\nprvln32\nprvln32\n");
    std::unique_ptr<TForm1> form = makeForm();
    ASSERT_TRUE(form);
    bool ended = false;
    QObject::connect(form.get(), &TForm1::ended, [&] { ended = true; });
    clickNext(*form);
    clickNext(*form);
    EXPECT_EQ(messages_.texts, std::vector<QString>{QString::fromStdString("L26 " + installDir() + "help/prvln32.hlp")});
    EXPECT_TRUE(ended);
    EXPECT_TRUE(form->hasEnded());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(tree_.read("home/Parvolant 32/readme.txt"), "read me") << "files already copied stay";
    EXPECT_FALSE(tree_.exists("home/Parvolant 32/prvln32"));
}

TEST_F(WizardTest, ProgramGroupAndStartupItemsInTheXdgMenu) {
    writeSet(std::string(kShortcuts) + kAutostart, "prvln32\nprvln32\nprvln32\nprvln32.png\nprvln32.png\n");
    std::unique_ptr<TForm1> form = makeForm();
    ASSERT_TRUE(form);
    // Four clicks lead to page 5. Leaving page 4 makes the menu group, while the Startup entry has
    // to wait until page 5 is left; the checks before and after the next click rely on this.
    for (int i = 0; i < 4; ++i) clickNext(*form);
    EXPECT_EQ(form->page(), 5);
    const std::string program = installDir() + "prvln32";
    const std::vector<std::string> menuItems = desktopFilesMentioning(tree_.dir("home/.local/share"), program);
    ASSERT_EQ(menuItems.size(), 2u) << "the program, and its uninstall";
    std::string texts;
    for (const std::string& item : menuItems) {
        std::ifstream in(item);
        // Both entries are joined into one text because their order in the directory is not fixed;
        // the checks only ask whether a line occurs.
        texts += std::string((std::istreambuf_iterator<char>(in)), {}) + "\n---\n";
    }
    EXPECT_NE(texts.find("Name=Parvolant 32\n"), std::string::npos) << texts;
    EXPECT_NE(texts.find("/logall"), std::string::npos) << texts;
    EXPECT_NE(texts.find(installDir() + "prvln32.png"), std::string::npos) << texts;
    EXPECT_NE(texts.find("Name=Uninstall Parvolant 32\n"), std::string::npos) << texts;
    EXPECT_NE(texts.find(" /uninstall"), std::string::npos) << texts;
    EXPECT_TRUE(desktopFilesMentioning(tree_.dir("home/.config/autostart"), program).empty());

    clickNext(*form);
    EXPECT_EQ(form->page(), 6);
    EXPECT_EQ(desktopFilesMentioning(tree_.dir("home/.config/autostart"), program).size(), 1u);
    EXPECT_TRUE(messages_.texts.empty());

    // What the installation made, for the uninstaller.
    std::ifstream in(installDir() + "prvln32.manifest");
    const std::string manifest((std::istreambuf_iterator<char>(in)), {});
    // One line for each thing made, its kind and name separated by a tab: the files in script
    // order, then the group, then the Startup entry. File names are relative to the install
    // folder.
    EXPECT_EQ(manifest, "file\tprvln32\nfile\tprvln32.png\ngroup\tParvolant 32\nstartup\tParvolant 32\n");
}

// Install, then uninstall: the menu group with its entries, the Startup
// entry and the installed files go; the stranger's file in the folder stays.
TEST_F(WizardTest, UninstallRemovesWhatTheInstallationMade) {
    writeSet(std::string(kShortcuts) + kAutostart, "prvln32\nprvln32\nprvln32\nprvln32.png\nprvln32.png\n");
    std::unique_ptr<TForm1> form = makeForm();
    ASSERT_TRUE(form);
    // Five clicks pass through pages 2, 3, 4 and 5 to 6, so the group and the Startup entry both
    // exist before the uninstall begins.
    for (int i = 0; i < 5; ++i) clickNext(*form);
    ASSERT_EQ(form->page(), 6);
    // A file that is not in the manifest; the uninstaller has to leave it alone.
    tree_.write("home/Parvolant 32/notes.txt", "mine");
    const std::string program = installDir() + "prvln32";
    // Counts what is on disk at the time of the call, so the same lambda serves before and after
    // the uninstall.
    const auto entries = [&] {
        return desktopFilesMentioning(tree_.dir("home/.local/share"), program).size() +
               desktopFilesMentioning(tree_.dir("home/.config"), program).size();
    };
    ASSERT_EQ(entries(), 3u) << "the program, its uninstall, its Startup entry";

    FileRegistry registry(tree_.dir("") + "registry.ini");
    IdentityTranslator tr;
    // Built on the same two directories the wizard wrote to; with others the uninstaller would not
    // find the group.
    progman::XdgProgramGroups menu(progman::XdgDirectories{tree_.dir("home/.local/share"), tree_.dir("home/.config")});
    std::string launched;
    // The last callback only stores the path of the script and does not run it. That is why the
    // program file is still expected afterwards, while the icon and the manifest are gone.
    const UninstallResult result =
        uninstall(UninstallSetting{installDir(), "prvln32", installDir(), OwnFileRules{}, registry, tr,
                                   [](const std::string&) { return true; },
                                   [&](const std::string& script) { launched = script; }, &menu, ""});
    // googletest evaluates the streamed part only when the check fails, so front() is not called
    // on an empty list. Other checks in this file use the same form.
    EXPECT_TRUE(result.notRemoved.empty()) << result.notRemoved.front();
    EXPECT_EQ(entries(), 0u) << "no menu or Startup entry is left";
    // Besides the entries, the group's own directory and menu files must go, or an empty folder
    // would stay in the menu.
    for (const char* dir : {"home/.local/share", "home/.config"}) {
        QDirIterator groupFiles(QString::fromStdString(tree_.dir(dir)), {"*.directory", "*.menu"}, QDir::Files,
                                QDirIterator::Subdirectories);
        EXPECT_FALSE(groupFiles.hasNext()) << groupFiles.next().toStdString();
    }
    EXPECT_FALSE(tree_.exists("home/Parvolant 32/prvln32.png"));
    EXPECT_FALSE(tree_.exists("home/Parvolant 32/prvln32.manifest"));
    EXPECT_TRUE(tree_.exists("home/Parvolant 32/prvln32")) << "the script takes the program after it ended";
    EXPECT_TRUE(tree_.exists("home/Parvolant 32/notes.txt"));
    // The script lies beside the install folder and not in it, here directly in the home
    // directory.
    EXPECT_EQ(launched, tree_.dir("home") + kUninstallScriptName);
}

TEST_F(WizardTest, NoChoiceMakesNoItems) {
    writeSet(std::string(kShortcuts) + kAutostart, "prvln32\nprvln32\nprvln32\n");
    std::unique_ptr<TForm1> form = makeForm();
    ASSERT_TRUE(form);
    // Three clicks reach page 4. RadioButton6 declines the group there, and RadioButton2 declines
    // the Startup entry on page 5.
    for (int i = 0; i < 3; ++i) clickNext(*form);
    QTest::mouseClick(control<QRadioButton>(*form, "RadioButton6"), Qt::LeftButton);
    clickNext(*form);
    QTest::mouseClick(control<QRadioButton>(*form, "RadioButton2"), Qt::LeftButton);
    clickNext(*form);
    EXPECT_EQ(form->page(), 6);
    // Searches the whole home directory for the bare program name, so an entry written to an
    // unexpected place would be found as well.
    EXPECT_TRUE(desktopFilesMentioning(tree_.dir("home"), "prvln32").empty());
}

TEST_F(WizardTest, ItemThatCannotBeMadeEndsWithItsMessage) {
    // A path that leads through a plain file cannot be created, whatever rights the user has.
    // Taking away write permission would not stop a test run as root.
    tree_.write("not-a-directory", "x");
    ScopedEnv noData("XDG_DATA_HOME", tree_.path("not-a-directory") + "/share");
    ScopedEnv noConfig("XDG_CONFIG_HOME", tree_.path("not-a-directory") + "/config");
    ScopedEnv noHome("HOME", tree_.path("not-a-directory"));
    writeSet(kShortcuts, "prvln32\nprvln32\nprvln32\n");
    std::unique_ptr<TForm1> form = makeForm();
    ASSERT_TRUE(form);
    // HOME now lies at a plain file, so the suggested folder could not be made and the copy would
    // fail first. A usable folder lets the wizard get as far as the menu items.
    control<QLineEdit>(*form, "Edit1")->setText(QString::fromStdString(tree_.dir("inst")));
    for (int i = 0; i < 4; ++i) clickNext(*form);
    EXPECT_EQ(messages_.texts, std::vector<QString>{"L27"});
    EXPECT_TRUE(form->hasEnded());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(WizardTest, RunNowStartsTheInstalledProgramInItsDirectory) {
    // The script records its working directory and its first argument, so one file shows both that
    // the program started in the install folder and that the argument arrived.
    tree_.write("set/marker.sh", "#!/bin/sh\necho \"$(pwd) $1\" > started.txt\n");
    std::filesystem::permissions(tree_.path("set/marker.sh"), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    // The program starts in the installation directory, so the marker lands there.
    writeSet("", "bin/marker.sh --first-run\nmarker.sh\nbin/marker.sh\n");
    std::unique_ptr<TForm1> form = makeForm();
    ASSERT_TRUE(form);
    // Without shortcuts or autostart the pages are 2, 3 and 6, so three clicks reach the end.
    for (int i = 0; i < 3; ++i) clickNext(*form);
    ASSERT_EQ(form->page(), 6);
    EXPECT_TRUE(control<QRadioButton>(*form, "RadioButton3")->isVisible());
    // On the last page Button2 finishes the wizard. The choice to run the program is preselected,
    // so this click starts it.
    QTest::mouseClick(control<QPushButton>(*form, "Button2"), Qt::LeftButton);
    EXPECT_TRUE(form->hasEnded());

    const std::string marker = "home/Parvolant 32/started.txt";
    QElapsedTimer waited;
    // The program runs as a process of its own, so its output is polled for up to ten seconds
    // while the event loop goes on.
    waited.start();
    while (!tree_.exists(marker) && waited.elapsed() < 10000) QTest::qWait(20);
    // The shell creates the file before echo writes to it; the short pause keeps the test from
    // reading it while it is still empty.
    QTest::qWait(50);
    std::string expected = installDir();
    // pwd prints no slash at the end, while installDir() has one.
    expected.pop_back();
    EXPECT_EQ(tree_.read(marker), expected + " --first-run\n");
}

TEST_F(WizardTest, RunNowHiddenAndNotStartedWithoutAProgram) {
    tree_.write("set/marker.sh", "#!/bin/sh\ntouch started.txt\n");
    // The empty first line of files.stp means that there is no program to offer, so the two run
    // choices must be hidden.
    writeSet("", "\nmarker.sh\nmarker.sh\n");
    std::unique_ptr<TForm1> form = makeForm();
    ASSERT_TRUE(form);
    for (int i = 0; i < 3; ++i) clickNext(*form);
    ASSERT_EQ(form->page(), 6);
    EXPECT_FALSE(control<QRadioButton>(*form, "RadioButton3")->isVisible());
    EXPECT_FALSE(control<QRadioButton>(*form, "RadioButton4")->isVisible());
    QTest::mouseClick(control<QPushButton>(*form, "Button2"), Qt::LeftButton);
    EXPECT_TRUE(form->hasEnded());
    // A start would show only after a moment, so the test gives the script time to leave its file
    // before it checks that none is there.
    QTest::qWait(200);
    EXPECT_FALSE(tree_.exists("home/Parvolant 32/started.txt"));
}

TEST_F(WizardTest, DirectoryChooserPutsItsChoiceIntoEdit1) {
    writeSet("", "\n");
    // The call also creates the folder, which must exist for the chooser's tree to select it.
    const std::string chosen = tree_.dir("disk/Programs/Parvolant");
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        std::unique_ptr<TForm1> form = makeForm();
        ASSERT_TRUE(form);
        control<QLineEdit>(*form, "Edit1")->setText(QString::fromStdString(tree_.dir("disk/Programs")));
        clickNext(*form);
        QString caption, ok, cancel;
        // Set up before the click on Button3, because that click does not return until the chooser
        // is closed. The timer fires inside the chooser's own event loop and acts as the user
        // there.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* chooser = qobject_cast<TfrmChoose*>(modal);
            if (chooser == nullptr) {
                ADD_FAILURE() << "no directory chooser";
                // Some other dialog is open. It has to be closed, or the click that opened it
                // would never return and the test would hang.
                if (modal) modal->close();
                return;
            }
            caption = chooser->windowTitle();
            ok = chooser->findChild<QPushButton*>("cmdOk")->text();
            cancel = chooser->findChild<QPushButton*>("cmdCancel")->text();
            // The chooser gives the path without a slash at the end; tree_.dir() gives it with
            // one.
            EXPECT_EQ(chooser->chosenDirectory().toStdString() + "/", tree_.dir("disk/Programs"))
                << "starts at the directory of Edit1";
            auto* tree = chooser->findChild<QTreeView*>("lstDirectories");
            auto* model = qobject_cast<QFileSystemModel*>(tree->model());
            tree->setCurrentIndex(model->index(QString::fromStdString(chosen)));
            QTest::mouseClick(chooser->findChild<QPushButton*>(accept ? "cmdOk" : "cmdCancel"), Qt::LeftButton);
        });
        QTest::mouseClick(control<QPushButton>(*form, "Button3"), Qt::LeftButton);
        EXPECT_EQ(caption, "L6");
        EXPECT_EQ(ok, "L29");
        EXPECT_EQ(cancel, "L2");
        // Cancel leaves the old folder although another one was selected in the tree. After OK the
        // field shows the chosen path with its slash, as in chosen.
        EXPECT_EQ(control<QLineEdit>(*form, "Edit1")->text().toStdString(),
                  accept ? chosen : tree_.dir("disk/Programs"));
    }
}


// A folder not made yet (the usual install folder) opens the chooser at the
// directory above it and comes back unchanged on OK; "New folder" makes one
// in the selected directory and chooses it.
TEST_F(WizardTest, DirectoryChooserKeepsAFolderNotMadeYetAndMakesNewOnes) {
    writeSet("", "\n");
    const std::string programs = tree_.dir("disk/Programs");
    // Joined as text and not through tree_.dir(), which would create the folder and defeat the
    // test.
    const std::string planned = programs + "Parvolant 32/";
    struct Case {
        const char* name;
        const char* newFolder;  // null: OK at once
        std::string edit1;
    };
    const Case cases[] = {
        {"untouched", nullptr, planned},
        {"new folder", "Fresh", programs + "Fresh/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TForm1> form = makeForm();
        ASSERT_TRUE(form);
        control<QLineEdit>(*form, "Edit1")->setText(QString::fromStdString(planned));
        clickNext(*form);
        QString startedAt;
        QTimer::singleShot(0, [&] {
            auto* chooser = qobject_cast<TfrmChoose*>(QApplication::activeModalWidget());
            if (chooser == nullptr) {
                ADD_FAILURE() << "no directory chooser";
                return;
            }
            auto* tree = chooser->findChild<QTreeView*>("lstDirectories");
            // Read before anything is clicked: this is where the chooser opened, not what was
            // chosen later.
            startedAt = qobject_cast<QFileSystemModel*>(tree->model())->filePath(tree->currentIndex());
            if (c.newFolder) {
                // The click on cmdNewFolder opens a second dialog and waits for it, so its answer
                // is queued first, one level deeper than the outer timer.
                QTimer::singleShot(0, [&] {
                    auto* ask = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                    if (ask == nullptr || ask->objectName() != "dlgNewFolder") {
                        ADD_FAILURE() << "no question for the folder's name";
                        if (QApplication::activeModalWidget()) QApplication::activeModalWidget()->close();
                        return;
                    }
                    ask->setTextValue(QString::fromLatin1(c.newFolder));
                    ask->accept();
                });
                QTest::mouseClick(chooser->findChild<QPushButton*>("cmdNewFolder"), Qt::LeftButton);
            }
            QTest::mouseClick(chooser->findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
        });
        QTest::mouseClick(control<QPushButton>(*form, "Button3"), Qt::LeftButton);
        EXPECT_EQ(startedAt.toStdString() + "/", programs) << "the nearest directory that exists";
        // Untouched, the planned folder comes back whole, "Parvolant 32/" included, though the
        // tree could only show its parent. After a new folder was made, the field holds that one.
        EXPECT_EQ(control<QLineEdit>(*form, "Edit1")->text().toStdString(), c.edit1);
        if (c.newFolder) EXPECT_TRUE(tree_.exists(std::string("disk/Programs/") + c.newFolder));
    }
}

TEST(DirectoryChooser, NewFolderRefusesNamesThatAreNotOneFolder) {
    TempTree tree;
    TfrmChoose chooser;
    chooser.selectDirectory(QString::fromStdString(tree.dir("")));
    // An empty or blank name, the two dot names and a name with a slash in the middle do not name
    // one new folder.
    for (const char* name : {"", "  ", ".", "..", "a/b"}) EXPECT_FALSE(chooser.makeFolder(name)) << name;
    EXPECT_TRUE(chooser.makeFolder("ok"));
    EXPECT_FALSE(chooser.makeFolder("ok/")) << "a slash is never part of a name";
    EXPECT_TRUE(tree.exists("ok"));
}


// The words of a desktop entry's Exec value as a launcher reads them: the
// value's own escapes, then quoting with its backslash escapes, then "%%".
std::vector<std::string> execWords(const std::string& value) {
    // First pass, the escapes of the value itself. A backslash in a path is doubled by the quoting
    // and doubled again by the value, so four in the file become two here and one after the second
    // pass. Pairs other than the two known ones keep their backslash, because the second pass may
    // need it.
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            if (next == 's') unescaped += ' ';
            else if (next == '\\') unescaped += '\\';
            else unescaped += std::string{'\\', next};
        } else {
            unescaped += value[i];
        }
    }
    std::vector<std::string> words;
    std::string word;
    // inWord tells an empty quoted word from no word at all: "" in quotes yields an empty word,
    // while several spaces in a row yield nothing.
    bool quoted = false, inWord = false;
    for (std::size_t i = 0; i < unescaped.size(); ++i) {
        const char c = unescaped[i];
        // A backslash escapes only inside quotes; the character after it is taken as it is, so an
        // escaped quote does not end the word.
        if (quoted && c == '\\' && i + 1 < unescaped.size()) {
            word += unescaped[++i];
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && c == ' ') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else if (c == '%' && i + 1 < unescaped.size() && unescaped[i + 1] == '%') {
            // Two percent signs stand for one, in quotes or out: 100%% becomes 100%. A single one
            // is kept as an ordinary character.
            word += '%';
            ++i;
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no space after it and would otherwise be lost.
    if (inWord) words.push_back(word);
    return words;
}

std::string entryValue(const std::string& text, const std::string& key) {
    // The line break in front ties the key to the start of a line, so "Exec" does not match inside
    // "TryExec=". A key on the very first line is not found, which does no harm as an entry opens
    // with its group header.
    const std::size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return "";
    // Skips the line break, the key and the equals sign: with the match at 5 and the key "Exec"
    // the value starts at 5 + 4 + 2 = 11.
    const std::size_t start = at + key.size() + 2;
    return text.substr(start, text.find('\n', start) - start);
}

TEST_F(WizardTest, FolderNamesAreRefusedBeforeCopyingOrReachTheMenuIntact) {
    struct Case {
        const char* name;
        std::string typed;    // "@" stands for a temporary directory
        std::string refusal;  // part of the message; empty: installed
        std::string installed;
    } cases[] = {
        {"home folder", "~/Parvolant 32", "", "@home/Parvolant 32/"},
        {"commas, parentheses, brackets", "@a,b (c) [d]/", "", "@a,b (c) [d]/"},
        {"percent, dollar, quotes, backslash", "@100% $HOME `x` 'q' back\\slash/", "",
         "@100% $HOME `x` 'q' back\\slash/"},
        {"relative folder", "programs/p32/", "must be a full path", ""},
        {"double quote", "@odd \"name\"/", "cannot hold a double quote", ""},
        {"control character", "@tab\there/", "cannot hold a control character", ""},
        {"too long for a menu entry", "@" + std::string(90, 'x') + "/", "too long for the menu entries", ""},
    };
    writeSet(kShortcuts, "prvln32\nprvln32\nprvln32\nprvln32.png\nprvln32.png\n");
    const std::string root = tree_.dir("");
    // Hidden files are included because the menu entries lie below ".local".
    auto allFiles = [&] {
        std::vector<std::string> files;
        QDirIterator it(QString::fromStdString(root), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) files.push_back(it.next().toStdString());
        std::sort(files.begin(), files.end());
        return files;
    };
    auto expand = [&](std::string text) {
        // root ends with a slash, so "@home/x" becomes the tree's path followed by "home/x".
        if (!text.empty() && text.front() == '@') text = root + text.substr(1);
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.texts.clear();
        std::unique_ptr<TForm1> form = makeForm();
        ASSERT_TRUE(form);
        clickNext(*form);
        control<QLineEdit>(*form, "Edit1")->setText(QString::fromStdString(expand(c.typed)));
        // Taken on page 2, just before the click that would copy. After a refusal the list must be
        // the same, which also covers temporary files and menu entries.
        const std::vector<std::string> filesBefore = allFiles();
        clickNext(*form);
        if (!c.refusal.empty()) {
            ASSERT_EQ(messages_.texts.size(), 1u);
            EXPECT_TRUE(messages_.texts[0].contains(QString::fromStdString(c.refusal))) << messages_.texts[0].toStdString();
            EXPECT_EQ(form->page(), 2) << "the user stays on the directory page";
            EXPECT_EQ(allFiles(), filesBefore) << "nothing is copied";
            continue;
        }
        // The click above left page 2 and copied; these two leave page 3 and page 4, and the
        // second makes the menu item.
        clickNext(*form);
        clickNext(*form);
        EXPECT_EQ(form->page(), 6);
        EXPECT_TRUE(messages_.texts.empty()) << messages_.texts.front().toStdString();
        const std::string dir = expand(c.installed);
        // The field shows the folder really used: the tilde is replaced, and a missing slash is
        // added at the end.
        EXPECT_EQ(control<QLineEdit>(*form, "Edit1")->text().toStdString(), dir);
        const std::string program = dir + "prvln32";
        ASSERT_TRUE(std::filesystem::exists(program));
        EXPECT_NE(std::filesystem::status(program).permissions() & std::filesystem::perms::owner_exec,
                  std::filesystem::perms::none) << "a program copied from a 0644 source runs";
        QDirIterator it(QString::fromStdString(tree_.dir("home/.local/share/applications")), {"*.desktop"});
        ASSERT_TRUE(it.hasNext()) << "no menu item";
        const std::string entry = TempTree::readAbsolute(it.next().toStdString());
        // Decodes the command the way a launcher would, so the check is that the odd characters
        // arrive intact, not which escapes were written.
        EXPECT_EQ(execWords(entryValue(entry, "Exec")), (std::vector<std::string>{program, "/logall"})) << entry;
        // The icon path is not a command and has no quoting, so only the value's own doubled
        // backslashes have to be undone.
        std::string icon = entryValue(entry, "Icon");
        for (std::size_t at; (at = icon.find("\\\\")) != std::string::npos;) icon.replace(at, 2, "\\");
        EXPECT_EQ(icon, dir + "prvln32.png") << entry;
    }
}

TEST_F(WizardTest, GroupNamesWithCommasAreMadeAndQuotesRefused) {
    writeSet(kShortcuts, "prvln32\nprvln32\nprvln32\n");
    for (const std::string group : {"Mail, news (32)", "The \"best\" mail"}) {
        SCOPED_TRACE(group);
        messages_.texts.clear();
        std::unique_ptr<TForm1> form = makeForm();
        ASSERT_TRUE(form);
        // Three clicks reach page 4, where Edit2 holds the group's name.
        for (int i = 0; i < 3; ++i) clickNext(*form);
        control<QLineEdit>(*form, "Edit2")->setText(QString::fromStdString(group));
        clickNext(*form);
        std::vector<std::string> directories;
        QDirIterator it(QString::fromStdString(tree_.dir("home/.local/share")), {"*.directory"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const std::string text = TempTree::readAbsolute(it.next().toStdString());
            // With the line break on both sides the whole name has to match; a name cut at the
            // comma would not be counted.
            if (text.find("\nName=" + group + "\n") != std::string::npos) directories.push_back(text);
        }
        if (group.find('"') != std::string::npos) {
            ASSERT_EQ(messages_.texts.size(), 1u);
            EXPECT_TRUE(messages_.texts[0].contains("cannot hold a double quote"));
            // As with a refused folder, the user stays on the page and can correct the name.
            EXPECT_EQ(form->page(), 4);
            EXPECT_TRUE(directories.empty());
        } else {
            EXPECT_TRUE(messages_.texts.empty());
            EXPECT_EQ(form->page(), 6);
            EXPECT_EQ(directories.size(), 1u) << "the group's menu directory carries the whole name";
        }
    }
}

TEST_F(WizardTest, MessageBoxesCarryTheWizardsCaption) {
    writeSet("", "\n");
    std::unique_ptr<TForm1> form = makeForm();
    ASSERT_TRUE(form);
    QString title;
    // Queued before show(), which waits until the box is closed; the timer reads the title and
    // then closes it.
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            title = box->windowTitle();
            box->close();
        }
    });
    MessageBoxMessages boxes;
    boxes.show(form.get(), "text");
    EXPECT_EQ(title, "L0");
    // Without a parent window there is no caption to take, so a fixed title is used.
    EXPECT_EQ(messageTitle(nullptr), "Setup");
}

// The set the install-set target assembles, when it has been built: the real
// scripts, and the real program shipped compressed.
TEST_F(WizardTest, InstallSetInstallsTheMailChecker) {
    const std::string set = PRV_BINARY_DIR "/install-set/";
    if (!std::filesystem::exists(set + "files.stp")) {
        // The test command builds the set; only a developer's partial build may lack it.
        if (std::getenv("CI") != nullptr) FAIL() << "the install-set target is not built";
        GTEST_SKIP() << "the install-set target is not built";
    }
    // files.stp begins with the run command, so the first word of the whole text is the program's
    // name. value(0) gives an empty string when there is no word, which the next check catches.
    const std::string program = QProcess::splitCommand(QString::fromStdString(tree_.readAbsolute(set + "files.stp")))
                                    .value(0).toStdString();
    ASSERT_FALSE(program.empty());

    // Calls create directly because makeForm would take the small set in the temporary tree.
    std::unique_ptr<TForm1> form = TForm1::create(set, messages_);
    ASSERT_TRUE(form);
    form->show();
    QElapsedTimer copying;
    copying.start();
    for (int i = 0; i < 5; ++i) clickNext(*form);
    std::printf("[ figures  ] install set copied and items made in %lld ms\n",
                static_cast<long long>(copying.elapsed()));
    EXPECT_EQ(form->page(), 6);
    EXPECT_TRUE(messages_.texts.empty()) << messages_.texts.front().toStdString();

    const std::string installed = installDir() + program;
    // Compares inside EXPECT_TRUE, so that a failure does not print two whole programs.
    EXPECT_TRUE(tree_.readAbsolute(installed) == tree_.readAbsolute(PRV_BINARY_DIR "/bin/" + program))
        << "the program expands byte for byte";
    EXPECT_TRUE(tree_.readAbsolute(installDir() + "prvln32.svg") ==
                tree_.readAbsolute(PRV_SOURCE_DIR "/installer/install-set/prvln32.svg"));
    EXPECT_EQ(desktopFilesMentioning(tree_.dir("home/.local/share/applications"), installed).size(), 2u)
        << "the program, and its uninstall";
    EXPECT_EQ(desktopFilesMentioning(tree_.dir("home/.config/autostart"), installed).size(), 1u);
    // Only the program with this name is started here, with an argument that lets it end by
    // itself.
    if (program == "prvln32-check") {
        QProcess run;
        run.setWorkingDirectory(QString::fromStdString(installDir()));
        run.start(QString::fromStdString(installed), {"--help"});
        ASSERT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitCode(), 0) << "the installed program runs from its new directory";
    }
}

}  // namespace
}  // namespace prv::installer

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform when it is built; this lets the
    // tests run without a display. The widgets in turn need the application object, which is why
    // the file has a main of its own.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
