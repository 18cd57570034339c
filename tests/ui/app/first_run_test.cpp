// A first run of the desktop program with no settings: the properties
// dialog comes first, a mailbox is added and typed in through its widgets,
// OK saves, and the next start checks that mailbox on a real Dovecot.
#include <QApplication>
#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

#include "config/properties/properties_factory.h"
#include "core/settings/settings_store.h"
#include "platform/language/language_library.h"
#include "platform/registry/file_registry.h"
#include "tests/support/servers/dovecot_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"
#include "ui/dialogs/tfrm_about.h"
#include "ui/main_window/desktop_program.h"
#include "ui/main_window/tfrm_head.h"

namespace prv {
namespace {

// The first run's questions answered No (news), its messages noted.
class AnsweringPrompts final : public PropertiesPrompts {
public:
    // The run is expected to pass without a message, so one that appears fails the test with its
    // text.
    void inform(const std::string& text) override { ADD_FAILURE() << "unexpected message: " << text; }
    bool askYesNo(const std::string&, const std::string&) override { return false; }
    std::optional<std::string> chooseFile(BrowseFilter, const std::string&) override { return std::nullopt; }
    void showHelp(int) override {}
};

using test::waitUntil;

// The name is the one in Qt's meta-object, so it needs its namespace, as in prv::TfrmAbout. Hidden
// windows are passed over; that way a null result also tells the test that a dialog has closed.
QWidget* visibleWindow(const char* className) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->inherits(className)) return w;
    }
    return nullptr;
}

// Finds the field by its object name and sends one key event per character, as a keyboard would,
// adding to what the field already holds. A failed ASSERT leaves only this function; the caller
// goes on with its next step.
void type(QWidget& window, const char* name, const QString& text) {
    auto* field = window.findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_NE(field, nullptr) << name;
    field->setFocus();
    QTest::keyClicks(field, text);
}

// The order of the members matters: settingsDir and registry are built from dir, and library from
// programDir. Destruction runs the other way, so dir goes last.
struct ProgramFiles {
    test::TempDir dir{"prv-first-run"};
    std::string programDir = std::string(PRV_BINARY_DIR) + "/bin/";
    std::string settingsDir = dir.path().string() + "/settings/";
    LanguageLibrary library{programDir};
    FileRegistry registry{dir.file("registry.ini")};
    SystemClock clock;
};

// The program gets references to s, model and store. The test declares them ahead of each program,
// so they outlive it. The factory makes new AnsweringPrompts whenever it is called.
std::unique_ptr<DesktopProgram> makeProgram(ProgramFiles& s, SettingsModel& model, SettingsStore& store) {
    return std::make_unique<DesktopProgram>(DesktopContext{
        s.programDir, s.programDir + "prvln32", s.dir.path().string() + "/", model, store, s.library, s.registry,
        s.clock, ProgramOptions{}, false,
        propertiesDialogFactory([] { return std::make_unique<AnsweringPrompts>(); }), nullptr,
        [] { return true; }});
}

