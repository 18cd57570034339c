// Watching an Exchange mailbox with IDLE against a real Dovecot: new mail in
// the watched folder is told while the connection waits (the delay is
// printed), the watch renews itself, and it ends with LOGOUT when stopped.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <QTimer>

#include <cstdio>
#include <fstream>

#include "core/exchange/folder_selection.h"
#include "core/exchange/imap_mailbox_watch.h"
#include "platform/qt/qt_event_loop.h"
#include "platform/qt/qt_socket.h"
#include "tests/integration/exchange/imap_fixture.h"

namespace prv::test {
namespace {

// Drives ImapMailboxWatch on the test's own thread against a live Dovecot. A helper writes the
// mailbox and its folder selection, the watch is started with one callback for news and one for
// its end, and the tests process Qt events until a callback or the watch's state shows the change.
// Lines the watch sends are collected, so IDLE, DONE and LOGOUT can be counted. Nothing moves
// unless events are processed, and that includes the ending after a stop.
int argc = 1;
char arg0[] = "exchange_watch_test";
char* argv[] = {arg0, nullptr};

struct QtApp : ::testing::Environment {
    void SetUp() override { app = std::make_unique<QCoreApplication>(argc, argv); }
    void TearDown() override { app.reset(); }
    std::unique_ptr<QCoreApplication> app;
};
[[maybe_unused]] auto* qtApp = ::testing::AddGlobalTestEnvironment(new QtApp);

// How often this thread has woken from a wait so far.
long wakeups() {
    // The thread-self entry counts this thread alone, so threads elsewhere in the process do not
    // blur the figure.
    std::ifstream status("/proc/thread-self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The prefix is 24 characters long, and stol skips the blank space after it. The
        // nonvoluntary line does not start this way and is passed over.
        if (line.starts_with("voluntary_ctxt_switches:")) return std::stol(line.substr(24));
    }
    return -1;
}

template <typename Done>
bool waitFor(Done done, int limitMs = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // Asked once more after the loop, so a condition met in the last round before the limit still
    // counts.
    return done();
}

class ExchangeWatch : public ImapFixture {
protected:
    SettingsModel model;
    QtEventLoop loop;

