// Without a system tray the header window stands in for the icon, and it
// docks again when a tray comes.
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSpontaneKeyEvent>

#include "tests/ui/main_window/desktop_fixture.h"
#include "ui/main_window/tray_presence.h"

namespace prv::test {
namespace {

using TrayAbsenceTest = DesktopTest;

// Looks the box up by object name on each call and gives null once it is gone. The tests ask again
// instead of keeping a pointer across waits, as the box may be deleted meanwhile.
QMessageBox* noTrayMessage(TfrmHead& head) {
    return head.findChild<QMessageBox*>(QStringLiteral("msgNoTray"));
}

TEST_F(TrayAbsenceTest, WindowStandsInWithTheTrayMenuAndMinimisesInsteadOfHiding) {
    // Has to be set before startProgram(), so that the program finds no tray from its first look.
    trayPresent = false;
    // Stored as not sizable, so the size check below shows that a missing tray overrides the
    // setting.
    model.settings.bWinSizable = 0;
    startProgram();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&head())) << "hidden at start, shown for want of a tray";
    EXPECT_FALSE(head().docked());
    EXPECT_EQ(model.settings.bHeadersHidden, 1) << "the stored state is the user's, not the desktop's";

    auto& bar = control<QMenuBar>("mnuTray");
    ASSERT_EQ(bar.actions().size(), 1);
    // Compares pointers: the menu bar must hold the tray's own menu object, so changes to it show
    // in both places.
    EXPECT_EQ(bar.actions().front()->menu(), head().trayMenu().menu) << "the same menu, not a copy";
    EXPECT_NE(head().minimumSize(), head().maximumSize()) << "sizable without a tray";
    EXPECT_TRUE(head().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(control<QLabel>("lblTrayTip").text(), tray().tip());
    // The label has to follow later hints, not just the tip it began with.
    head().setTrayHint("Checked");
    EXPECT_EQ(control<QLabel>("lblTrayTip").text(), QStringLiteral("Checked"));
    const QString renders = QStringLiteral(PRV_BINARY_DIR "/renders");
    QDir().mkpath(renders);
    EXPECT_TRUE(head().grab().save(renders + "/head-without-tray.png"));

    QMessageBox* message = noTrayMessage(head());
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    EXPECT_FALSE(message->isModal()) << "the checks go on";
    EXPECT_NE(message->text().indexOf(QStringLiteral("no system tray")), -1);
    message->close();

    control<QPushButton>("cmdClose").click();
    EXPECT_TRUE(head().isMinimized());
    EXPECT_TRUE(head().isVisible()) << "a hidden window could not be reached again";

    head().showNormal();
    // An event built by hand counts as sent by the program. Marking it spontaneous makes it look
    // like a close from the window system, such as the title bar's button.
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    // QWidget declares event() protected while QObject has it public; the cast gets past that, and
    // the virtual call still reaches the window's handler.
    static_cast<QObject&>(head()).event(&close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(head().isMinimized());
}

TEST_F(TrayAbsenceTest, DocksWhenATrayAppearsClosesTheMessageAndTellsOnlyOnce) {
    trayPresent = false;
    startProgram();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&head()));
    ASSERT_NE(noTrayMessage(head()), nullptr);
    EXPECT_TRUE(noTrayMessage(head())->isVisible());

    trayPresent = true;
    // Three recheck periods leave room for a slow machine, as the change may be noticed only at
    // the next recheck.
    ASSERT_TRUE(waitUntil([&] { return head().docked(); }, 3 * kTrayRecheckMs));
    // Waits for the box to be gone as a child, not just hidden, since deletion may come a little
    // after docking.
    EXPECT_TRUE(waitUntil([&] { return noTrayMessage(head()) == nullptr; })) << "the message outlived its reason";
    EXPECT_EQ(head().findChild<QMenuBar*>(), nullptr);
    EXPECT_FALSE(head().isVisible()) << "hidden again, as stored";
    EXPECT_TRUE(tray().enabled());
    EXPECT_NE(head().minimumSize(), head().maximumSize()) << "bWinSizable is on here";

    // A second loss of the tray in the same run: the window comes back, the message does not.
    trayPresent = false;
    ASSERT_TRUE(waitUntil([&] { return !head().docked(); }, 3 * kTrayRecheckMs));
    EXPECT_TRUE(head().isVisible());
    EXPECT_EQ(noTrayMessage(head()), nullptr) << "the message is shown once a run";
}

TEST_F(TrayAbsenceTest, WithATrayNothingChanges) {
    // Leaves trayPresent at the fixture's value, as the ordinary case to compare with the two
    // tests above.
    startProgram();
    EXPECT_TRUE(head().docked());
    EXPECT_FALSE(head().isVisible());
    EXPECT_EQ(head().findChild<QMenuBar*>(), nullptr);
    EXPECT_EQ(noTrayMessage(head()), nullptr);
}

}  // namespace
}  // namespace prv::test
