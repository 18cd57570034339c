/*
 * Runs whole mail checks against servers whose replies the tests write by hand, and looks at what
 * was sent, shown, logged and kept. A test sets up settings and mailboxes in the harness, begins a
 * check, raises socket events and feeds replies. Time is moved by hand too, through ticks of 300
 * ms, a fake clock and a loop the test empties itself, so time-outs can be counted in ticks. The
 * POP3 walk, the news fetch and the SMTP replies share one socket and follow one another, so each
 * conversation has to be closed before the next can begin.
 */
#include "core/check/check_cycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include <sys/stat.h>

#include "core/exchange/exchange_mailbox_session.h"
#include "tests/core/check/cycle_harness.h"
#include "tests/support/temp_dir.h"

namespace prv {
namespace {

using test::CycleHarness;

// One POP3 mailbox with `count` messages, answered line by line.
void answerPop3(CycleHarness& h, const std::vector<std::string>& froms) {
    // Plays the server for the mailbox whose connection was just asked for. takeLines empties the
    // record of sent lines, so each expectation sees what the last reply brought about. Lines left
    // from an earlier conversation would fail the first one, so callers that have such lines take
    // them away beforehand.
    h.socket.events->onConnected();
    h.serverSays("+OK ready\r\n");
    EXPECT_EQ(h.socket.takeLines(), std::vector<std::string>{"CAPA"});
    // Refusing CAPA means that no capability is offered, and the session goes on with a plain USER
    // and PASS.
    h.serverSays("-ERR\r\n");
    EXPECT_EQ(h.socket.takeLines(), std::vector<std::string>{"USER user"});
    h.serverSays("+OK\r\n");
    EXPECT_EQ(h.socket.takeLines(), std::vector<std::string>{"PASS secret"});
    h.serverSays("+OK\r\n");
    EXPECT_EQ(h.socket.takeLines(), std::vector<std::string>{"STAT"});
    h.serverSays("+OK " + std::to_string(froms.size()) + " 900\r\n");
    // With nothing waiting the session skips LIST and quits at once.
    if (froms.empty()) {
        EXPECT_EQ(h.socket.takeLines(), std::vector<std::string>{"QUIT"});
    } else {
        EXPECT_EQ(h.socket.takeLines(), std::vector<std::string>{"LIST"});
        std::string list = "+OK\r\n";
        for (std::size_t i = 0; i < froms.size(); ++i) list += std::to_string(i + 1) + " 300\r\n";
        h.serverSays(list + ".\r\n");
        for (std::size_t i = 0; i < froms.size(); ++i) {
            const auto sent = h.socket.takeLines();
            // A failed ASSERT leaves this helper but not the test that called it.
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], "TOP " + std::to_string(i + 1) + " 1");
            // The subjects are "hello 0", "hello 1" and so on, which lets a test reject the mail
            // by its subject as well as by its sender.
            h.serverSays("+OK\r\nFrom: " + froms[i] + "\r\nSubject: hello " + std::to_string(i) +
                         "\r\nDate: Wed, 30 Dec 2026 09:00:00 +0000\r\n\r\nbody\r\n.\r\n");
        }
        const auto quit = h.socket.takeLines();
        ASSERT_FALSE(quit.empty());
        // A rejected message makes the session send DELE before QUIT. The helper then returns with
        // the session open and the DELE line already taken: the caller has to answer DELE and QUIT
        // and confirm the close.
        if (quit.back().rfind("DELE", 0) == 0) return;  // the caller goes on
        EXPECT_EQ(quit.back(), "QUIT");
    }
    h.serverSays("+OK bye\r\n");
    // Confirming the close lets the walk go on to the next mailbox, so two calls in a row serve
    // two mailboxes.
    h.confirmClose();
}

// Rejected mail is deleted and its sender answered through this server.
void answerRejectedSenders(CycleHarness& h, const std::string& smtpServer) {
    // Switches rejection and replies on but chooses no sender: the caller still has to fill
    // rejectFromList or rejectSubjectList.
    h.model.settings.bEmailRejection = 1;
    h.model.settings.bAutoRespond = 1;
    h.model.settings.sSMTPServer = smtpServer;
    h.model.settings.sEmailAddress = "me@example.com";
    h.model.rejectReplyText = "Subject: bounced\r\n\r\nNo.\r\n";
}

TEST(CheckCycle, NoMailboxesCheckNowCompletesEmpty) {
    CycleHarness h;
    // Asking is enough to run a check without any mailbox, and it ends as an empty one instead of
    // a failed one.
    h.cycle().checkNow();
    h.tickUntilIdle();
    ASSERT_EQ(h.window.statuses.size(), 1u);
    EXPECT_EQ(h.window.statuses[0], "Your mailbox is empty! (10:00)");
    EXPECT_EQ(h.window.icons.back(), "nomail.ico");
    EXPECT_TRUE(h.socket.connects.empty());
}

TEST(CheckCycle, NothingStartsWithoutMailboxesUnlessAsked) {
    CycleHarness h;
    h.cycle();
    h.clock.advanceSeconds(3 * 3600);
    h.tickUntilIdle(5);
    EXPECT_TRUE(h.window.statuses.empty());
}

TEST(CheckCycle, FirstCheckAfterWaitMinutesAndTwoSeconds) {
    CycleHarness h;
    h.model.settings.iWaitMinutes = 5;
    h.addMailbox("Home");
    h.cycle();
    // The first check is due after 302 seconds: at 301 nothing may connect, at 303 the mailbox is
    // contacted.
    h.clock.advanceSeconds(5 * 60 + 1);
    h.cycle().tick();
    h.loop.runAll();
    EXPECT_TRUE(h.socket.connects.empty());
    h.clock.advanceSeconds(2);
    h.cycle().tick();
    h.loop.runAll();
    EXPECT_EQ(h.socket.connects, std::vector<std::string>{"pop.example:1110"});
}

