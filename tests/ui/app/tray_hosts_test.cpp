// The real prvln32 in the trays users have: an XEmbed tray (trayer) on a
// private X display, and a StatusNotifierItem tray that reads the icon, tip
// and menu over a private session bus, played here by the test beside a
// watcher of our own. Each docked icon is kept as a picture in
// <build>/rendered/.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/desktop/child_program.h"
#include "tests/support/desktop/desktop_session.h"
#include "tests/support/desktop/notification_mock.h"
#include "tests/support/desktop/status_notifier_host.h"
#include "tests/support/desktop/x_display.h"
#include "tests/support/servers/dovecot_server.h"
#include "tests/support/temp_dir.h"
#include "core/settings/desktop_options.h"
#include "platform/registry/file_registry.h"

namespace prv::test {
namespace {

namespace fs = std::filesystem;

const fs::path kBin = fs::path(PRV_BINARY_DIR) / "bin";
const fs::path kRendered = fs::path(PRV_BINARY_DIR) / "rendered";

void keepPicture(const QImage& picture, const std::string& name) {
    fs::create_directories(kRendered);
    picture.save(QString::fromStdString((kRendered / name).string()), "PNG");
}

// Pixels of the envelope's paper (the no-mail picture) and of the red badge
// (suspended, no net, new mail), which no tray background shares.
struct PictureColours {
    int paper = 0;
    int alert = 0;
};

PictureColours coloursIn(const QImage& image) {
    PictureColours found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 128) continue;
            if (c.red() > 240 && c.green() > 240 && c.blue() > 240) ++found.paper;
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++found.alert;
        }
    }
    return found;
}

class TrayHosts : public ::testing::Test {
protected:
    // prvln32 and its pictures, as an installation holds them, and settings
    // that need no first-run dialog; `mailbox` adds the lines of a mailbox.
    void SetUp() override { install(""); }
    void install(const std::string& mailbox) {
        fs::remove_all(programDir);
        fs::remove_all(settings);
        fs::create_directories(programDir);
        fs::copy_file(kBin / "prvln32", programDir / "prvln32");
        for (const auto& entry : fs::directory_iterator(kBin)) {
            if (entry.path().extension() == ".ico") fs::copy_file(entry.path(), programDir / entry.path().filename());
        }
        // The e-mail program leaves a mark, so that a double click shows.
        const fs::path mailProgram = root.path() / "mail-program";
        std::ofstream(mailProgram) << "#!/bin/sh\ntouch '" << mailStarted.string() << "'\n";
        fs::permissions(mailProgram, fs::perms::owner_all);
        const fs::path text = root.path() / "settings.ini";
        std::ofstream(text) << "[Settings]\nbNews=0\niWaitMinutes=0\nbStartMin=1\nbViewHeaders=0\n"
                               "bDisplayMessage=0\nsEmailProg="
                            << mailProgram.string() << "\n" << mailbox;
        const CommandResult imported =
            runCommand({(kBin / "prvln32-check").string(), "--import", text.string(), settings.string()});
        ASSERT_EQ(imported.status, 0) << imported.output;
    }

    // The user's choices kept beside the settings file.
    void setDesktopOptions(const DesktopOptions& options) {
        FileRegistry registry((root.path() / "home/.config/parvolant32/registry.ini").string());
        ASSERT_TRUE(storeDesktopOptions(registry, options)) << registry.lastError();
    }

    std::unique_ptr<ChildProgram> startProgram(const DesktopSession& desktop,
                                               const std::vector<std::string>& more = {}) {
        std::vector<std::string> env = desktop.env();
        env.insert(env.end(), more.begin(), more.end());
        env.push_back("HOME=" + (root.path() / "home").string());
        env.push_back("XDG_CONFIG_HOME=" + (root.path() / "home/.config").string());
        env.push_back("XDG_RUNTIME_DIR=" + root.path().string());
        return std::make_unique<ChildProgram>(
            std::vector<std::string>{(programDir / "prvln32").string(), settings.string()}, env,
            root.path() / "prvln32.out");
    }

