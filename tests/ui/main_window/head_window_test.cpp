// The main window and its tray icon without a check: start-up state, the
// menu, the buttons, geometry, hiding and showing, and the Close command.
#include <QCloseEvent>
#include <QSpontaneKeyEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <filesystem>

#include "tests/support/scoped_environment.h"
#include "tests/ui/main_window/desktop_fixture.h"

namespace prv::test {
namespace {

using HeadWindowTest = DesktopTest;

// The expected values are those of a program that has run no check. The picture and tip are the
// "not checked yet" ones, and acknowledged() is already true, so no mail is waiting to be noticed.
TEST_F(HeadWindowTest, StartUpShowsTheNoMailPictureAndTheFirstTip) {
    startProgram();
    EXPECT_TRUE(tray().enabled());
    EXPECT_EQ(iconName(), "nomail.ico");
    EXPECT_EQ(tray().tip(), QStringLiteral("Your mailbox hasn't been checked yet"));
    EXPECT_EQ(head().windowTitle(), QStringLiteral("Parvolant 32"));
    EXPECT_FALSE(head().windowIcon().isNull()) << "the window shows the tray's picture";
    EXPECT_FALSE(QApplication::windowIcon().isNull()) << "and so do the program's other windows";
    EXPECT_TRUE(cycle().acknowledged());
    EXPECT_FALSE(item("SuspendParvolant1").isChecked());
    EXPECT_EQ(cycle().checkingFrames(), 3) << "frame 0 is probed, never counted as a frame";
    EXPECT_EQ(cycle().mailFrames(), 2);
}

TEST_F(HeadWindowTest, WindowAtStartUpFollowsHiddenStateAndStartMinimised) {
    struct Case {
        bool headersHidden;
        bool startMin;
        bool visible;
    };
    // Each case gets a program of its own. The old one is destroyed before the model changes, and
    // the settings are in place before startProgram(), because start-up is where they take effect.
    for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "hidden " << c.headersHidden << " startMin " << c.startMin);
        program.reset();
        model.settings.bHeadersHidden = c.headersHidden;
        model.settings.bStartMin = c.startMin;
        startProgram();
        EXPECT_EQ(head().isVisible(), c.visible);
        // bHeadersHidden has to agree with what is on the screen after start-up, whatever it held
        // before. In the third case it goes in as 0, bStartMin keeps the window away, and it must
        // come out nonzero.
        EXPECT_EQ(model.settings.bHeadersHidden != 0, !c.visible);
    }
}

// Items are found by object name elsewhere in these tests, so a renamed action breaks more than
// this table. Order, captions and separators are compared row by row, and a null caption stands
// for a separator, whose name is still checked.
TEST_F(HeadWindowTest, TrayMenuItemsInOrderWithCaptionsAndDefault) {
    startProgram();
    struct Item {
        const char* name;
        const char* caption;  // null: separator
    };
    const std::vector<Item> expected = {
        {"Parvolantboxes", "Check mailboxes"},   {"ShowHeaders", "Show headers"},
        {"Startemailprog", "Start default email program"}, {"N2", nullptr},
        {"Sendmailtoauthor", "Send mail to author"}, {"AboutParvolant1", "About Parvolant"},
        {"N1", nullptr},                         {"Help1", "Help"},
        {"Sy1", "Suspend pager use"},            {"SuspendParvolant1", "Suspend Parvolant"},
        {"CloseParvolant", "Close"},             {"Properties", "Properties"}};
    QMenu& menu = *head().trayMenu().menu;
    EXPECT_EQ(menu.objectName(), QStringLiteral("PopupMenu1"));
    const QList<QAction*> actions = menu.actions();
    // An assertion rather than an expectation: the loop below indexes both lists with the same i,
    // and would read past the end of the shorter one if the sizes differed.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const QAction& a = *actions[static_cast<qsizetype>(i)];
        EXPECT_EQ(a.objectName().toStdString(), expected[i].name);
        if (expected[i].caption) {
            EXPECT_FALSE(a.isSeparator()) << expected[i].name;
            EXPECT_EQ(a.text().toStdString(), expected[i].caption);
        } else {
            EXPECT_TRUE(a.isSeparator()) << expected[i].name;
        }
    }
    // Compared by address, so the default must be the very action that item() finds, not another
    // one with the same caption.
    EXPECT_EQ(menu.defaultAction(), &item("CloseParvolant"));
    EXPECT_EQ(tray().trayIcon().contextMenu(), &menu) << "every kind of tray shows this menu";
    EXPECT_FALSE(item("Sy1").isVisible()) << "bUsePager is off";
    EXPECT_TRUE(item("SuspendParvolant1").isCheckable());
}