TEST(CheckCycle, WalksMailboxesSkippingDisabledAndCompletes) {
    CycleHarness h;
    h.addMailbox("Home");
    // The disabled mailbox stands between the two others, so the walk has to step over it and not
    // merely stop before it.
    h.addMailbox("Old").bDisabled = 1;
    h.addMailbox("Work", kind::Pop3, "work.example");
    h.beginCheck();
    ASSERT_TRUE(h.cycle().running());
    EXPECT_EQ(h.window.hint, "Checking for mail...");

    answerPop3(h, {"a@example.com", "b@example.com"});
    answerPop3(h, {"c@example.com"});
    // A server named without a port gets 110.
    EXPECT_EQ(h.socket.connects,
              (std::vector<std::string>{"pop.example:1110", "work.example:110"}));
    h.tickUntilIdle();
    ASSERT_EQ(h.window.statuses.size(), 1u);
    // The status adds up the mailboxes: 2 + 1 messages.
    EXPECT_EQ(h.window.statuses[0], "You have 3 messages! (10:00)");
    EXPECT_EQ(h.window.caption, "View Headers ( You have 3 messages! (10:00) )");
    EXPECT_EQ(h.cycle().tally().mailboxesWithHeaders, 2);

    const auto& texts = h.cycle().lines().texts();
    const auto& codes = h.cycle().lines().codes();
    EXPECT_EQ(texts[0], "Home  ( 2 messages )");
    const auto disabled = std::find(texts.begin(), texts.end(), "Old  ( Disabled )");
    ASSERT_NE(disabled, texts.end());
    // The codes run parallel to the texts, so the index found in one list reads the other.
    EXPECT_EQ(codes[static_cast<std::size_t>(disabled - texts.begin())], 20000);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Work  ( 1 message )"), texts.end());
}

// Suspending from the tray ends the session being checked and the walk with
// it; ending the session of another mailbox changes nothing.
TEST(CheckCycle, EndingTheCurrentSessionCanStopTheWalk) {
    CycleHarness h;
    // Without news no further connection follows the mailboxes, so the list of connects shows the
    // walk alone.
    h.model.settings.bNews = 0;
    h.addMailbox("Home");
    h.addMailbox("Work", kind::Pop3, "work.example");
    h.beginCheck();
    h.socket.events->onConnected();
    h.serverSays("+OK ready\r\n");
    EXPECT_EQ(h.cycle().checkingMailbox(), 0);

    // Mailbox 0 is being checked, so ending the session of mailbox 1 has no effect on it.
    h.cycle().endMailboxSession(1, "Mailbox disabled!", false);
    EXPECT_EQ(h.cycle().checkingMailbox(), 0);

    // Here -1 stands for whichever mailbox is being checked, and the true ends the walk too: the
    // second mailbox is never connected.
    h.cycle().endMailboxSession(-1, "Parvolant is suspended!", true);
    h.serverSays("+OK bye\r\n");
    h.confirmClose();
    h.tickUntilIdle();
    EXPECT_EQ(h.socket.connects, std::vector<std::string>{"pop.example:1110"});
    // No mailbox is being checked any more, which is told by -1.
    EXPECT_EQ(h.cycle().checkingMailbox(), -1);
    const auto& texts = h.cycle().lines().texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Parvolant is suspended!"), texts.end());
    EXPECT_EQ(h.window.statuses.size(), 1u);
}

TEST(CheckCycle, SilentServerTimesOutAfterTimeOutSeconds) {
    CycleHarness h;
    h.model.settings.bNews = 0;
    h.addMailbox("Silent");
    h.beginCheck();
    h.socket.events->onConnected();
    int ticks = 0;
    // The bound of 200 ticks ends the loop if the time-out never comes, so the test fails instead
    // of hanging.
    while (h.socket.open && ticks < 200) {
        h.cycle().tick();
        h.loop.runAll();
        ++ticks;
    }
    // 30 seconds are 100 ticks of 300 ms (the connect event reset the counter).
    EXPECT_NEAR(ticks, 100, 2);
    h.confirmClose();
    h.tickUntilIdle();
    const auto& texts = h.cycle().lines().texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "TimeOut in server response."), texts.end());
    ASSERT_EQ(h.window.statuses.size(), 1u);
    // With its one mailbox failed the check reached no server at all, and the status says so
    // without naming the mailbox.
    EXPECT_EQ(h.window.statuses[0], "Couldn't connect to any POP3 server! (10:00)");
    EXPECT_EQ(h.window.icons.back(), "nonet.ico");
}

// A server that grants STLS and then says nothing holds the TLS handshake,
// and the handshake an orderly close: one time-out ends the mailbox, shown
// as failed with the reason once, and the walk goes on.
TEST(CheckCycle, AServerSilentAfterGrantingStlsCostsOneTimeOut) {
    CycleHarness h;
    h.model.settings.bNews = 0;
    h.addMailbox("Home");
    h.addMailbox("Work", kind::Pop3, "work.example");
    h.beginCheck();
    h.socket.events->onConnected();
    h.serverSays("+OK ready\r\n");
    // The answer to CAPA offers STLS, and the next reply grants it. From then on the server is
    // silent, with the handshake begun.
    h.serverSays("+OK\r\nSTLS\r\n.\r\n");
    h.serverSays("+OK Begin TLS\r\n");
    ASSERT_EQ(h.socket.tlsStarts, 1);
    int ticks = 0;
    // The bound lies above two time-outs of 100 ticks each: a second wait, for the close, would
    // show up as about 200 ticks and fail the expectation below.
    for (; h.cycle().checkingMailbox() == 0 && ticks < 250; ++ticks) {
        h.cycle().tick();
        h.loop.runAll();
    }
    EXPECT_NEAR(ticks, 100, 2) << "one time-out of 30 seconds";
    ASSERT_EQ(h.cycle().checkingMailbox(), 1);
    const auto texts = h.cycle().lines().texts();
    EXPECT_EQ(texts.front(), "Home  ( Error )");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "TimeOut in server response."), 1);
    // Drops what the first session sent, since answerPop3 expects CAPA as the first line.
    h.socket.takeLines();
    answerPop3(h, {});
    h.tickUntilIdle();
    EXPECT_EQ(h.window.statuses.at(0), "Home: TimeOut in server response. (10:00)");
}