TEST(FirstRun, MailboxTypedIntoTheDialogIsCheckedAtTheNextStart) {
    test::DovecotServer dovecot;
    dovecot.addUser("firstrun", "pw");
    dovecot.deliver("firstrun", "From: Ann <ann@example.com>\r\nSubject: Welcome\r\n\r\nHi\r\n");
    ProgramFiles s;
    std::filesystem::create_directories(s.settingsDir);

    SettingsModel model;
    SettingsStore store(s.settingsDir, s.library);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // Nothing has been saved in the directory yet, so the load has to report a first run; that is
    // what brings up the properties dialog later.
    ASSERT_EQ(store.load(model, SettingsEnvironment{&s.registry, "", s.library, s.clock,
                                                    {screen.width(), screen.height()}})
                  .source,
              SettingsSource::FirstRun);

    // What a user does once the dialog is up: the about box
    // goes, a mailbox is added and typed in, OK.
    bool typed = false;
    bool aboutHadIcon = false;
    // The user's steps hang on a timer because the dialog appears while the program runs its
    // events. A tick every 50 ms looks at what is on the screen and does the next step, in
    // whichever event loop is running then.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        // The about box is modal and has to go first. The tick ends after closing it, and a later
        // one finds the dialog free.
        if (QWidget* about = QApplication::activeModalWidget(); about && about->inherits("prv::TfrmAbout")) {
            aboutHadIcon = !about->windowIcon().isNull();
            about->close();
            return;
        }
        QWidget* dialog = visibleWindow("prv::TfrmSettings");
        if (dialog == nullptr || typed || QApplication::activeModalWidget()) return;
        // Set before the typing, so that a tick coming during it, or while the dialog closes, does
        // not add a second mailbox.
        typed = true;
        // The program's picture before the tray has one, and the middle of
        // the screen at the dialog's own size.
        EXPECT_FALSE(dialog->windowIcon().isNull());
        const QRect area = dialog->screen()->availableGeometry();
        // Integer halves of widths can differ by a pixel, so up to 2 pixels off the middle still
        // pass.
        EXPECT_LE(std::abs(dialog->frameGeometry().center().x() - area.center().x()), 2)
            << "left " << dialog->frameGeometry().left() << " of " << area.width();
        EXPECT_TRUE(area.contains(dialog->frameGeometry()));
        // Add comes first: the fields typed into afterwards belong to the mailbox it creates.
        dialog->findChild<QPushButton*>(QStringLiteral("cmdAdd"))->click();
        type(*dialog, "edsName", QStringLiteral("Dovecot"));
        type(*dialog, "edsUser", QStringLiteral("firstrun"));
        type(*dialog, "edsPass", QStringLiteral("pw"));
        type(*dialog, "edsServer", QStringLiteral("127.0.0.1:%1").arg(dovecot.pop3Port()));
        // This test server speaks in the clear; a new mailbox would want TLS.
        auto* security = dialog->findChild<QComboBox*>(QStringLiteral("cmbSecurity"));
        // The entry is looked up by its exact English text. findText returns -1 for a text that is
        // not there, and the box would then have no choice at all.
        security->setCurrentIndex(security->findText(QStringLiteral("None (password in the clear)")));
        type(*dialog, "edsEmail", QStringLiteral("me@example.com"));
        dialog->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
    });
    user.start(50);
    {
        auto program = makeProgram(s, model, store);
        program->start();
        // Both halves are needed: before the dialog opens there is no visible one either, and
        // typed alone is true before OK has been clicked.
        ASSERT_TRUE(waitUntil([&] { return typed && visibleWindow("prv::TfrmSettings") == nullptr; }))
            << "the properties dialog did not open and close on the first run";
        // Stopped here so that the simulated user does not act on the second program.
        user.stop();
        EXPECT_FALSE(model.firstRun);
        EXPECT_TRUE(aboutHadIcon);
    }
    ASSERT_TRUE(std::filesystem::exists(s.settingsDir + "prvln32.cfg"));

    // The next start reads what OK saved and checks it.
    SettingsModel next;
    // A new model and a new store, so that what is checked below can only have come from the
    // files.
    SettingsStore nextStore(s.settingsDir, s.library);
    ASSERT_EQ(nextStore.load(next, SettingsEnvironment{&s.registry, "", s.library, s.clock, {}}).source,
              SettingsSource::SettingsFile);
    ASSERT_EQ(next.mailboxes.size(), 1u);
    EXPECT_EQ(next.mailboxes[0].sName.str(), "Dovecot");
    EXPECT_EQ(next.mailboxes[0].sUser.str(), "firstrun");
    auto program = makeProgram(s, next, nextStore);
    program->start();
    program->window().cycle().checkNow();
    const HeaderLines& lines = program->window().lines();
    // running() alone would also be false before the check has begun; a server tried shows that it
    // did begin, and only then does not running mean finished.
    ASSERT_TRUE(waitUntil([&] { return program->window().cycle().tally().serversTried > 0 &&
                                       !program->window().cycle().running(); }));
    ASSERT_GT(lines.size(), 0);
    // The name typed into the dialog and the one message delivered at the top meet in this line.
    EXPECT_EQ(lines.text(0), "Dovecot  ( 1 message )");
}

}  // namespace
}  // namespace prv