// Shows the other side of the hidden Sy1 item: with bUsePager set before the start it is visible.
// Each trigger flips bPagerPaused in the model, 0 to 1 and back to 0, and the check mark has to
// follow the model both times.
TEST_F(HeadWindowTest, PagerItemIsShownWithThePagerAndTogglesItsPause) {
    model.settings.bUsePager = 1;
    model.settings.bPagerPaused = 0;
    startProgram();
    QAction& pager = item("Sy1");
    EXPECT_TRUE(pager.isVisible());
    EXPECT_FALSE(pager.isChecked());
    pager.trigger();
    EXPECT_EQ(model.settings.bPagerPaused, 1);
    EXPECT_TRUE(pager.isChecked());
    pager.trigger();
    EXPECT_EQ(model.settings.bPagerPaused, 0);
    EXPECT_FALSE(pager.isChecked());
}

TEST_F(HeadWindowTest, ButtonsAndTheCentredPanelFollowingTheWidth) {
    startProgram();
    EXPECT_EQ(control<QPushButton>("cmdClose").text(), QStringLiteral("&Close"));
    EXPECT_EQ(control<QPushButton>("cmdParvolant").text(), QStringLiteral("Check &Mailboxes"));
    EXPECT_EQ(control<QPushButton>("cmdStart").text(), QStringLiteral("&Start default E-mail program"));
    EXPECT_TRUE(control<QPushButton>("cmdClose").isDefault());
    QWidget& panel = control<QWidget>("Panel1");
    EXPECT_EQ(panel.width(), 353);
    item("ShowHeaders").trigger();  // the user resizes a shown window
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&head()));

    // Every caption is readable, the buttons in a row inside the panel.
    auto captionsFit = [&] {
        // Holds the right edge of the button before, so each button must begin at or after the end
        // of its neighbour. After the last one it is the end of the row, which may not pass the
        // panel's width of 353.
        int left = 0;
        for (const char* name : {"cmdClose", "cmdParvolant", "cmdStart"}) {
            auto& button = control<QPushButton>(name);
            QString caption = button.text();
            // The ampersand marks the shortcut key and is not drawn as a character, so "&Close" is
            // measured as "Close".
            caption.remove(QLatin1Char('&'));
            EXPECT_GE(button.width(), button.fontMetrics().horizontalAdvance(caption)) << name;
            EXPECT_GE(button.x(), left) << name;
            left = button.x() + button.width();
        }
        EXPECT_LE(left, 353);
    };
    captionsFit();
    head().showUpdateCaptions();
    QTest::qWait(0);  // the panel lays out again on the next turn
    captionsFit();

    struct Case {
        int asked;
        int width;
    };
    // The narrowest window is 379: the panel's 353 plus a margin of 13 on either side. Asking for
    // 300 or 378 therefore gives 379, and from there on the asked width is kept.
    for (const Case c : {Case{300, 379}, Case{378, 379}, Case{379, 379}, Case{600, 600}, Case{601, 601}}) {
        SCOPED_TRACE(c.asked);
        head().resize(c.asked, 300);
        EXPECT_EQ(head().width(), c.width);
        // Integer division rounds the left margin down: a width of 379 gives 26 / 2 = 13, 600
        // gives 247 / 2 = 123 and 601 gives 248 / 2 = 124.
        EXPECT_EQ(panel.x(), (c.width - 353) / 2);
        auto& list = control<QWidget>("lstHeaders");
        EXPECT_EQ(list.x(), 13);
        // The list keeps 13 pixels free on both sides and takes up the rest, so at the smallest
        // width it is 379 - 26 = 353 wide, just as wide as the panel.
        EXPECT_EQ(list.width(), c.width - 26);
    }
}