// A mailbox that fails is never reported as empty: the status names it,
// whatever the other mailbox found.
TEST(CheckCycle, FailedMailboxIsNamedInTheStatus) {
    using Fault = std::function<void(CycleHarness&)>;
    // Ends with PASS sent and unanswered: greeting, refused CAPA, accepted USER. Each fault then
    // decides what comes next.
    const auto upToPass = [](CycleHarness& h) {
        h.socket.events->onConnected();
        h.serverSays("+OK ready\r\n");
        h.serverSays("-ERR\r\n");
        h.serverSays("+OK\r\n");
        h.socket.takeLines();
    };
    const auto closedByServer = [](CycleHarness& h) {
        // The socket is marked closed before the event is raised, as the other side ended the
        // connection. There is then no close of our own to confirm.
        h.socket.open = false;
        h.socket.events->onClosed();
        h.loop.runAll();
    };
    struct Case {
        const char* name;
        Fault fault;
        std::vector<std::string> otherMailbox;
        const char* status;
    } cases[] = {
        {"bad greeting",
         [](CycleHarness& h) {
             h.socket.events->onConnected();
             h.serverSays("-ERR go away\r\n");
         },
         {}, "Home: Couldn't connect to server. (10:00)"},
        {"wrong password",
         [&](CycleHarness& h) {
             upToPass(h);
             h.serverSays("-ERR [AUTH] Authentication failed.\r\n");
             h.confirmClose();
         },
         {}, "Home: Couldn't verify password. (10:00)"},
        {"closed after PASS",
         [&](CycleHarness& h) {
             upToPass(h);
             closedByServer(h);
         },
         {}, "Home: The server closed the connection. (10:00)"},
        {"STAT refused",
         [&](CycleHarness& h) {
             upToPass(h);
             h.serverSays("+OK\r\n");
             h.serverSays("-ERR mailbox locked\r\n");
             h.confirmClose();
         },
         {}, "Home: Couldn't retreive mailbox status. (10:00)"},
        {"socket error",
         [&](CycleHarness& h) {
             upToPass(h);
             h.socket.events->onError(10054, "Connection reset by peer");
             h.loop.runAll();
             h.confirmClose();
         },
         {}, "Home: Connection reset by peer (10:00)"},
        {"time-out",
         [](CycleHarness& h) {
             h.socket.events->onConnected();
             h.serverSays("+OK ready\r\n");
             // The time-out needs about 100 ticks, so 120 are enough. The loop stops once the walk
             // has moved on, or its ticks would count against the second mailbox.
             for (int i = 0; i < 120 && h.cycle().checkingMailbox() == 0; ++i) {
                 h.cycle().tick();
                 h.loop.runAll();
                 // Confirmed in each round, because the time-out closes the session at a tick the
                 // test does not know in advance.
                 h.confirmClose();
             }
         },
         {}, "Home: TimeOut in server response. (10:00)"},
        {"mail elsewhere",
         [&](CycleHarness& h) {
             upToPass(h);
             closedByServer(h);
         },
         {"a@example.com"}, "You have 1 message! Home: The server closed the connection. (10:00)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CycleHarness h;
        h.model.settings.bNews = 0;
        h.addMailbox("Home");
        h.addMailbox("Work", kind::Pop3, "work.example");
        h.beginCheck();
        c.fault(h);
        // Some faults leave lines behind, and answerPop3 for the second mailbox has to start with
        // none.
        h.socket.takeLines();
        // Whatever the fault was, the walk must have reached the second mailbox, otherwise there
        // is nobody to answer.
        ASSERT_EQ(h.cycle().checkingMailbox(), 1);
        answerPop3(h, c.otherMailbox);
        h.tickUntilIdle();
        ASSERT_EQ(h.window.statuses.size(), 1u);
        EXPECT_EQ(h.window.statuses[0], c.status);
        // The failure is counted once, even where the session met an error and then a close as
        // well.
        EXPECT_EQ(h.cycle().tally().failures.size(), 1u);
    }
}

// A server that drips a few bytes at a time, quickly enough for the
// low-speed rule, never lets the time-out run out; the mailbox's deadline
// (20 time-outs) ends it, and the walk goes on.
TEST(CheckCycle, DrippingServerMeetsTheMailboxDeadline) {
    CycleHarness h;
    h.model.settings.bNews = 0;
    // 20 time-outs of 3 seconds make the 60, and 60 / 0.3 gives the 200 ticks.
    h.model.settings.iTimeOut = 3;  // deadline 60 seconds: 200 ticks
    h.addMailbox("Drip");
    h.addMailbox("Work", kind::Pop3, "work.example");
    h.beginCheck();
    h.socket.events->onConnected();
    int ticks = 0;
    for (; h.cycle().checkingMailbox() == 0 && ticks < 1000; ++ticks) {
        // 30 bytes in each tick of 0.3 seconds stay above the 64 bytes a second of the low-speed
        // rule. There is no line end among them, so the greeting never becomes complete.
        h.serverSays(std::string(30, '+'));  // 100 bytes a second
        h.cycle().tick();
        h.loop.runAll();
        h.confirmClose();
    }
    EXPECT_NEAR(ticks, 200, 3);
    ASSERT_EQ(h.cycle().checkingMailbox(), 1);
    answerPop3(h, {});
    h.tickUntilIdle();
    EXPECT_EQ(h.window.statuses.at(0), "Drip: TimeOut in server response. (10:00)");
}

// The news fetch ends at its bound or its deadline; nothing is shown.
TEST(CheckCycle, EndlessOrDrippingNewsIsCutOff) {
    // Two ways never to finish: a flood that has to meet the bound on size, and a drip that has to
    // meet the deadline.
    for (const bool drip : {false, true}) {
        CycleHarness h;
        h.model.settings.bNews = 1;
        h.options.newsHost = "news.example";
        h.addMailbox("Home");
        h.beginCheck();
        answerPop3(h, {});
        h.tickUntilIdle();
        ASSERT_EQ(h.cycle().socketMode(), SocketMode::News);
        h.socket.events->onConnected();
        // The first line is the number of the news. The text after it never ends.
        h.serverSays("9\r\n");
        int ticks = 0;
        for (; h.socket.open && ticks < 1000; ++ticks) {
            h.serverSays(std::string(drip ? 30 : 64 * 1024, 'x'));  // 100 bytes a second, or endless
            h.cycle().tick();
        }
        EXPECT_FALSE(h.socket.open) << drip;
        // The deadline of two minutes is 400 ticks. The flood is cut by its size, so no number of
        // ticks is expected of it.
        if (drip) EXPECT_NEAR(ticks, 400, 3);
        h.confirmClose();
        // What had arrived before the cut is dropped, not shown in part.
        EXPECT_TRUE(h.window.news.empty()) << drip;
        EXPECT_EQ(h.cycle().socketMode(), SocketMode::Idle) << drip;
    }
}

TEST(CheckCycle, WebAndExchangeKindsAreListedAsNotSupportedYet) {
    // Neither webMailbox nor exchangeMailbox is set in this harness, so there is no session to
    // hand these kinds to.
    CycleHarness h;
    h.addMailbox("Web", kind::Hotmail);
    h.addMailbox("Office", kind::Exchange);
    h.cycle().checkNow();
    h.tickUntilIdle();
    EXPECT_TRUE(h.socket.connects.empty());
    const auto& texts = h.cycle().lines().texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "Checking Hotmail mailboxes is not supported yet."),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "Checking Exchange mailboxes is not supported yet."),
              texts.end());
    ASSERT_EQ(h.window.statuses.size(), 1u);
    // Each mailbox is named with its own reason, and a semicolon separates the two.
    EXPECT_EQ(h.window.statuses[0],
              "Web: Checking Hotmail mailboxes is not supported yet.; "
              "Office: Checking Exchange mailboxes is not supported yet. (10:00)");
}