    TempDir root{"prv-tray-hosts"};
    fs::path programDir = root.path() / "program";
    fs::path settings = root.path() / "settings";
    fs::path mailStarted = root.path() / "mail-started";
};

// The program's windows bigger than a tray icon: the header window, a menu.
std::vector<QRect> windowsShown(const XDisplay& x, pid_t pid) {
    std::vector<QRect> shown;
    for (const QRect& r : x.windowsOf(pid)) {
        if (r.width() > 100 && r.height() > 100) shown.push_back(r);
    }
    return shown;
}

// Opens the tray menu with the right button and picks the entry `up` steps
// above its end, as a user does with the keys.
void chooseFromTheEnd(const XDisplay& x, pid_t pid, QPoint icon, int up) {
    const std::size_t before = windowsShown(x, pid).size();
    ASSERT_TRUE(x.click(icon, 3));
    ASSERT_TRUE(eventually([&] { return windowsShown(x, pid).size() > before; })) << "no menu popped up";
    std::vector<std::string> keys(std::size_t(up), "Up");
    keys.push_back("Return");
    ASSERT_TRUE(x.keys(keys));
}

TEST_F(TrayHosts, XEmbedTrayDocksTheIconAndItsClicksAndMenuReachTheProgram) {
    DesktopSession desktop({.xembedTray = true});
    const XDisplay x(desktop);
    auto program = startProgram(desktop);

    // Docked: the icon's window lies inside the tray's panel.
    QRect panel, icon;
    ASSERT_TRUE(eventually([&] {
        panel = x.windowOfClassName("panel");
        for (const QRect& r : x.windowsOf(program->pid())) {
            if (!panel.isEmpty() && panel.contains(r)) icon = r;
        }
        return !icon.isEmpty();
    })) << program->output() << desktop.logs();

    // The no-mail picture, drawn by the tray.
    QImage shot;
    ASSERT_TRUE(eventually([&] {
        shot = x.grab(panel);
        return coloursIn(shot.copy(icon.translated(-panel.topLeft()))).paper > 10;
    }));
    keepPicture(shot, "tray-xembed.png");
    EXPECT_EQ(coloursIn(shot).alert, 0);

    ASSERT_TRUE(x.click(icon.center(), 1));
    EXPECT_TRUE(eventually([&] { return !windowsShown(x, program->pid()).empty(); })) << "no header window";

    ASSERT_TRUE(x.click(icon.center(), 1, 2));
    EXPECT_TRUE(eventually([&] { return fs::exists(mailStarted); })) << "the double click started no e-mail program";

    // Suspend (the third entry from the end) changes the picture.
    chooseFromTheEnd(x, program->pid(), icon.center(), 3);
    EXPECT_TRUE(eventually([&] { return coloursIn(x.grab(icon)).alert > 0; })) << "no suspended picture";

    chooseFromTheEnd(x, program->pid(), icon.center(), 2);  // Close
    EXPECT_EQ(program->waitForExit(std::chrono::seconds(60)), 0) << program->output();
}