// The stored corner passes through two steps, and the expected value is computed the same way. An
// unusable coordinate is replaced by the centred one, each axis for itself, and the result is then
// moved so that the whole frame lies on the available screen area.
TEST_F(HeadWindowTest, GeometryAtCreation) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        bool sizable;
        int left, top;
        int wantLeft, wantTop;  // -1000: centred
    };
    // The limit for the left edge is minus the window's width of 500. At -501 the window would lie
    // wholly off the screen and is centred, while -500 is still taken as a position and only
    // pushed back to the edge. For the top, -1 is already enough to centre.
    const Case cases[] = {
        {"stored", true, 20, 30, 20, 30},
        {"negative top centres vertically", true, 20, -1, 20, -1000},
        {"left beyond minus the width centres", true, -501, 30, -1000, 30},
        {"left within minus the width is brought onto the screen", true, -500, 30, 0, 30},
        {"beyond the bottom right is brought onto the screen", true, 5000, 5000, 5000, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program.reset();
        model.settings.bWinSizable = c.sizable;
        model.settings.iHeadLeft = c.left;
        model.settings.iHeadTop = c.top;
        startProgram();
        EXPECT_EQ(head().size(), QSize(500, 320));
        // -1000 is only a mark in the wanted columns and is never stored in the settings. On a
        // screen 1920 wide that starts at 0, the centred left edge is (1920 - 500) / 2 = 710.
        int left = c.wantLeft == -1000 ? screen.left() + (screen.width() - 500) / 2 : c.wantLeft;
        int top = c.wantTop == -1000 ? screen.top() + (screen.height() - 320) / 2 : c.wantTop;
        // The frame stays inside the available area.
        const QSize frame = head().frameGeometry().size();
        // QRect::right() is the last pixel inside, hence the + 1: on a screen from 0 to 1919, a
        // frame 500 wide can start at 1420 at most. std::clamp needs its lower bound not to exceed
        // the upper one, so the test needs a screen at least as large as the frame.
        left = std::clamp(left, screen.left(), screen.right() + 1 - frame.width());
        top = std::clamp(top, screen.top(), screen.bottom() + 1 - frame.height());
        // pos() is the corner of the frame, not of the client area, which is why the limits above
        // use the frame's size and not size().
        EXPECT_EQ(head().pos(), QPoint(left, top));
    }
}