// A check of one mailbox whose one message is rejected, up to the SMTP
// connection for the reply.
void rejectOneSenderAndConnectToSmtp(CycleHarness& h) {
    // The reject settings have to be in place before this call: answerPop3 then stops at the DELE,
    // and the two replies below answer DELE and QUIT. Without them it would play the session to
    // its end.
    h.addMailbox("Home");
    h.beginCheck();
    answerPop3(h, {"bulk@spam.example"});
    h.serverSays("+OK deleted\r\n");
    h.serverSays("+OK bye\r\n");
    h.confirmClose();
    h.tickUntilIdle();
    // Stops here if no reply was queued. The caller goes on regardless, as the ASSERT leaves this
    // helper alone.
    ASSERT_TRUE(h.cycle().sendingMail());
    h.socket.events->onConnected();
}

TEST(CheckCycle, NewsOnceThenQueuedRepliesOnTheSameSocket) {
    CycleHarness h;
    h.model.settings.bNews = 1;
    // The server below offers number 4, which is above the stored 3, so the text is shown and the
    // new number stored.
    h.model.settings.iLastNews = 3;
    answerRejectedSenders(h, "smtp.example:2525");
    h.model.rejectFromList = {"spam.example"};
    // Has to come after answerRejectedSenders, which sets a reply text of its own.
    h.model.rejectReplyText = "Subject: Mail has bounced\r\n\r\nGo away.\r\n";
    h.options.newsHost = "news.example:8080";
    h.addMailbox("Home");
    h.beginCheck();

    answerPop3(h, {"Spammer <bulk@spam.example>"});
    // The DELE was taken by answerPop3, and QUIT waits until the server has confirmed the
    // deletion.
    EXPECT_EQ(h.socket.takeLines(), std::vector<std::string>{});
    h.serverSays("+OK deleted\r\n");
    EXPECT_EQ(h.socket.takeLines(), std::vector<std::string>{"QUIT"});
    h.serverSays("+OK bye\r\n");
    h.confirmClose();
    h.tickUntilIdle();
    // The rejected message is not counted, so the mailbox is reported as empty.
    EXPECT_EQ(h.window.statuses.back(), "Your mailbox is empty! (10:00)");

    // News: the bare request, then the file, then the close.
    ASSERT_EQ(h.socket.connects.back(), "news.example:8080");
    EXPECT_EQ(h.cycle().socketMode(), SocketMode::News);
    h.socket.events->onConnected();
    EXPECT_EQ(h.socket.takeLines(), std::vector<std::string>{"GET /infoprv32.txt"});
    h.serverSays("4\r\nNew release!\r\n");
    // The close by the server marks the end of the news file, and the same socket is then
    // connected to the mail server.
    h.socket.open = false;
    h.socket.events->onClosed();
    h.loop.runAll();
    ASSERT_EQ(h.window.news.size(), 1u);
    EXPECT_EQ(h.model.settings.iLastNews, 4);
    // The settings are saved once, for the new number.
    EXPECT_EQ(h.saves, 1);

    // The reply to the rejected sender, in one SMTP conversation.
    ASSERT_EQ(h.socket.connects.back(), "smtp.example:2525");
    EXPECT_TRUE(h.cycle().sendingMail());
    h.socket.events->onConnected();
    h.serverSays("220 smtp.example\r\n");
    // EHLO, to hear whether the server offers STARTTLS; this one does not.
    EXPECT_EQ(h.socket.takeLines(), std::vector<std::string>{"EHLO desk.example"});
    // An answer without STARTTLS or AUTH leads straight to MAIL FROM.
    h.serverSays("250 hi\r\n");
    EXPECT_EQ(h.socket.takeLines(), std::vector<std::string>{"MAIL FROM: <me@example.com>"});
    h.serverSays("250 ok\r\n");
    EXPECT_EQ(h.socket.takeLines(), std::vector<std::string>{"RCPT TO: <bulk@spam.example>"});
    h.serverSays("250 ok\r\n");
    EXPECT_EQ(h.socket.takeLines(), std::vector<std::string>{"DATA"});
    h.serverSays("354 go\r\n");
    const auto mail = h.socket.takeLines();
    ASSERT_GE(mail.size(), 3u);
    // The reply goes to the bare address, without the display name "Spammer".
    EXPECT_EQ(mail[0], "To: bulk@spam.example");
    h.serverSays("250 queued\r\n");
    EXPECT_EQ(h.socket.takeLines(), std::vector<std::string>{"QUIT"});
    h.serverSays("221 bye\r\n");
    h.socket.open = false;
    h.socket.events->onClosed();
    h.loop.runAll();
    EXPECT_FALSE(h.cycle().sendingMail());
    EXPECT_TRUE(h.cycle().replyQueue().empty());
    // The task after the check counts as finished once the mail has gone, not when the mailboxes
    // are done.
    EXPECT_EQ(h.window.finished, 1);

    // The next check does not fetch news again.
    h.beginCheck();
    answerPop3(h, {});
    h.tickUntilIdle();
    EXPECT_EQ(h.window.finished, 2);
    // The last connection is the mailbox's: neither the news host nor the mail server was
    // contacted again.
    EXPECT_EQ(h.socket.connects.back(), "pop.example:1110");
}