// The panel starting after the program: the tray's announcement docks the
// icon, long before the program would have asked again by itself, and the
// window that stood in for the icon goes; it comes back with the panel gone.
TEST_F(TrayHosts, ATrayThatStartsLaterDocksTheIconAtOnce) {
    DesktopSession desktop({.windowManager = true});
    const XDisplay x(desktop);
    auto program = startProgram(desktop);
    ASSERT_TRUE(eventually([&] { return !windowsShown(x, program->pid()).empty(); }))
        << "no window stands in for the icon" << program->output();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // placed, in its frame
    const QRect standIn = windowsShown(x, program->pid()).front();

    EXPECT_EQ(program->output().find("tray icon shown"), std::string::npos) << "said with no tray";

    const auto started = std::chrono::steady_clock::now();
    ChildProgram trayer({"trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "200",
                         "--heighttype", "pixel", "--height", "32", "--SetDockType", "true"},
                        desktop.env(), root.path() / "trayer.out");
    QRect icon;
    ASSERT_TRUE(eventually(
        [&] {
            const QRect panel = x.windowOfClassName("panel");
            for (const QRect& r : x.windowsOf(program->pid())) {
                if (!panel.isEmpty() && panel.contains(r)) icon = r;
            }
            return !icon.isEmpty();
        },
        std::chrono::seconds(15)))
        << program->output();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
    EXPECT_TRUE(eventually([&] { return program->output().find("tray icon shown") != std::string::npos; }));
    EXPECT_TRUE(eventually([&] { return windowsShown(x, program->pid()).empty(); }, std::chrono::seconds(10)))
        << "the stand-in window stayed";

    // The panel going away takes the tray's window with it: the window
    // stands in again.
    trayer.terminate();
    EXPECT_TRUE(eventually([&] { return !windowsShown(x, program->pid()).empty(); }, std::chrono::seconds(15)))
        << "no window after the tray went";
    // Where it stood before, not moved by the frame's height.
    EXPECT_TRUE(eventually([&] {
        const std::vector<QRect> shown = windowsShown(x, program->pid());
        return !shown.empty() && shown.front().topLeft() == standIn.topLeft();
    })) << "at " << windowsShown(x, program->pid()).front().y() << ", was " << standIn.y();
}

// The panel's watcher as a program of its own, which the test can end and
// start again as a panel that restarts; ready once its name is on the bus.
std::unique_ptr<ChildProgram> startWatcher(const DesktopSession& desktop, const fs::path& output) {
    auto watcher = std::make_unique<ChildProgram>(
        std::vector<std::string>{"/usr/bin/python3", "-m", "dbusmock", "--session", "--template",
                                 PRV_SOURCE_DIR "/scripts/servers/dbusmock/status_notifier_watcher.py"},
        desktop.env(), output);
    const bool up = eventually([&] {
        const CommandResult owner = runCommand(
            {"dbus-send", "--bus=" + desktop.busAddress(), "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.kde.StatusNotifierWatcher"});
        return owner.output.find("boolean true") != std::string::npos;
    });
    EXPECT_TRUE(up) << watcher->output();
    return watcher;
}

// The panel restarting: the program hears it from the watcher's name alone
// (it asks nothing on a timer), stands in with its window and the message
// meanwhile, and once the icon is back in the tray both go again.
TEST_F(TrayHosts, AStatusNotifierTrayThatGoesAndComesBackIsFollowedByItsEvents) {
    DesktopSession desktop({});
    const XDisplay x(desktop);
    auto watcher = startWatcher(desktop, root.path() / "watcher.out");
    auto program = startProgram(desktop);
    StatusNotifierHost host(desktop.busAddress());
    ASSERT_TRUE(host.waitForItem()) << program->output();
    EXPECT_TRUE(windowsShown(x, program->pid()).empty());

    watcher.reset();
    // The header window and the message that tells why.
    const auto wide = [&] {
        std::size_t n = 0;
        for (const QRect& r : x.windowsOf(program->pid())) n += r.width() > 300;
        return n;
    };
    EXPECT_TRUE(eventually([&] { return wide() == 2; }, std::chrono::seconds(15)))
        << "no window stood in for the icon" << program->output();

    watcher = startWatcher(desktop, root.path() / "watcher-again.out");
    EXPECT_TRUE(host.waitForItem(15)) << "the icon did not come back to the tray" << program->output();
    EXPECT_TRUE(eventually([&] { return wide() == 0; }, std::chrono::seconds(15)))
        << "the window or the message stayed";
}

