// The dialog and the small windows on a given screen: run once per screen of
// this directory's CMakeLists.txt (1024x768, 1280x800, 1280x800 at twice the
// scale). Each run leaves a picture of the dialog in the build tree.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "tests/config/properties/properties_host.h"
#include "widgets/common/message_box.h"
#include "widgets/common/screen_fit.h"

namespace prv::test {
namespace {

// The available geometry leaves out space reserved for panels and is in global coordinates, so
// positions compared with it must be global too.
QRect area() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Multiplies the logical size by the pixel ratio, so the name holds device pixels: 640x400 at
// ratio 2 gives "1280x800-scale2". The name goes into the picture's file name, which keeps runs on
// different screens apart. A fractional ratio is cut to its whole part.
std::string screenName() {
    const QSize size = QGuiApplication::primaryScreen()->size() * QGuiApplication::primaryScreen()->devicePixelRatio();
    return std::to_string(size.width()) + "x" + std::to_string(size.height()) + "-scale" +
           std::to_string(static_cast<int>(QGuiApplication::primaryScreen()->devicePixelRatio()));
}

TEST(ScreenFit, FramesShrinkAndMoveIntoTheArea) {
    const QRect a(0, 0, 1024, 768);
    struct Case {
        const char* name;
        QRect frame, fitted;
    };
    // A frame that fits in size is only moved: a left edge of 900 becomes 1024 - 400 = 624, and a
    // top of 700 becomes 768 - 300 = 468. Only a frame larger than the area loses size.
    const Case cases[] = {
        {"inside stays", {100, 100, 400, 300}, {100, 100, 400, 300}},
        {"off the right and bottom", {900, 700, 400, 300}, {624, 468, 400, 300}},
        {"above and left", {-50, -20, 400, 300}, {0, 0, 400, 300}},
        {"larger than the screen", {10, 10, 1200, 900}, {0, 0, 1024, 768}},
    };
    for (const Case& c : cases) EXPECT_EQ(fitIntoArea(c.frame, a), c.fitted) << c.name;
}

TEST(ScreenFit, PropertiesDialogFitsWithItsButtonsInReach) {
    SCOPED_TRACE(screenName());
    RecordingHost host;
    // Stored on a larger screen, far to the right.
    host.model().settings.iSettingsLeft = 1900;
    host.model().settings.iSettingsTop = 40;
    OpenDialog d(host);
    d.dialog->showDialog();
    QWidget& window = *d.dialog;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Handles what is still queued after the window is exposed, so that the geometry read below
    // has settled.
    QCoreApplication::processEvents();
    EXPECT_TRUE(area().contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
        << window.frameGeometry().width() << "x" << window.frameGeometry().height();
    for (const char* name : {"cmdOk", "cmdCancel", "cmdHelp"}) {
        auto* button = d.find<QPushButton>(name);
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(button->isVisible() && area().contains(onScreen)) << name;
    }
    // From 1024x768 up the pages need no scrolling; smaller, they scroll
    // and the buttons stay.
    auto* pages = d.find<QScrollArea>("scrPages");
    // Judged by the available area, not the full screen: a panel that takes any height from a 768
    // pixel screen turns these checks off.
    const bool roomy = area().width() >= 1024 && area().height() >= 768;
    if (roomy) {
        EXPECT_FALSE(pages->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(pages->verticalScrollBar()->isVisible());
        auto* tabs = d.find<QTabWidget>("PageControl1");
        EXPECT_LE(tabs->tabBar()->width(), window.width()) << "the tab row fits or scrolls";
    }

    const QString dir = QStringLiteral(PRV_BINARY_DIR "/renders");
    // Saving a picture does not create missing directories, so the path is made first.
    QDir().mkpath(dir);
    EXPECT_TRUE(window.grab().save(dir + "/properties-" + QString::fromStdString(screenName()) + ".png"));
}

TEST(ScreenFit, StoredFramePositionComesBackUnchanged) {
    RecordingHost host;
    host.model().settings.iSettingsLeft = 30;
    host.model().settings.iSettingsTop = 20;
    QPoint first;
    // All rounds share one host, so each dialog opens at the place the one before it stored. If
    // saving and restoring disagreed about the window frame, the place would shift a little each
    // round.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        OpenDialog d(host);
        d.dialog->showDialog();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.dialog.get()));
        QCoreApplication::processEvents();
        d.dialog->close();
        const QPoint stored(host.model().settings.iSettingsLeft, host.model().settings.iSettingsTop);
        // Where the dialog fits, the place is the stored one; else the nearest that fits.
        if (round == 0) {
            first = stored;
            // On a narrower screen the dialog may have to move to fit, so there only the later
            // rounds' agreement with the first is checked.
            if (area().width() >= 1024) EXPECT_EQ(stored, QPoint(30, 20));
        }
        EXPECT_EQ(stored, first) << "no creep by the frame";
    }
}

TEST(ScreenFit, MessageBoxWithoutAParentOpensInTheMiddle) {
    QRect shownAt;
    // Set before the box opens, because the modal call below does not return until the box is
    // closed. The callback runs inside that call's event loop, notes the frame and closes the box.
    QTimer::singleShot(50, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        shownAt = box->frameGeometry();
        box->close();
    });
    showMessageBox(nullptr, QMessageBox::Information, QStringLiteral("Parvolant 32"), QStringLiteral("Hello"));
    ASSERT_TRUE(shownAt.isValid());
    // Horizontal and vertical distance are added, so 2 pixels off each way still passes; this
    // leaves room for rounding when a centre falls between pixels.
    EXPECT_LE((shownAt.center() - area().center()).manhattanLength(), 4) << "not in a corner";
}

}  // namespace
}  // namespace prv::test