// Follows one window through both kinds of border. While fixed, it ignores the stored 700 x 500
// but must not lose it, since setSizable(true) brings that size back. Equal minimum and maximum
// sizes are what make the window fixed.
TEST_F(HeadWindowTest, FixedBorderIgnoresTheStoredSize) {
    model.settings.bWinSizable = 0;
    model.settings.iHeadWidth = 700;
    model.settings.iHeadHeight = 500;
    startProgram();
    EXPECT_NE(head().size(), QSize(700, 500));
    EXPECT_EQ(head().minimumSize(), head().maximumSize()) << "not sizable";
    EXPECT_FALSE(head().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(head().windowFlags() & Qt::WindowCloseButtonHint) << "closing hides the window";
    head().setSizable(true);
    EXPECT_NE(head().minimumSize(), head().maximumSize());
    EXPECT_EQ(head().size(), QSize(700, 500)) << "sizable, the stored size comes back";
    EXPECT_TRUE(head().windowFlags() & Qt::WindowMaximizeButtonHint);
    item("ShowHeaders").trigger();
    head().showMaximized();
    // The window system carries out a change of state later, so the test waits for it before going
    // on. The window is then restored, and the switch to the fixed border happens on a normal,
    // visible window.
    EXPECT_TRUE(waitUntil([this] { return head().isMaximized(); }, 5000));
    head().showNormal();
    head().setSizable(false);
    // Qt hides a widget when its window flags are set anew, so a change of borders on a visible
    // window has to end with the window shown again.
    EXPECT_TRUE(head().isVisible()) << "new borders keep the window on the screen";
    EXPECT_FALSE(head().windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(HeadWindowTest, TrayClickShowsTheWindowAndCloseButtonHidesAndSaves) {
    startProgram();
    trayEvent(QSystemTrayIcon::Trigger);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&head()));
    EXPECT_EQ(model.settings.bHeadersHidden, 0);

    head().move(40, 50);
    head().resize(450, 260);
    const std::string file = store.filePath(kSettingsFileName);
    // With the old file gone, finding it after the click proves that this hide wrote it, and not
    // some earlier save.
    std::filesystem::remove(file);
    control<QPushButton>("cmdClose").click();
    EXPECT_FALSE(head().isVisible());
    EXPECT_EQ(model.settings.bHeadersHidden, 1);
    EXPECT_EQ(model.settings.iHeadWidth, 450);
    EXPECT_EQ(model.settings.iHeadHeight, 260);
    // The position is compared with what the window reports and not with 40, 50, because a window
    // manager may put the window somewhere else than asked. The size is expected exactly as set.
    EXPECT_EQ(model.settings.iHeadLeft, head().pos().x());
    EXPECT_EQ(model.settings.iHeadTop, head().pos().y());
    EXPECT_TRUE(std::filesystem::exists(file)) << "hiding saves the settings";

    SettingsModel reloaded;
    IdentityTranslator tr;
    // A second store on the same directory reads the values back into a fresh model, so they must
    // have reached the disk and not just the program's own model.
    SettingsStore again(dir(settingsDir), tr);
    again.load(reloaded, SettingsEnvironment{nullptr, "", tr, clock, {}});
    EXPECT_EQ(reloaded.settings.iHeadWidth, 450);
    EXPECT_EQ(reloaded.settings.bHeadersHidden, 1);
}

TEST_F(HeadWindowTest, FailedSaveIsShownInOneMessage) {
    startProgram();
    // The settings directory is a file now: nothing can be written there.
    std::filesystem::remove_all(settingsDir.path());
    // A plain file now has the directory's name, so creating anything below that path fails, even
    // for a user whom permissions would not stop.
    std::FILE* f = std::fopen(settingsDir.path().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    QString shownText;
    // The answer is registered before the click because the message box appears while the click is
    // still being handled. allAnswered() is read right afterwards without any waiting.
    modals.expect([&](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        box->accept();
    });
    control<QPushButton>("cmdClose").click();
    EXPECT_TRUE(modals.allAnswered());
    EXPECT_FALSE(shownText.isEmpty());
    // A failed save does not keep the window open: it is hidden just as after a successful one.
    EXPECT_FALSE(head().isVisible());
}

TEST_F(HeadWindowTest, EscapeAndEnterCloseTheWindow) {
    startProgram();
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(key);
        item("ShowHeaders").trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&head()));
        // The key goes to the list and not to the window itself, so the list must not swallow
        // Escape or Return. The window is shown again on each pass because the key before has
        // hidden it.
        QTest::keyClick(&control<QWidget>("lstHeaders"), key);
        EXPECT_FALSE(head().isVisible());
        EXPECT_EQ(model.settings.bHeadersHidden, 1);
    }
}

TEST_F(HeadWindowTest, NoSaveOfTheWindowStateWhileFirstRun) {
    startProgram();
    // Set only after the start, so that start-up takes its normal course. A program started with
    // firstRun set opens the properties first and holds back the tray icon.
    model.firstRun = true;
    std::filesystem::remove(store.filePath(kSettingsFileName));
    // Hiding and showing both change the window state, and neither may create the settings file
    // while firstRun is set.
    head().hideHeadersWin();
    head().showHeadersWin();
    EXPECT_FALSE(std::filesystem::exists(store.filePath(kSettingsFileName)));
    model.firstRun = false;  // activation would end the program
}