// A conversation that fails is told as a failed mailbox is: a line naming
// the server and its reply, and the status; the mail stays queued. Without
// a server the mail cannot wait for one.
TEST(CheckCycle, FailureToSendIsShownWithTheServerAndItsReply) {
    CycleHarness h;
    h.model.settings.bNews = 0;
    answerRejectedSenders(h, "smtp.example:2525");
    // A login of its own for sending, so that the server can refuse it.
    h.model.security.submission = {ConnectionSecurity::None, SubmissionLogin::Own, "", "me", "wrong", ""};
    h.model.rejectFromList = {"spam.example"};
    rejectOneSenderAndConnectToSmtp(h);
    // In turn these answer the connection, EHLO, the login and QUIT. The 535 is the reply the
    // shown line has to carry.
    for (const char* reply : {"220 hi\r\n", "250-hi\r\n250 AUTH PLAIN\r\n", "535 5.7.8 Authentication failed\r\n",
                              "221 bye\r\n"}) {
        h.serverSays(reply);
    }
    h.socket.open = false;
    h.socket.events->onClosed();
    h.loop.runAll();

    const std::string line = "Couldn't send mail through smtp.example:2525: 535 5.7.8 Authentication failed";
    EXPECT_EQ(h.cycle().lines().texts().back(), line);
    // The result of the mailboxes stays in front and the failure is added behind it. Hint and
    // caption show the same text.
    EXPECT_EQ(h.cycle().statusText(), "Your mailbox is empty! (10:00) " + line);
    EXPECT_EQ(h.window.hint, h.cycle().statusText());
    EXPECT_EQ(h.window.caption, "View Headers ( " + h.cycle().statusText() + " )");
    EXPECT_EQ(h.cycle().sendingFailures(), std::vector<std::string>{line});
    // A refused login keeps the mail for a later check, where a missing server, further below,
    // drops it.
    EXPECT_EQ(h.cycle().replyQueue().size(), 1u);
    EXPECT_EQ(h.window.finished, 1);

    // No server set: the mail is dropped, and that is told too.
    h.model.settings.sSMTPServer = "";
    h.model.security.submission = {};
    // Clears the lines of the SMTP conversation before answerPop3 looks for CAPA.
    h.socket.takeLines();
    h.beginCheck();
    answerPop3(h, {});
    h.tickUntilIdle();
    h.loop.runAll();
    // The mail kept by the failed conversation is the one given up here, as this check itself
    // found nothing to reject.
    EXPECT_TRUE(h.cycle().replyQueue().empty());
    EXPECT_EQ(h.cycle().lines().texts().back(), "Couldn't send mail: no SMTP server is set.");
    EXPECT_EQ(h.cycle().statusText(), "Your mailbox is empty! (10:00) Couldn't send mail: no SMTP server is set.");
    EXPECT_EQ(h.window.finished, 2);
}

// "Check now" in the middle of DATA waits for the mail; then the requested
// check runs, and so do the scheduled ones after it.
TEST(CheckCycle, CheckRequestedWhileSendingWaitsForTheMail) {
    CycleHarness h;
    h.model.settings.bNews = 0;
    h.model.settings.iCheckTime = 1;
    answerRejectedSenders(h, "smtp.example:2525");
    h.model.rejectFromList = {"spam.example"};
    rejectOneSenderAndConnectToSmtp(h);
    // These answer the connection, EHLO, MAIL and RCPT, so DATA has been sent and its 354 is still
    // to come.
    for (const char* reply : {"220 hi\r\n", "250 hi\r\n", "250 ok\r\n", "250 ok\r\n"}) {
        h.serverSays(reply);
    }
    h.socket.takeLines();

    h.cycle().checkNow();
    h.cycle().tick();
    h.loop.runAll();
    // One connection to the mailbox and one to the mail server. A third would mean that the new
    // check had taken the socket.
    EXPECT_EQ(h.socket.connects.size(), 2u) << "the SMTP socket was taken away";
    EXPECT_TRUE(h.cycle().sendingMail());
    EXPECT_FALSE(h.cycle().running());

    // The 354 lets the mail go out, the 250 accepts it, and the 221 answers QUIT.
    h.serverSays("354 go\r\n");
    h.serverSays("250 queued\r\n");
    h.serverSays("221 bye\r\n");
    h.socket.open = false;
    h.socket.events->onClosed();
    h.loop.runAll();
    EXPECT_FALSE(h.cycle().sendingMail());
    EXPECT_TRUE(h.cycle().replyQueue().empty());
    // The kept request starts from the loop, without another tick.
    ASSERT_TRUE(h.cycle().running()) << "the requested check follows";
    h.socket.takeLines();
    answerPop3(h, {});
    h.tickUntilIdle();
    EXPECT_EQ(h.window.statuses.size(), 2u);

    // A minute later the interval brings the next check.
    h.clock.advanceSeconds(61);
    h.cycle().tick();
    h.loop.runAll();
    EXPECT_TRUE(h.cycle().running());
    // Mailbox, mail server, the requested check and the scheduled one.
    EXPECT_EQ(h.socket.connects.size(), 4u);
}