// Twice the scale on a small screen, in a window manager's frames: the
// first run's properties fit into the screen with their frame, title bar
// and lower border included.
TEST_F(TrayHosts, AtTwiceTheScaleTheFirstRunPropertiesFitWithTheirFrame) {
    fs::remove_all(settings);  // a first run
    DesktopSession desktop({.windowManager = true});
    const XDisplay x(desktop);
    auto program = startProgram(desktop, {"QT_SCALE_FACTOR=2"});
    // The about box and the first run's questions come first.
    QRect frame;
    ASSERT_TRUE(eventually(
        [&] {
            frame = x.frameOfWindowNamed("Properties");
            if (!frame.isEmpty()) return true;
            if (!x.frameOfWindowNamed("About Parvolant 32").isEmpty()) {
                x.keys({"Return"});
            } else if (!x.frameOfWindowNamed("Parvolant 32").isEmpty()) {
                x.keys({"n"});
            }
            return false;
        },
        std::chrono::seconds(60)))
        << program->output();
    // Placed once the window manager has told the frame.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    frame = x.frameOfWindowNamed("Properties");
    EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    keepPicture(x.grab(QRect(0, 0, 1024, 768)), "properties-scale2-framed.png");
}

std::vector<std::string> shownLabels(const MenuEntry& menu) {
    std::vector<std::string> labels;
    for (const MenuEntry& e : menu.children) {
        if (e.visible()) labels.push_back(e.separator() ? "-" : e.label().toStdString());
    }
    return labels;
}

TEST_F(TrayHosts, StatusNotifierItemExportsTheTrayMenuInItsCurrentState) {
    DesktopSession desktop({.sniWatcher = true});
    auto program = startProgram(desktop);
    StatusNotifierHost host(desktop.busAddress());
    ASSERT_TRUE(host.waitForItem()) << program->output() << desktop.logs();

    // The name the panel shows and keeps the user's choices under.
    EXPECT_EQ(host.property(QStringLiteral("Id")).toString(), QStringLiteral("Parvolant 32"));
    EXPECT_EQ(host.property(QStringLiteral("Title")).toString(), QStringLiteral("Parvolant 32"));
    EXPECT_EQ(host.toolTipTitle(), QStringLiteral("Your mailbox hasn't been checked yet"));
    const QImage picture = host.icon();
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(coloursIn(picture).paper, 10) << "the no-mail picture";
    EXPECT_EQ(coloursIn(picture).alert, 0);
    {
        // As a panel draws it.
        QImage strip(200, 32, QImage::Format_ARGB32);
        strip.fill(QColor(0x30, 0x34, 0x3c));
        QPainter p(&strip);
        p.drawImage(QRect(172, 4, 24, 24), picture);
        p.end();
        keepPicture(strip, "tray-status-notifier.png");
    }
    ASSERT_NE(host.menuPath(), QStringLiteral("/NO_DBUSMENU"));

    const MenuEntry menu = host.menu();
    const std::vector<std::string> expected = {
        "Check mailboxes", "Show headers", "Start default email program", "-",
        "About Parvolant", "-", "Help", "Suspend Parvolant", "Close", "Properties"};
    EXPECT_EQ(shownLabels(menu), expected)
        << "the pager item is hidden while bUsePager is off, the mail to the author without a support address";

    // The check mark follows the state, and the command reaches the program.
    const MenuEntry* suspend = menu.child(QStringLiteral("Suspend Parvolant"));
    ASSERT_NE(suspend, nullptr);
    EXPECT_EQ(suspend->toggleState(), 0);
    ASSERT_TRUE(host.clickMenuEntry(suspend->id));
    EXPECT_TRUE(eventually([&] {
        const MenuEntry now = host.menu();
        const MenuEntry* item = now.child(QStringLiteral("Suspend Parvolant"));
        return item && item->toggleState() == 1;
    }));
    EXPECT_EQ(host.toolTipTitle(), QStringLiteral("Parvolant is suspended!"));
    EXPECT_TRUE(eventually([&] { return coloursIn(host.icon()).alert > 0; })) << "no suspended picture";

    // The panel's left click.
    const XDisplay x(desktop);
    ASSERT_TRUE(host.activate());
    EXPECT_TRUE(eventually([&] { return !windowsShown(x, program->pid()).empty(); })) << "no header window";
    // Its double click: two activations in a row.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_FALSE(fs::exists(mailStarted)) << "one click is no double click";
    ASSERT_TRUE(host.activate() && host.activate());
    EXPECT_TRUE(eventually([&] { return fs::exists(mailStarted); })) << "the double click started no e-mail program";

    const MenuEntry* close = menu.child(QStringLiteral("Close"));
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(host.clickMenuEntry(close->id));
    EXPECT_EQ(program->waitForExit(std::chrono::seconds(60)), 0) << program->output();
}