    // Expects addAccount to have written a profile of the same name. Returns an index because a
    // reference could dangle once another mailbox is added. With no folders, only the store's row
    // is saved.
    int mailbox(const std::string& user, const std::vector<std::string>& folders) {
        MailboxRecord& box = model.mailboxes.emplace_back();
        box.sName = "Office";
        box.cKind = 'M';
        box.sUser = user;
        box.sPass = "pw";
        box.sMailboxId = "WATCH" + std::to_string(model.mailboxes.size()) + "00000000000";
        const std::string store = user + "@127.0.0.1";
        std::vector<FolderInfo> entries{{store, store, store, 0, 0}};
        for (const std::string& f : folders) entries.push_back({"    " + f, f, store, 1, 1});
        EXPECT_TRUE(saveFolderSelection(dataDir, box.sMailboxId.view(), entries).ok);
        return static_cast<int>(model.mailboxes.size()) - 1;
    }
    ImapMailboxWatch watch(int renewMs = ImapMailboxWatch::kRenewMilliseconds) {
        // The log callback holds this fixture's address, so a watch must not outlive the test.
        return ImapMailboxWatch([] { return std::make_unique<QtSocket>(); }, loop, dataDir, profilesPath, renewMs,
                                [this](std::string_view tag, int, std::string_view text) {
                                    if (tag == "SND") sent.emplace_back(text);
                                });
    }
    std::size_t sentCount(std::string_view command) const {
        std::size_t n = 0;
        // Tagged commands are matched with a leading space, as in " IDLE". DONE is sent without a
        // tag and is matched bare.
        for (const std::string& line : sent) n += line.ends_with(command);
        return n;
    }
    std::vector<std::string> sent;
};

TEST_F(ExchangeWatch, NewMailInTheWatchedFolderIsToldAtOnce) {
    const std::string user = addAccount("watcher");
    dovecot->createFolder(user, "Work");
    // Both folders are ticked and Work comes first, yet the test counts on INBOX being the one
    // watched.
    const int m = mailbox(user, {"Work", "INBOX"});
    ImapMailboxWatch w = watch();
    int news = 0;
    std::optional<ImapEnd> end;
    ASSERT_TRUE(w.start(model, m, {[&] { ++news; }, [&](const ImapEnd& e) { end = e; }}));
    // An early end also stops the wait, so a failed start is reported at once with its reason and
    // not after 20 seconds.
    ASSERT_TRUE(waitFor([&] { return w.watching() || end; })) << "the watch opens";
    ASSERT_FALSE(end) << imapEndText(*end);

    // While the watch waits, the thread sleeps: two seconds of an event loop
    // with nothing but the timer that ends them.
    {
        QEventLoop idle;
        QTimer::singleShot(2000, &idle, &QEventLoop::quit);
        const long before = wakeups();
        idle.exec();
        std::printf("[ figures  ] %ld wakeups in 2 s of watching\n", wakeups() - before);
    }

    // Mail in a folder not watched says nothing; in INBOX (ticked) it does.
    dovecot->deliver(user, mailText("a@example.com", "Elsewhere"), "Work", "");
    // Started before the delivery, so the printed delay includes the time the delivery itself
    // takes.
    QElapsedTimer told;
    told.start();
    dovecot->deliver(user, mailText("b@example.com", "Here"), "", "");
    ASSERT_TRUE(waitFor([&] { return news > 0; })) << "new mail is told";
    std::printf("[ figures  ] new mail told %lld ms after delivery\n", static_cast<long long>(told.elapsed()));
    // One and not two: the earlier mail in Work was not told.
    EXPECT_EQ(news, 1);

    // Stopping only begins the LOGOUT; the end callback arrives while events are processed.
    w.stop();
    ASSERT_TRUE(waitFor([&] { return end.has_value(); }));
    EXPECT_EQ(end->reason, ImapEndReason::Done);
}

TEST_F(ExchangeWatch, TheWatchRenewsItselfAndNeedsAProfileAndATickedFolder) {
    const std::string user = addAccount("renewer");
    const int m = mailbox(user, {"INBOX"});
    // Renewing every 300 ms lets several renewals fit into the 1500 ms spent below.
    ImapMailboxWatch w = watch(300);
    int news = 0;
    std::optional<ImapEnd> end;
    ASSERT_TRUE(w.start(model, m, {[&] { ++news; }, [&](const ImapEnd& e) { end = e; }}));
    ASSERT_TRUE(waitFor([&] { return w.watching(); }));
    // Renewed a few times over; mail still comes through after.
    QElapsedTimer renewing;
    renewing.start();
    while (renewing.elapsed() < 1500) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_FALSE(end);
    // The time may have run out in the middle of a renewal. The count below needs an open IDLE,
    // for example four IDLE and three DONE.
    ASSERT_TRUE(waitFor([&] { return w.watching(); }));
    EXPECT_GE(sentCount(" IDLE"), 3u);
    EXPECT_EQ(sentCount("DONE"), sentCount(" IDLE") - 1) << "each renewal ends the IDLE before";
    dovecot->deliver(user, mailText("c@example.com", "After renewals"), "", "");
    ASSERT_TRUE(waitFor([&] { return news > 0; }));
    w.stop();
    ASSERT_TRUE(waitFor([&] { return end.has_value(); }));
    EXPECT_EQ(end->reason, ImapEndReason::Done);
    EXPECT_EQ(sentCount(" LOGOUT"), 1u);

    // Nothing to watch: nothing is opened.
    const int none = mailbox(user, {});
    // The profile exists, so the refusal comes from a selection without any folder.
    EXPECT_FALSE(watch().start(model, none, {}));
    model.mailboxes[static_cast<std::size_t>(none)].sUser = "no such profile";
    EXPECT_FALSE(watch().start(model, none, {}));
}

}  // namespace
}  // namespace prv::test