// Escape sequences, a bell and a right-to-left override from a sender and
// from the news reach neither the header lines nor the news window nor the log.
TEST(CheckCycle, ControlCharactersAreNotShownOrLogged) {
    // Declared before the harness, so the directory outlives the log that is written into it.
    test::TempDir dir;
    CycleHarness h;
    h.log = ProtocolLog(dir.file("prvln32a.log"), &h.clock);
    h.model.settings.bNews = 1;
    h.options.newsHost = "news.example";
    h.addMailbox("Home");
    h.beginCheck();
    // The encoded name hides an escape (1B), a bell (07) and the right-to-left override (E2 80
    // AE). They become visible to a filter only after decoding, so filtering the raw header would
    // miss them.
    answerPop3(h, {"=?UTF-8?Q?Ann=1B]0;owned=07=E2=80=AE?= <a@example.com>"});
    h.tickUntilIdle();
    h.socket.events->onConnected();
    h.serverSays("9\r\nNew\x1b[2J release\r\n");
    h.socket.open = false;
    h.socket.events->onClosed();
    h.loop.runAll();

    // The UTF-8 form of U+FFFD. Each unwanted character turns into one mark, so the three bytes of
    // the override give a single one, next to that of the bell.
    const std::string mark = "\xEF\xBF\xBD";
    const auto& texts = h.cycle().lines().texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "From:\t Ann" + mark + "]0;owned" + mark + mark + " <a@example.com>"),
              texts.end());
    ASSERT_EQ(h.window.news.size(), 1u);
    // The line end is kept: the news may span several lines.
    EXPECT_EQ(h.window.news[0], "New" + mark + "[2J release\r\n");
    std::ifstream in(dir.file("prvln32a.log"), std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Shows that the log was written at all. An empty file would pass the next expectation without
    // proving anything.
    EXPECT_NE(log.find("REC"), std::string::npos);
    EXPECT_EQ(log.find('\x1b'), std::string::npos);
}

TEST(CheckCycle, HostileEncodedSenderCannotInjectSmtpCommands) {
    // "x@evil.example>\r\nRCPT TO:<victim@other.example" hidden in a B word.
    CycleHarness h;
    h.model.settings.bNews = 0;
    answerRejectedSenders(h, "smtp.example");
    // Rejecting by subject, since the sender's address is hidden in the encoded word. answerPop3
    // sends "hello 0", which this entry catches.
    h.model.rejectSubjectList = {"hello"};
    h.addMailbox("Home");
    h.beginCheck();
    answerPop3(h, {"=?UTF-8?B?eEBldmlsLmV4YW1wbGU+DQpSQ1BUIFRPOjx2aWN0aW1Ab3RoZXIuZXhhbXBsZQ==?="});
    // answerPop3 returned at the DELE and took it, so nothing else may have been sent before the
    // server confirms it.
    EXPECT_EQ(h.socket.sent, std::vector<std::string>{}) << "DELE was taken already";
    h.serverSays("+OK deleted\r\n");
    h.serverSays("+OK bye\r\n");
    h.confirmClose();
    h.tickUntilIdle();

    // The rejected mail was deleted, but its sender is no recipient: nothing
    // was queued and no SMTP conversation began.
    EXPECT_TRUE(h.cycle().replyQueue().empty());
    // With an empty queue the mail server is not even connected.
    EXPECT_EQ(h.socket.connects, std::vector<std::string>{"pop.example:1110"});
    EXPECT_EQ(h.window.finished, 1);
}

TEST(CheckCycle, AcknowledgeResetsIconAndStopsRepeats) {
    CycleHarness h;
    h.model.settings.bNews = 0;
    h.model.settings.bLoopWav = 1;
    h.model.settings.iLoopWav = 3;
    h.model.settings.bPlayWave = 1;
    h.model.settings.sWave = "ding.wav";
    h.addMailbox("Home");
    h.beginCheck();
    answerPop3(h, {"a@example.com"});
    h.tickUntilIdle();
    EXPECT_FALSE(h.cycle().acknowledged());
    // Finishing the check may have handed over plans already, so the repeats are counted from
    // here.
    const std::size_t plans = h.window.plans.size();
    // Ten ticks of 300 ms are the 3 seconds of iLoopWav, enough for exactly one repeat.
    for (int i = 0; i < 10; ++i) h.cycle().tick();  // 3 seconds
    ASSERT_EQ(h.window.plans.size(), plans + 1) << "the sound repeats";
    EXPECT_EQ(h.window.plans.back().soundQueue, std::vector<std::string>{"ding.wav"});

    // A stored 0 repeats after a second (4 ticks), not on every tick.
    h.model.settings.iLoopWav = 0;
    for (int i = 0; i < 10; ++i) h.cycle().tick();
    // Ten ticks hold two repeats of 4 ticks each. With the one before, that makes three.
    EXPECT_EQ(h.window.plans.size(), plans + 3);

    h.cycle().acknowledge();
    EXPECT_EQ(h.window.icons.back(), "gotmail.ico");
    // Twenty ticks would bring five more repeats at this pace.
    for (int i = 0; i < 20; ++i) h.cycle().tick();
    EXPECT_EQ(h.window.plans.size(), plans + 3) << "no repeats after acknowledge";
}

}  // namespace
}  // namespace prv

