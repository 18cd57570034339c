// The tray takes its picture from the sheet that suits the palette.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ui/icons/ico_writer.h"
#include "ui/icons/icon_painter.h"
#include "ui/main_window/task_icon.h"

namespace {

using prv::icons::Sheet;

// Starts from the application's palette and sets the Window colour for all colour groups, so other
// roles stay as they were.
QPalette paletteWithWindow(const QColor& window) {
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, window);
    return palette;
}

class TaskIconSheet : public ::testing::Test {
protected:
    // A failed check inside write() leaves only write(), but gtest then skips the test body.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        write("nomail.ico", Sheet::LightPanel);
        write("nomail-darkpanel.ico", Sheet::DarkPanel);
    }
    // The palette belongs to the whole application, so a dark one left behind would reach later
    // tests.
    void TearDown() override { QGuiApplication::setPalette(original_); }

    void write(const QString& name, Sheet sheet) {
        // An empty string from writeIcoFile means success; otherwise it holds the error shown on
        // failure.
        const QString error = prv::icons::writeIcoFile(
            path(name), {prv::icons::paintIcon(prv::icons::Picture::NoMail, 0, 16, sheet)});
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    QTemporaryDir dir_;
    // Read while the fixture is built, before a test body sets a palette, so TearDown has the
    // right one to put back.
    const QPalette original_ = QGuiApplication::palette();
    const QPalette light_ = paletteWithWindow(QColor(0xef, 0xef, 0xef));
    const QPalette dark_ = paletteWithWindow(QColor(0x23, 0x26, 0x2b));
};

TEST_F(TaskIconSheet, FollowsThePaletteAndItsChanges) {
    QGuiApplication::setPalette(light_);
    prv::TaskIcon icon;
    ASSERT_TRUE(icon.setIconFile(path("nomail.ico").toStdString()));
    EXPECT_EQ(icon.shownFile(), path("nomail.ico"));

    QGuiApplication::setPalette(dark_);
    // No second setIconFile call: the same icon has to follow the palette change by itself.
    EXPECT_EQ(icon.shownFile(), path("nomail-darkpanel.ico"));
    // Callers keep seeing the name they asked for.
    EXPECT_EQ(icon.iconFile(), path("nomail.ico").toStdString());

    QGuiApplication::setPalette(light_);
    EXPECT_EQ(icon.shownFile(), path("nomail.ico"));
}

TEST_F(TaskIconSheet, DarkPaletteFallsBackToTheDefaultSheet) {
    // Leaves only the default sheet on disk, while the dark palette would prefer the other.
    ASSERT_TRUE(QFile::remove(path("nomail-darkpanel.ico")));
    QGuiApplication::setPalette(dark_);
    prv::TaskIcon icon;
    ASSERT_TRUE(icon.setIconFile(path("nomail.ico").toStdString()));
    EXPECT_EQ(icon.shownFile(), path("nomail.ico"));
    // Nothing readable under either name keeps the old picture.
    EXPECT_FALSE(icon.setIconFile(path("gotmail.ico").toStdString()));
    // The failed call must also leave the shown name alone, not just return false.
    EXPECT_EQ(icon.shownFile(), path("nomail.ico"));
}

}  // namespace
