// The desktop notification against notification services on a private
// session bus: dbusmock's notification daemon, whose calls can be read back,
// and a real dunst.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "tests/support/desktop/child_program.h"
#include "tests/support/desktop/desktop_session.h"
#include "tests/support/desktop/notification_mock.h"
#include "ui/notify/desktop_notification.h"

namespace prv::test {
namespace {

// Qt keeps bus connections by name and would hand back an old one for a name in use. Each start()
// has a new bus, so it needs a new name.
QString nextConnectionName() {
    static std::atomic<int> count{0};
    return QStringLiteral("prv-notification-test-%1").arg(++count);
}

// Waits with the event loop running, so that bus signals arrive.
template <typename F>
bool arrives(F done) {
    // Gives up after 20 seconds. The condition is tried before the clock, so one that already
    // holds returns true without running the event loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// Holds one desktop session and what lives on it. start() builds the session, the connection, the
// notice under test and the mock in order of need, and stop() takes them down in reverse. A test
// may go through the pair several times.
class NotificationService : public ::testing::Test {
protected:
    // If the connection fails, the check leaves only this function, with notice and mock still
    // null.
    void start(DesktopServices services) {
        desktop = std::make_unique<DesktopSession>(services);
        bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
            QString::fromStdString(desktop->busAddress()), nextConnectionName()));
        ASSERT_TRUE(bus->isConnected());
        notice = std::make_unique<DesktopNotification>(*bus);
        mock = std::make_unique<NotificationMock>(desktop->busAddress());
    }
    void TearDown() override { stop(); }
    // The notice goes before the connection it uses, and the session goes last. A second call,
    // such as TearDown's after a test's own stop(), finds null pointers and does nothing.
    void stop() {
        mock.reset();
        notice.reset();
        // Qt's own register keeps a named connection open until it is disconnected by name;
        // dropping our object alone would not close it.
        if (bus) QDBusConnection::disconnectFromBus(bus->name());
        bus.reset();
        desktop.reset();
    }

    // dunstctl on the test bus.
    std::string dunstctl(const std::vector<std::string>& args) const {
        std::vector<std::string> argv{"dunstctl"};
        argv.insert(argv.end(), args.begin(), args.end());
        // The session's environment leads dunstctl to the test bus instead of the user's own.
        return runCommand(argv, desktop->env()).output;
    }

    std::unique_ptr<DesktopSession> desktop;
    std::unique_ptr<QDBusConnection> bus;
    std::unique_ptr<DesktopNotification> notice;
    std::unique_ptr<NotificationMock> mock;
};

// Argument 5 of Notify is a flat list of pairs, key then label. A call with fewer arguments gives
// an empty list.
QStringList actionsOf(const BusCall& notify) { return notify.args.value(5).toStringList(); }

TEST_F(NotificationService, ReplacesItsNoticeOffersActionsAndWithdrawsIt) {
    // The capabilities name actions but no markup, so buttons are expected and the body must go
    // out unescaped.
    start({.notifications = "mock", .notificationCaps = "body actions"});
    ASSERT_TRUE(notice->show(QStringLiteral("2 new messages"), QStringLiteral("Ann: <b>Hello</b> & bye")));
    const uint first = notice->shownId();
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(notice->show(QStringLiteral("3 new messages"), QStringLiteral("Bob: Lunch")));
    EXPECT_EQ(notice->shownId(), first) << "replaced, not stacked";

    const std::vector<BusCall> sent = mock->calls(QStringLiteral("Notify"));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].args.value(0).toString(), QStringLiteral("Parvolant 32"));
    // A replaced id of 0 asks the service for a new notice.
    EXPECT_EQ(sent[0].args.value(1).toUInt(), 0u);
    EXPECT_EQ(sent[1].args.value(1).toUInt(), first) << "the second names the first to replace";
    EXPECT_EQ(sent[0].args.value(3).toString(), QStringLiteral("2 new messages"));
    EXPECT_EQ(sent[0].args.value(4).toString(), QStringLiteral("Ann: <b>Hello</b> & bye"))
        << "a service without markup gets the text as it is";
    const QStringList actions = actionsOf(sent[0]);
    EXPECT_TRUE(actions.contains(QStringLiteral("Show headers")));
    EXPECT_TRUE(actions.contains(QStringLiteral("Start e-mail program")));

    // Actions: the daemon names the notice; another program's is not ours.
    QSignalSpy headers(notice.get(), &DesktopNotification::showHeadersRequested);
    QSignalSpy mail(notice.get(), &DesktopNotification::startMailProgramRequested);
    // Three signals in turn: another notice's id, which must be ignored, then our own id with
    // "start-mail" and with "default".
    for (const auto& [id, action] : {std::pair{first + 100, "start-mail"}, std::pair{first, "start-mail"},
                                     std::pair{first, "default"}}) {
        ASSERT_TRUE(mock->emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"),
                                     {QVariant::fromValue(id), QString::fromLatin1(action)}));
    }
    // The "default" signal was sent last, so once it has arrived the two before it have been
    // handled. The mail count can then be read without a wait, and would be 2 if the foreign id
    // had been taken.
    EXPECT_TRUE(arrives([&] { return headers.count() == 1; }));
    EXPECT_EQ(mail.count(), 1);

    notice->withdraw();
    const std::vector<BusCall> closed = mock->calls(QStringLiteral("CloseNotification"));
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].args.value(0).toUInt(), first);
    // Withdrawing forgets the id at once, so the next show() sends 0 instead of naming a closed
    // notice.
    EXPECT_EQ(notice->shownId(), 0u);
    ASSERT_TRUE(notice->show(QStringLiteral("1 new message"), QString()));
    EXPECT_EQ(mock->calls(QStringLiteral("Notify")).back().args.value(1).toUInt(), 0u) << "a fresh notice after a withdrawal";
}