namespace prv {
namespace {

// Stands in for a web mailbox and records what the cycle passes on to it. start has to come first,
// as it stores the environment and the channel that the other calls use.
struct FakeWeb final : MailboxSession {
    void start(int mailbox, SessionEnv& e, SessionChannel& c) override {
        started.push_back(mailbox);
        env = &e;
        channel = &c;
        c.connectTo("web.example", 80);
    }
    void onConnected() override {
        events.push_back("connected");
        channel->sendRaw("GET / HTTP/1.1\r\nHost: web.example\r\n\r\n");
    }
    void receive(std::string_view data) override { events.push_back("data " + std::string(data)); }
    void onClosed() override {
        events.push_back("closed");
        // The session itself has to ask for the next mailbox when it is over. Without this call
        // the walk would stay at this one.
        channel->startNextMailbox();
    }
    bool abort(const SessionEnd& end) override {
        // The session posts the reason as a line, under the mailbox started last, so started must
        // not be empty here.
        env->lines.post(end.text, mailboxLineCode(started.back()));
        events.push_back("abort " + end.text);
        return true;
    }
    SessionEnv* env = nullptr;
    SessionChannel* channel = nullptr;
    std::vector<int> started;
    std::vector<std::string> events;
};

// Answers inside check itself, before it returns, so the walk goes on without a tick or a socket
// event.
struct FakeExchange final : ExchangeMailboxCheck {
    void check(int mailbox, ExchangeCheckContext, std::function<void(Result)> done) override {
        checked.push_back(mailbox);
        done(Result::Done);
    }
    void abort() override { ++aborts; }
    std::vector<int> checked;
    int aborts = 0;
};

TEST(CheckCycleKinds, OtherKindsAreHandedToTheirCheckers) {
    CycleHarness h;
    h.model.settings.bNews = 0;
    FakeExchange exchange;
    // The fake is the checker behind the real session class, so the hand-over from one to the
    // other is part of the test.
    ExchangeMailboxSession exchangeSession{exchange};
    FakeWeb web;
    h.addMailbox("Office", kind::Exchange);
    h.addMailbox("Web", kind::Yahoo);
    h.addMailbox("Home");
    h.exchangeMailbox = &exchangeSession;
    h.webMailbox = &web;
    h.beginCheck();

    // The Exchange mailbox was done at once, so by the end of beginCheck the web mailbox has been
    // started too. The numbers are the positions in the list of mailboxes.
    EXPECT_EQ(exchange.checked, std::vector<int>{0});
    ASSERT_EQ(web.started, std::vector<int>{1});
    // Only the web session asked for a connection: the Exchange check does not use the cycle's
    // socket.
    EXPECT_EQ(h.socket.connects, std::vector<std::string>{"web.example:80"});
    h.socket.events->onConnected();
    // What was sent in one call comes back as one entry, without the line ends that close it.
    EXPECT_EQ(h.socket.takeLines(),
              std::vector<std::string>{"GET / HTTP/1.1\r\nHost: web.example"});
    h.serverSays("<html></html>");
    h.socket.open = false;
    h.socket.events->onClosed();
    h.loop.runAll();
    EXPECT_EQ(web.events, (std::vector<std::string>{"connected", "data <html></html>", "closed"}));
    // The walk went on to the POP3 mailbox.
    EXPECT_EQ(h.socket.connects.back(), "pop.example:1110");
}

TEST(CheckCycleKinds, TimeOutOfAWebMailboxReachesItsSession) {
    CycleHarness h;
    FakeWeb web;
    h.addMailbox("Web", kind::Hotmail);
    h.webMailbox = &web;
    h.beginCheck();
    // One tick beyond the 100 that make 30 seconds.
    for (int i = 0; i < 101; ++i) h.cycle().tick();
    ASSERT_FALSE(web.events.empty());
    EXPECT_EQ(web.events.back(), "abort TimeOut in server response.");
    const auto& texts = h.cycle().lines().texts();
    // This line was posted by the fake's abort, which shows that the session got the text of the
    // time-out and could still use its environment.
    EXPECT_EQ(texts.back(), "TimeOut in server response.");
}

// A reply that grows by less than 64 bytes a second over a time-out ends as a
// time-out does, whatever the protocol; a faster drip is left to the deadline.
TEST(CheckCycleLowSpeed, ADrippingReplyEndsWithinOneTimeOut) {
    enum class Where { Pop3, Web, News, Smtp };
    // One byte per tick is about 3 bytes a second, below the 64, so one time-out ends it: 3 s /
    // 0.3 = 10 ticks, 20 s give 67, 50 s give 167. Thirty bytes per tick are 100 a second and last
    // until the deadline: 60 s are 200 ticks, 120 s are 400, 300 s are 1000.
    struct Case {
        const char* name;
        Where where;
        std::size_t bytesPerTick;
        int ticks;  // until the session ended
    } cases[] = {
        // iTimeOut 3: a window of 10 ticks, a deadline of 200.
        {"POP3, 3 bytes a second", Where::Pop3, 1, 10},
        {"POP3, 100 bytes a second", Where::Pop3, 30, 200},
        {"web page, 3 bytes a second", Where::Web, 1, 10},
        // News: its own time-out of 20 seconds, its deadline of 2 minutes.
        {"news, 3 bytes a second", Where::News, 1, 67},
        {"news, 100 bytes a second", Where::News, 30, 400},
        // Mail: its own time-out of 50 seconds, its deadline of 5 minutes.
        {"mail, 3 bytes a second", Where::Smtp, 1, 167},
        {"mail, 100 bytes a second", Where::Smtp, 30, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CycleHarness h;
        FakeWeb web;
        h.webMailbox = &web;
        h.model.settings.iTimeOut = 3;
        // The other rows need the news off, or it would take the socket after the mailboxes.
        h.model.settings.bNews = c.where == Where::News ? 1 : 0;
        h.options.newsHost = "news.example";
        // How the end shows differs by protocol, so each branch sets its own test, to be asked
        // before every tick.
        std::function<bool()> ended;
        if (c.where == Where::Web) {
            h.addMailbox("Web", kind::Hotmail);
            h.beginCheck();
            // The fake stays the current mailbox after abort, so its recorded event is the sign
            // and not the mailbox number.
            ended = [&] { return !web.events.empty() && web.events.back().starts_with("abort"); };
        } else if (c.where == Where::Pop3) {
            h.addMailbox("Drip");
            h.beginCheck();
            ended = [&] { return h.cycle().checkingMailbox() != 0; };
        } else if (c.where == Where::News) {
            h.addMailbox("Home");
            h.beginCheck();
            // News and mail are reached through a complete mailbox check first, played at full
            // speed so that it does not touch the counts.
            answerPop3(h, {});
            h.tickUntilIdle();
            ASSERT_EQ(h.cycle().socketMode(), SocketMode::News);
            ended = [&] { return !h.socket.open; };
        } else {
            answerRejectedSenders(h, "smtp.example");
            h.model.rejectFromList = {"spam.example"};
            h.addMailbox("Home");
            h.beginCheck();
            answerPop3(h, {"bulk@spam.example"});
            h.serverSays("+OK deleted\r\n");
            h.serverSays("+OK bye\r\n");
            h.confirmClose();
            h.tickUntilIdle();
            ASSERT_TRUE(h.cycle().sendingMail());
            // The mail session says QUIT when it gives up. Each call takes the lines away, so a
            // QUIT is seen once.
            ended = [&] { return std::ranges::count(h.socket.takeLines(), "QUIT") > 0; };
        }
        h.socket.events->onConnected();
        // Clears what was sent on connecting, before the ticks are counted.
        h.socket.takeLines();
        int ticks = 0;
        // Twice the longest row, so a session that never ends makes the row fail and not hang.
        for (; !ended() && ticks < 2000; ++ticks) {
            // Digits without a line end: in none of the protocols does this become a whole line,
            // so the session keeps waiting for the rest.
            h.serverSays(std::string(c.bytesPerTick, '2'));
            h.cycle().tick();
            h.loop.runAll();
            h.confirmClose();
        }
        EXPECT_NEAR(ticks, c.ticks, 2);
    }
}

// The rule judges replies, not the pauses between them: a server that thinks
// for most of a time-out before each whole reply is checked to the end.
TEST(CheckCycleLowSpeed, AServerThatThinksBeforeEachReplyIsNotCut) {
    CycleHarness h;
    h.model.settings.bNews = 0;
    h.model.settings.iTimeOut = 3;
    h.addMailbox("Slow");
    h.beginCheck();
    h.socket.events->onConnected();
    // Nine ticks are 2.7 seconds, one tick short of the time-out of 3. Each whole reply has to
    // start the count again.
    const auto after9Ticks = [&](std::string_view reply) {
        for (int i = 0; i < 9; ++i) {
            h.cycle().tick();
            h.loop.runAll();
        }
        h.serverSays(reply);
    };
    // Eight replies, from the greeting through CAPA, USER, PASS, STAT, LIST and TOP to QUIT. With
    // nine ticks before each that makes 72 ticks, far more than one time-out but well below the
    // deadline of 200.
    for (const char* reply : {"+OK ready\r\n", "-ERR\r\n", "+OK\r\n", "+OK\r\n", "+OK 1 900\r\n",
                              "+OK\r\n1 900\r\n.\r\n",
                              "+OK\r\nFrom: a@example.com\r\nSubject: s\r\n\r\nb\r\n.\r\n", "+OK bye\r\n"}) {
        // Names the reply before which the session was cut, if it was.
        ASSERT_EQ(h.cycle().checkingMailbox(), 0) << reply;
        after9Ticks(reply);
    }
    h.confirmClose();
    h.tickUntilIdle();
    ASSERT_EQ(h.window.statuses.size(), 1u);
    EXPECT_EQ(h.window.statuses[0], "You have 1 message! (10:00)");
}

}  // namespace
}  // namespace prv

namespace prv {
namespace {

TEST(CheckCycleDialUp, FailedDialEndsTheCheckAndRetriesLater) {
    CycleHarness h;
    h.model.settings.bUseDialup = 1;
    h.model.settings.iDialTime = 0;
    h.model.settings.iReDialTime = 5;
    // The fake answers the dial with this text, so the check is over by the end of beginCheck.
    h.dialUp.failWith = "RasDial failed: The modem did not answer.";
    h.addMailbox("Home");
    h.beginCheck();
    EXPECT_TRUE(h.socket.connects.empty()) << "nothing to dial, no server contacted";
    ASSERT_EQ(h.window.statuses.size(), 1u);
    EXPECT_EQ(h.window.statuses[0], "Couldn't connect to any POP3 server! (10:00)");
    EXPECT_EQ(h.window.icons.back(), "nonet.ico");
    EXPECT_EQ(h.cycle().lines().texts().front(), "RasDial failed: The modem did not answer.");
    // The next try comes iReDialTime minutes later, not an interval later.
    h.clock.advanceSeconds(5 * 60 - 2);
    h.cycle().tick();
    h.loop.runAll();
    EXPECT_EQ(h.window.statuses.size(), 1u);
    h.clock.advanceSeconds(3);
    h.cycle().tick();
    h.loop.runAll();
    EXPECT_EQ(h.window.statuses.size(), 2u);
}

}  // namespace
}  // namespace prv

namespace prv {
namespace {

TEST(CheckCycleStatusLog, OneLinePerCheckWhenSwitchedOn) {
    test::TempDir dir;
    CycleHarness h;
    h.dataDir = dir.path().string() + "/";
    h.model.settings.bCheckingLoggFile = 1;
    // There is no mailbox in this harness, so each check ends with the same short status, which
    // makes the log easy to predict.
    h.beginCheck();
    h.tickUntilIdle();
    struct stat st{};
    ASSERT_EQ(::stat(dir.file("prvln32.log").c_str(), &st), 0);
    // A log that did not exist yet is created for its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::chmod(dir.file("prvln32.log").c_str(), 0664);
    // Moves the clock by a minute, so the two lines differ in their time and a repeated line could
    // not pass for the second check.
    h.clock.advanceSeconds(60);
    h.beginCheck();
    h.tickUntilIdle();
    std::ifstream in(dir.file("prvln32.log"));
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The date and time lead the line, so the status is logged without the "(10:00)" the window
    // shows.
    EXPECT_EQ(log, "2026-12-30 10:00\tYour mailbox is empty!\n2026-12-30 10:01\tYour mailbox is empty!\n");
    ASSERT_EQ(::stat(dir.file("prvln32.log").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a wider log is narrowed";

    h.model.settings.bCheckingLoggFile = 0;
    h.beginCheck();
    h.tickUntilIdle();
    std::ifstream again(dir.file("prvln32.log"));
    // Switched off, a further check leaves the file as it was, with its two lines.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), log);
}

}  // namespace
}  // namespace prv