TEST_F(HeadWindowTest, WindowActivatedWhileHiddenHidesAgain) {
    startProgram();
    // A bare show() goes round the program's own way of showing the window, so the model still
    // says hidden. The window has to notice this and hide itself again without changing
    // bHeadersHidden.
    head().show();  // as the system may show it at start-up
    ASSERT_TRUE(waitUntil([this] { return !head().isVisible(); }));
    EXPECT_EQ(model.settings.bHeadersHidden, 1);
    // The event loop runs during the wait above, so a tick may already have cleared the flag. The
    // pace of the tick can only be checked while the hide is still pending.
    if (head().hideOnNextTick()) {
        // The next tick must be due within one ordinary tick period. With a longer idle wait still
        // armed, the window would stay on the screen until that ran out.
        EXPECT_LE(head().tickPacer().armedMilliseconds(), TickPacer::kTickMilliseconds)
            << "the deferred hide wakes the idle tick";
    }
    EXPECT_TRUE(waitUntil([this] { return !head().hideOnNextTick(); })) << "the tick clears the flag";
    EXPECT_FALSE(head().isVisible());
}

TEST_F(HeadWindowTest, MinimiseAndRestoreTrackTheHiddenState) {
    startProgram();
    item("ShowHeaders").trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&head()));
    // Minimising counts as hiding: the flag is set and the window then disappears altogether. A
    // click on the tray has to undo both, since showing a window that is still minimised would
    // leave nothing to see.
    head().showMinimized();
    ASSERT_TRUE(waitUntil([this] { return head().isMinimized(); }));
    EXPECT_EQ(model.settings.bHeadersHidden, 1);
    EXPECT_TRUE(waitUntil([this] { return !head().isVisible(); })) << "no task-bar entry while minimised";

    trayEvent(QSystemTrayIcon::Trigger);
    ASSERT_TRUE(waitUntil([this] { return head().isVisible() && !head().isMinimized(); }));
    EXPECT_EQ(model.settings.bHeadersHidden, 0);
}

TEST_F(HeadWindowTest, RightClickPopsUpTheMenuAndDoubleClickStartsTheMailProgramHidden) {
    model.settings.bCloseWindow = 1;
    // 0 makes the double click start the mail program; the suspended-program test uses 1, which
    // makes it check for mail.
    model.settings.iDoubleClickAction = 0;
    model.settings.sEmailProg = "/bin/true";  // not the desktop's mail program
    startProgram();
    trayEvent(QSystemTrayIcon::Context);
    QMenu& menu = *head().trayMenu().menu;
    EXPECT_TRUE(menu.isVisible());
    menu.hide();

    // The system delivers a click before the double click.
    trayEvent(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(head().isVisible());
    trayEvent(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(head().isVisible()) << "bCloseWindow hides the window before the program starts";
    EXPECT_FALSE(cycle().running());
}

TEST_F(HeadWindowTest, WithoutAMailProgramTheDesktopsStartsOrTheSettingIsNamed) {
    model.settings.iDoubleClickAction = 0;
    model.settings.sEmailProg = "";
    startProgram();
    TempDir bin{"prv-head-bin"};
    const std::string marker = bin.file("started");
    {
        std::FILE* f = std::fopen(bin.file("xdg-email").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "#!/bin/sh\necho \"composer $*\" > '%s'\n", marker.c_str());
        std::fclose(f);
        std::filesystem::permissions(bin.file("xdg-email"), std::filesystem::perms::owner_all);
    }
    {
        // The script's directory comes first in PATH and so wins over an installed xdg-email. The
        // inner block ends the changed PATH before the cases without an opener begin.
        ScopedEnvironment path("PATH", bin.path().string() + ":/usr/bin:/bin");
        control<QPushButton>("cmdStart").click();
        ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(marker); }));
        // Removed so that the marker can only come back through the double click.
        std::filesystem::remove(marker);
        trayEvent(QSystemTrayIcon::DoubleClick);
        EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(marker); })) << "the double click too";
    }
    // Without the desktop's opener, and with the real one on a desktop that
    // has no mail program: what to install or set is named.
    TempDir empty{"prv-head-nopath"};
    const std::string nowhere = empty.path().string();
    for (const std::string& path : {nowhere, std::string("/usr/bin:/bin")}) {
        SCOPED_TRACE(path);
        // Hides every place where the desktop could name a mail program: home, the XDG
        // directories, the running desktop, the displays and the browser. The array lives for one
        // pass, so the second path starts from the restored environment.
        ScopedEnvironment env[] = {{"PATH", path}, {"HOME", nowhere}, {"XDG_DATA_HOME", nowhere},
                                   {"XDG_DATA_DIRS", nowhere}, {"XDG_CONFIG_HOME", nowhere},
                                   {"XDG_CONFIG_DIRS", nowhere}, {"XDG_CURRENT_DESKTOP", std::nullopt},
                                   {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt},
                                   {"BROWSER", "prv-no-such-browser"}};
        QString shownText;
        modals.expect([&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            ASSERT_NE(box, nullptr);
            shownText = box->text();
            box->accept();
        });
        item("Startemailprog").trigger();
        // Waited for, because an opener that does start can only report its failure after it has
        // run.
        EXPECT_TRUE(waitUntil([&] { return modals.allAnswered(); })) << "nothing said";
        EXPECT_TRUE(shownText.contains("\"Default E-mail program\"")) << shownText.toStdString();
        EXPECT_TRUE(shownText.contains("Install one")) << shownText.toStdString();
    }
}