TEST_F(NotificationService, MarkupIsEscapedAndActionsOnlyWhereOffered) {
    // The opposite of the test above: markup is offered and actions are not.
    start({.notifications = "mock", .notificationCaps = "body body-markup"});
    ASSERT_TRUE(notice->show(QStringLiteral("1 new message"), QStringLiteral("Eve: <i>a & b</i>")));
    const std::vector<BusCall> sent = mock->calls(QStringLiteral("Notify"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args.value(4).toString(), QStringLiteral("Eve: &lt;i&gt;a &amp; b&lt;/i&gt;"));
    EXPECT_TRUE(actionsOf(sent[0]).isEmpty());
}

TEST_F(NotificationService, RealDaemonShowsOneNoticeAsPlainTextAndHonoursItsPause) {
    start({.notifications = "dunst"});
    ASSERT_TRUE(notice->show(QStringLiteral("2 new messages"), QStringLiteral("Ann: <b>Hi</b>")));
    ASSERT_TRUE(notice->show(QStringLiteral("3 new messages"), QStringLiteral("Bob: <b>Lunch</b>")));
    // The output begins with the count, so finding '1' at position 0 means one notice on screen
    // after two calls of show().
    EXPECT_TRUE(eventually([&] { return dunstctl({"count", "displayed"}).find('1') == 0; }))
        << dunstctl({"count", "displayed"});
    EXPECT_EQ(dunstctl({"count", "history"}).find('0'), 0u) << "the first was replaced, not closed into history";

    notice->withdraw();
    // Polled, as the daemon may take a moment to close the notice.
    EXPECT_TRUE(eventually([&] { return dunstctl({"count", "displayed"}).find('0') == 0; }));

    dunstctl({"set-paused", "true"});
    EXPECT_TRUE(notice->doNotDisturb());
    // show() reports that nothing was shown, and the empty waiting list below proves that no
    // notice was queued to appear when the pause ends.
    EXPECT_FALSE(notice->show(QStringLiteral("4 new messages"), QString())) << "do not disturb";
    EXPECT_EQ(dunstctl({"count", "waiting"}).find('0'), 0u);
}

// How services show a notice's actions. xfce4-notifyd makes a button of
// every action with a label, the default one too; Plasma runs the default
// action on a click of the notice and makes buttons of the others.
struct ActionShowing {
    const char* service;
    const char* capabilities;
    // True when a click on the notice runs the default action, so that its label makes no button.
    bool defaultIsTheClick;
};
constexpr ActionShowing kActionShowings[] = {
    {"xfce4-notifyd", "actions body body-hyperlinks body-markup icon-static persistence", false},
    {"Plasma", "actions body body-hyperlinks body-markup body-images icon-static inhibitions inline-reply persistence",
     true},
};

// Counts instead of collecting a set, so that a label shown twice appears as 2 and fails the
// comparison.
std::map<QString, int> labelCount(const QStringList& labels) {
    std::map<QString, int> count;
    for (const QString& l : labels) ++count[l];
    return count;
}

TEST_F(NotificationService, EachActionShowsOnceWhereTheDefaultIsAButtonAndWhereItIsTheClick) {
    for (const ActionShowing& showing : kActionShowings) {
        // Names the service in a failure message, since both rows run the same lines.
        SCOPED_TRACE(showing.service);
        start({.notifications = "mock", .notificationCaps = showing.capabilities});
        ASSERT_TRUE(notice->show(QStringLiteral("You have 2 messages!"), QStringLiteral("Ann: Hi")));
        const QStringList actions = actionsOf(mock->calls(QStringLiteral("Notify")).back());
        // An odd length would mean a key without its label, and the walk below would misread the
        // pairs.
        ASSERT_EQ(actions.size() % 2, 0);
        QStringList buttons;
        QString click;
        // Steps over pairs: actions[i] is the key and actions[i + 1] its label. A default action
        // that is the click is set aside; the others count as buttons.
        for (qsizetype i = 0; i + 1 < actions.size(); i += 2) {
            if (showing.defaultIsTheClick && actions[i] == QLatin1String("default")) {
                click = actions[i];
            } else {
                buttons << actions[i + 1];
            }
        }
        std::map<QString, int> expected{{QStringLiteral("Start e-mail program"), 1}};
        // With xfce4-notifyd no click is set aside, so both labels must be buttons. With Plasma
        // "default" is the click, which leaves only the mail program's button.
        if (click.isEmpty()) expected[QStringLiteral("Show headers")] = 1;
        EXPECT_EQ(labelCount(buttons), expected);

        // The click, or the button, shows the headers.
        QSignalSpy headers(notice.get(), &DesktopNotification::showHeadersRequested);
        // actions[0] is the key of the first pair, so the headers action has to come first in the
        // list.
        ASSERT_TRUE(mock->emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"),
                                     {QVariant::fromValue(notice->shownId()), actions[0]}));
        EXPECT_TRUE(arrives([&] { return headers.count() == 1; }));
        // Needed before the next round: start() replaces the session first, which would pull the
        // bus from under the old notice and mock.
        stop();
    }
}