TEST_F(TrayHosts, DesktopNotificationIsOffByDefaultAndWhenOnTellsTheNewMailUntilAcknowledged) {
    DovecotServer dovecot;
    dovecot.addUser("desk", "pw");
    dovecot.deliver("desk", "From: Ann <ann@example.com>\r\nSubject: Lunch <today> & more\r\n\r\nHi\r\n");
    install("[Mailbox1]\nsName=Desk\ncKind=P\nsUser=desk\nsPass=pw\nsServer=127.0.0.1:" +
            std::to_string(dovecot.pop3Port()) + "\n");
    DesktopSession desktop({.sniWatcher = true, .notifications = "mock", .notificationCaps = "body actions"});
    const NotificationMock daemon(desktop.busAddress());
    const auto checked = [&](StatusNotifierHost& host) {
        return eventually([&] { return host.toolTipTitle().contains(QStringLiteral("1")); });
    };
    {
        auto program = startProgram(desktop);
        StatusNotifierHost host(desktop.busAddress());
        ASSERT_TRUE(host.waitForItem()) << program->output();
        ASSERT_TRUE(checked(host)) << host.toolTipTitle().toStdString() << program->output();
        EXPECT_TRUE(daemon.calls(QStringLiteral("Notify")).empty()) << "off unless chosen";
    }

    setDesktopOptions({.desktopNotification = true});
    auto program = startProgram(desktop);
    StatusNotifierHost host(desktop.busAddress());
    ASSERT_TRUE(host.waitForItem()) << program->output();
    ASSERT_TRUE(eventually([&] { return !daemon.calls(QStringLiteral("Notify")).empty(); })) << program->output();
    const BusCall notify = daemon.calls(QStringLiteral("Notify")).front();
    EXPECT_EQ(notify.args.value(3).toString().toStdString(), host.toolTipTitle().toStdString())
        << "the check's status, with the count";
    EXPECT_EQ(notify.args.value(4).toString().toStdString(), "1 new message\nAnn <ann@example.com>: Lunch <today> & more");

    // Opening the tray menu acknowledges the mail: the notice goes.
    ASSERT_TRUE(host.menuAboutToShow());
    EXPECT_TRUE(eventually([&] { return !daemon.calls(QStringLiteral("CloseNotification")).empty(); }));

    // One more arrives and is checked for: the notice names it alone.
    dovecot.deliver("desk", "From: Eve Newest <eve@example.com>\r\nSubject: Fresh news\r\n"
                            "Date: Wed, 30 Dec 2026 10:00:00 +0000\r\n\r\nHi\r\n");
    const MenuEntry menu = host.menu();
    const MenuEntry* check = menu.child(QStringLiteral("Check mailboxes"));
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(host.clickMenuEntry(check->id));
    ASSERT_TRUE(eventually([&] { return daemon.calls(QStringLiteral("Notify")).size() == 2; })) << program->output();
    const BusCall again = daemon.calls(QStringLiteral("Notify")).back();
    EXPECT_NE(again.args.value(3).toString().indexOf(QStringLiteral("2")), -1) << "two wait";
    EXPECT_EQ(again.args.value(4).toString().toStdString(), "1 new message\nEve Newest <eve@example.com>: Fresh news");
}

}  // namespace
}  // namespace prv::test