// Buttons, menu items and ticks respect the suspension, while the double click with action 1
// forces a check through it. That check may not touch the suspended tip or picture, which stay
// until the item is triggered again.
TEST_F(HeadWindowTest, SuspendedProgramChecksOnlyWhenForced) {
    model.settings.iDoubleClickAction = 1;
    startProgram();
    item("SuspendParvolant1").trigger();
    EXPECT_TRUE(item("SuspendParvolant1").isChecked());
    EXPECT_TRUE(cycle().suspended());
    EXPECT_EQ(tray().tip(), QStringLiteral("Parvolant is suspended!"));
    EXPECT_EQ(iconName(), "disabled.ico");

    control<QPushButton>("cmdParvolant").click();
    item("Parvolantboxes").trigger();
    // Ticks are driven by hand so that a request left by the button or the menu item would get its
    // chance to start a check.
    for (int i = 0; i < 3; ++i) head().tick();
    EXPECT_FALSE(cycle().running());
    EXPECT_TRUE(cycle().statusText().empty()) << "no check ran while suspended";

    trayEvent(QSystemTrayIcon::DoubleClick);
    // An empty status text means that no check has run so far, so text appearing here is the sign
    // that the forced one did.
    ASSERT_TRUE(waitUntil([this] { return !cycle().statusText().empty(); }));
    EXPECT_EQ(tray().tip(), QStringLiteral("Parvolant is suspended!"));
    EXPECT_EQ(iconName(), "disabled.ico");

    item("SuspendParvolant1").trigger();
    EXPECT_FALSE(item("SuspendParvolant1").isChecked());
    EXPECT_FALSE(cycle().suspended());
    // Unlike the start-up tip, this one ends in an exclamation mark; the two texts are not
    // interchangeable.
    EXPECT_EQ(tray().tip(), QStringLiteral("Your mailbox hasn't been checked yet!"));
    EXPECT_EQ(iconName(), "nomail.ico");
}

TEST_F(HeadWindowTest, SendMailItemOnlyWithASupportAddress) {
    for (const char* address : {"", "author@maker.example"}) {
        SCOPED_TRACE(address);
        program.reset();
        options.supportAddress = address;
        startProgram();
        const bool set = *address != '\0';
        EXPECT_EQ(item("Sendmailtoauthor").isVisible(), set);
        // Triggered in both cases, even when the item is hidden. With "" no frmSendMail may exist
        // afterwards, with an address there must be one.
        item("Sendmailtoauthor").trigger();
        EXPECT_EQ(head().findChild<QWidget*>(QStringLiteral("frmSendMail")) != nullptr, set)
            << "no window that could send to nobody";
    }
}