// dunst lists the actions in its context menu, the default one too.
TEST_F(NotificationService, RealDaemonListsEachActionOnceInItsMenu) {
    start({.notifications = "dunst"});
    ASSERT_TRUE(notice->show(QStringLiteral("You have 2 messages!"), QStringLiteral("Ann: Hi")));
    const std::filesystem::path menu = desktop->directory() / "dunst-menu.txt";
    // Asks for the menu again on each try until its file exists, and prints the session's logs if
    // it never does.
    ASSERT_TRUE(eventually([&] {
        dunstctl({"context"});
        return std::filesystem::exists(menu);
    })) << desktop->logs();
    // One line an action: "#<label> (<summary>) [<id>,<key>]".
    QStringList labels;
    std::ifstream in(menu);
    for (std::string line; std::getline(in, line);) {
        // Searches from the right for the summary that follows the label. In "#Show headers (You
        // have 2 messages!) [1,default]" it is found at 13, and substr(1, 12) gives "Show
        // headers". Lines without the mark or the summary are skipped.
        const std::size_t summary = line.rfind(" (You have");
        if (line.starts_with('#') && summary != std::string::npos)
            labels << QString::fromStdString(line.substr(1, summary - 1));
    }
    // Comparing the whole map catches a missing label, a repeated one and an unexpected one.
    EXPECT_EQ(labelCount(labels),
              (std::map<QString, int>{{QStringLiteral("Show headers"), 1}, {QStringLiteral("Start e-mail program"), 1}}));
}

}  // namespace
}  // namespace prv::test