TEST_F(HeadWindowTest, SendMailAboutAndNewsWindowsAreMadeOnce) {
    startProgram();
    for (const char* name : {"Sendmailtoauthor", "AboutParvolant1"}) item(name).trigger();
    for (const char* name : {"Sendmailtoauthor", "AboutParvolant1"}) item(name).trigger();
    head().showNews("First news");
    head().showNews("Second news");
    for (const char* window : {"frmSendMail", "frmAbout", "frmWebMsg"}) {
        SCOPED_TRACE(window);
        // Searches for all children of that name, not just the first, so a second window made by
        // the repeated command would be counted.
        const QList<QWidget*> found = head().findChildren<QWidget*>(QLatin1String(window));
        ASSERT_EQ(found.size(), 1);
        EXPECT_TRUE(found.front()->isVisible());
    }
    auto* news = head().findChild<QWidget*>(QStringLiteral("frmWebMsg"));
    auto* text = news->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    ASSERT_NE(text, nullptr);
    // The later news replaces the text in the existing window and is not added to it.
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Second news"));
}

TEST_F(HeadWindowTest, TipShowsAtMost63Characters) {
    startProgram();
    // The tip is cut from 80 to 63 characters with no ellipsis or other mark.
    head().setTrayHint(std::string(80, 'x'));
    EXPECT_EQ(tray().tip(), QString(63, QLatin1Char('x')));
}

TEST_F(HeadWindowTest, UnreadablePictureKeepsThePreviousOne) {
    startProgram();
    // Two ways to fail: disabled.ico is missing, nonet.ico exists but holds no image. Both leave
    // the name and picture as they were, and the valid gotmail.ico at the end shows that a failure
    // does not block later changes.
    std::filesystem::remove(programFile("disabled.ico"));
    {
        std::FILE* f = std::fopen(programFile("nonet.ico").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a picture", f);
        std::fclose(f);
    }
    head().setTrayIcon("disabled.ico");
    EXPECT_EQ(iconName(), "nomail.ico");
    head().setTrayIcon("nonet.ico");
    EXPECT_EQ(iconName(), "nomail.ico");
    head().setTrayIcon("gotmail.ico");
    EXPECT_EQ(iconName(), "gotmail.ico");
}

TEST_F(HeadWindowTest, CloseCommandEndsTheEventLoop) {
    startProgram();
    item("ShowHeaders").trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&head()));
    std::filesystem::remove(store.filePath(kSettingsFileName));
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If the command fails to end the loop, the watchdog does so with 99, so the test fails on the
    // exit code and does not hang.
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(30000);
    // Queued so that it fires inside exec(); a quit requested before the loop runs would be lost.
    QTimer::singleShot(0, &head(), [this] { item("CloseParvolant").trigger(); });
    EXPECT_EQ(QApplication::exec(), 0);
    watchdog.stop();
    // ShowHeaders has set the flag to 0, and it must stay 0 through the quit.
    EXPECT_EQ(model.settings.bHeadersHidden, 0) << "quitting is not hiding";
    EXPECT_FALSE(std::filesystem::exists(store.filePath(kSettingsFileName))) << "no save at shutdown";
}

TEST_F(HeadWindowTest, ClosingTheWindowOnlyHidesIt) {
    startProgram();
    item("ShowHeaders").trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&head()));
    // The window manager's close arrives as a spontaneous event.
    QCloseEvent close;
    // Marks the event as coming from the window system, which separates the user's close from one
    // the program asks for itself.
    QSpontaneKeyEvent::setSpontaneous(&close);
    // Delivered directly because QCoreApplication::sendEvent() would clear the spontaneous mark.
    // The cast is needed since event() is public in QObject but protected in QWidget.
    static_cast<QObject&>(head()).event(&close);
    EXPECT_TRUE(close.isAccepted());
    EXPECT_FALSE(head().isVisible());
    EXPECT_EQ(model.settings.bHeadersHidden, 1);
    EXPECT_TRUE(tray().enabled());
}

}  // namespace
}  // namespace prv::test
