// The dial-up steps of a check and the task after it: dialling, the hang-up
// policy, the pager call, and the new check after the system woke.
#include <gtest/gtest.h>

#include "core/check/after_check_task.h"
#include "core/check/hang_up_at_end.h"
#include "tests/core/check/cycle_harness.h"

namespace prv {
namespace {

using test::CycleHarness;

// One whole check of the one mailbox, the task after it included.
void check(CycleHarness& h, const std::vector<std::string>& froms) {
    h.beginCheck();
    // A check that never reached a mailbox connection has no server side to play, so the replies
    // are left out and the ticks alone bring it to its end.
    if (h.cycle().socketMode() == SocketMode::MailboxCheck) h.serveMailbox(froms);
    h.tickUntilIdle();
}

bool hasLine(CycleHarness& h, const std::string& text) {
    // Whole lines are compared, not parts of them: a line with anything added counts as absent.
    const auto& texts = h.cycle().lines().texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

struct DialHarness : CycleHarness {
    DialHarness() {
        model.settings.bUseDialup = 1;
        model.settings.bShowInfo = 1;
        model.settings.sDialUpEntry = "Provider";
        // The blanks around the password are deliberate: the dial is expected to carry "dialpw"
        // without them.
        model.settings.sDialUpPassword = "  dialpw ";
        model.settings.iWaitTime = 4;
        addMailbox("Home");
    }
};

TEST(DialUpCheck, DialsTheEntryWaitsAndWalks) {
    DialHarness h;
    h.beginCheck();
    // The fake records a dial as entry, bar, password.
    ASSERT_EQ(h.dialUp.dials, std::vector<std::string>{"Provider|dialpw"});
    EXPECT_EQ(h.window.hint, "Checking for mail...");
    // The first delay asked of the loop is the wait after dialling: iWaitTime 4 becomes 4000 ms.
    EXPECT_EQ(h.loop.delays.front(), 4000) << "iWaitTime before the first mailbox";
    const auto& texts = h.cycle().lines().texts();
    // Stops the test before texts[0] and texts[1] are read from a list that is too short.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Dialing your ISP...");
    EXPECT_EQ(texts[1], "Connect.");
    EXPECT_EQ(h.socket.connects.size(), 1u);
}

TEST(DialUpCheck, ADialThatAnswersLaterKeepsTheCheckWaiting) {
    // The facility answers when the system does, not before connect returns.
    class LateDialUp final : public DialUp {
    public:
        bool load() override { return true; }
        // Keeps the callback instead of calling it, so the test decides when the dial is answered.
        void connect(const std::string&, const std::string&, DialDone done) override { pending = done; }
        bool isOnline() override { return false; }
        bool dialledByUs() const override { return false; }
        void hangUp(HangUpDone done) override { done(" "); }
        std::vector<std::string> listEntries() override { return {}; }
        DialDone pending;
    };
    // Declared before the cycle that is given it, so it is destroyed after that cycle.
    LateDialUp late;
    DialHarness h;
    // A cycle of its own, built from the harness's fakes but with the late dial-up in place of the
    // harness's. From here on the test drives this cycle and not h.cycle().
    CheckCycle cycle(CheckCycleDeps{h.model, h.socket, h.loop, h.clock, h.window, h.tr, late, h.system,
                                    h.options, h.log, h.programDir, h.dataDir, {}});
    cycle.start();
    cycle.checkNow();
    cycle.tick();
    h.loop.runAll();
    // The dial must have been asked for by now, otherwise there is no callback to answer below.
    ASSERT_TRUE(late.pending);
    EXPECT_EQ(h.window.hint, "Establishing ISP connection...");
    // Twenty ticks without an answer must neither end the check nor let it connect to the mailbox.
    for (int i = 0; i < 20; ++i) cycle.tick();
    EXPECT_TRUE(cycle.running());
    EXPECT_TRUE(h.socket.connects.empty());
    // The failure text ends the check inside this very call: no tick and no run of the loop comes
    // before the next expectation.
    late.pending("RasDial failed: NO CARRIER");
    EXPECT_FALSE(cycle.running());
    const auto& texts = cycle.lines().texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "RasDial failed: NO CARRIER"), texts.end());
    EXPECT_EQ(h.window.icons.back(), "nonet.ico");
}

// iDisconnect with and without new mail, and a connection the user made.
TEST(DialUpCheck, HangUpPolicy) {
    struct Case {
        const char* name;
        int disconnect;
        bool newMail;
        bool userConnection;  // up before the check, not dialled by the program
        bool stillOnline;
    };
    const Case cases[] = {
        {"0 without new mail hangs up", 0, false, false, false},
        {"0 with new mail keeps the line", 0, true, false, true},
        {"1 always hangs up", 1, true, false, false},
        {"2 never hangs up", 2, false, false, true},
        {"0: the user's connection stays", 0, false, true, true},
        {"1: the user's connection stays", 1, true, true, true},
        {"2: the user's connection stays", 2, false, true, true},
    };
    for (const Case& c : cases) {
        // A new harness for each row, so that neither the line's state nor the message counts of
        // one row reach the next.
        DialHarness h;
        h.model.settings.iDisconnect = c.disconnect;
        // Set before the check begins, so the program finds a connection it did not dial.
        h.dialUp.online = c.userConnection;
        check(h, c.newMail ? std::vector<std::string>{"a@example"} : std::vector<std::string>{});
        EXPECT_EQ(h.dialUp.online, c.stillOnline) << c.name;
        // Whose connection it is plays no part in this line: with iDisconnect 0, no new mail and
        // the user's connection, "Hanging up." is shown although the line stays up. The row for 0
        // with new mail and the rows for 2 show nothing.
        EXPECT_EQ(hasLine(h, "Hanging up."), c.disconnect != 2 && !(c.disconnect == 0 && c.newMail)) << c.name;
        EXPECT_EQ(h.window.finished, 1) << c.name;
    }
}

TEST(DialUpCheck, AFailedHangUpIsShownAndTheTaskGoesOn) {
    DialHarness h;
    // Information lines are off, which separates the two kinds of line: the failure must appear
    // all the same, the "Hanging up." line must not.
    h.model.settings.bShowInfo = 0;
    h.model.settings.iDisconnect = 1;
    h.dialUp.hangUpResult = "RasHangUp failed.";
    check(h, {});
    EXPECT_TRUE(hasLine(h, "RasHangUp failed."));
    EXPECT_FALSE(hasLine(h, "Hanging up.")) << "an information line";
    EXPECT_EQ(h.window.finished, 1);
    // The last delay is the pause that follows a hang-up, so the failure did not cut the task
    // short.
    EXPECT_EQ(h.loop.delays.back(), AfterCheckTask::kPauseAfterHangUpMs);
}

TEST(DialUpCheck, ANewCheckWaitsForTheTaskOfTheLast) {
    DialHarness h;
    h.model.settings.iDisconnect = 1;
    // The fake keeps the hang-up callback in heldHangUp, which leaves the task after the check
    // open until the test answers it.
    h.dialUp.holdHangUp = true;
    check(h, {});
    ASSERT_FALSE(h.cycle().running());
    ASSERT_TRUE(h.dialUp.heldHangUp) << "the task waits for the hang-up";
    // Asked for while the old task is still open. The tick and the run of the loop give the new
    // check its chance to start, and it must not take it.
    h.cycle().checkNow();
    h.cycle().tick();
    h.loop.runAll();
    EXPECT_FALSE(h.cycle().running()) << "the hang-up is not over";
    EXPECT_EQ(h.window.finished, 0);
    // A single blank is what the fakes answer for a hang-up without an error.
    h.dialUp.heldHangUp(" ");
    h.loop.runAll();
    // The order matters: the old task finishes first, then the kept request starts the next check,
    // without another tick.
    EXPECT_EQ(h.window.finished, 1);
    EXPECT_TRUE(h.cycle().running()) << "the request was kept";
}

struct PagerHarness : CycleHarness {
    PagerHarness() {
        model.settings.bUsePager = 1;
        model.settings.bShowInfo = 1;
        model.settings.sPagerEntry = "Pager";
        model.settings.sPagerCode = "0815*";
        // Importance is set up for all the pager tests, though it decides about a call only where
        // bPageOnlyImp is set as well.
        model.settings.bImportant = 1;
        model.importantFromList = {"boss"};
        addMailbox("Home");
    }
};

TEST(PagerCall, ThreeWaitingMessagesSendTheCodeThreeAndHash) {
    PagerHarness h;
    check(h, {"a@example", "b@example", "c@example"});
    // The digits are sPagerCode, the number of waiting messages and a hash: "0815*" + "3" + "#".
    EXPECT_EQ(h.pager.events, (std::vector<std::string>{"line Pager", "call Pager 0815*3#", "hang up"}));
    const auto& texts = h.cycle().lines().texts();
    const std::vector<std::string> tail(texts.end() - 2, texts.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Dialing pager and leaving message.", "Hanging up pager."}));
    EXPECT_EQ(h.window.finished, 1);
    // The last two delays in the order they were asked for: one before the call, one between the
    // call and the hang-up.
    const std::vector<int> pauses(h.loop.delays.end() - 2, h.loop.delays.end());
    EXPECT_EQ(pauses, (std::vector<int>{AfterCheckTask::kPauseBeforePagerMs,
                                        AfterCheckTask::kPauseBeforePagerHangUpMs}));
}

TEST(PagerCall, WhenToPage) {
    struct Case {
        const char* name;
        std::function<void(SettingsRecord&)> set;
        std::vector<std::vector<std::string>> checks;  // the senders waiting at each check
        std::vector<std::string> calls;                 // the digits of every call, in order
    };
    // In the last row the first check finds one important message among two and pages with 2, the
    // count of all waiting mail. The second finds three messages but still one important, so no
    // call is made. The third finds two important ones, and pages with 2 again.
    const std::vector<Case> cases = {
        {"new mail pages", [](SettingsRecord&) {}, {{"a@x"}}, {"0815*1#"}},
        {"no mail, no page", [](SettingsRecord&) {}, {{}}, {}},
        {"the same count again is no new mail", [](SettingsRecord&) {}, {{"a@x"}, {"a@x"}}, {"0815*1#"}},
        {"paused", [](SettingsRecord& s) { s.bPagerPaused = 1; }, {{"a@x"}}, {}},
        {"pager off", [](SettingsRecord& s) { s.bUsePager = 0; }, {{"a@x"}}, {}},
        {"important only: plain mail does not page", [](SettingsRecord& s) { s.bPageOnlyImp = 1; },
         {{"a@x"}}, {}},
        {"important only: the same important count pages once",
         [](SettingsRecord& s) { s.bPageOnlyImp = 1; },
         {{"boss@x", "a@x"}, {"boss@x", "a@x", "b@x"}, {"boss@x", "boss@x"}},
         {"0815*2#", "0815*2#"}},
    };
    for (const Case& c : cases) {
        PagerHarness h;
        c.set(h.model.settings);
        std::vector<std::string> calls;
        for (const auto& froms : c.checks) {
            // The harness is kept across the checks of a row, because whether mail is new depends
            // on what the check before it found.
            check(h, froms);
            h.clock.advanceSeconds(120);
        }
        for (const std::string& e : h.pager.events) {
            // A search that may match at position 0 alone is a test for the prefix. "call Pager "
            // has 11 characters, so "call Pager 0815*1#" leaves "0815*1#".
            if (e.rfind("call Pager ", 0) == 0) calls.push_back(e.substr(11));
        }
        EXPECT_EQ(calls, c.calls) << c.name;
        // The task finishes once for each check, whether or not it paged.
        EXPECT_EQ(h.window.finished, static_cast<int>(c.checks.size())) << c.name;
    }
}

TEST(PagerCall, TheLineInUseSkipsTheCall) {
    PagerHarness h;
    h.pager.inUse = true;
    check(h, {"a@x"});
    // The line was asked for, but neither a call nor a hang-up followed.
    EXPECT_EQ(h.pager.events, std::vector<std::string>{"line Pager"});
    EXPECT_EQ(h.cycle().lines().texts().back(), "Can't dial pager. Modem is in use.");
    EXPECT_EQ(h.window.finished, 1);
}

TEST(PagerCall, AFailedCallIsAnInformationLineWithTheReason) {
    PagerHarness h;
    h.pager.callError = "No modem that can place voice calls is available.";
    check(h, {"a@x"});
    const auto& texts = h.cycle().lines().texts();
    const std::vector<std::string> tail(texts.end() - 4, texts.end());
    // The reason has a line of its own, and the line is hung up even though the call failed.
    EXPECT_EQ(tail, (std::vector<std::string>{"Dialing pager and leaving message.", "Couldn't dial pager because:",
                                              "No modem that can place voice calls is available.",
                                              "Hanging up pager."}));
    EXPECT_EQ(h.window.statuses.back(), "You have 1 message! (10:00)") << "the check did not fail";

    // Without information lines the failed call leaves no trace, unlike a failed hang-up, which is
    // shown even then.
    PagerHarness quiet;
    quiet.model.settings.bShowInfo = 0;
    quiet.pager.callError = "No modem that can place voice calls is available.";
    check(quiet, {"a@x"});
    EXPECT_FALSE(hasLine(quiet, "Couldn't dial pager because:"));
}

TEST(SystemWake, ARunningCheckEndsAndANewOneFollowsSecondsLater) {
    CycleHarness h;
    h.model.settings.iCheckTime = 30;
    h.addMailbox("Home");
    h.addMailbox("Work", kind::Pop3, "pop.example:1111");
    h.beginCheck();
    h.socket.events->onConnected();
    h.serverSays("+OK ready\r\n");
    // The system wakes in the middle of the first mailbox's session, with the answer to its last
    // command still to come.
    h.cycle().systemWoke();
    h.serverSays("-ERR\r\n");
    h.confirmClose();
    h.tickUntilIdle();
    ASSERT_FALSE(h.cycle().running());
    EXPECT_EQ(h.socket.connects.size(), 1u) << "the second mailbox waits for the new check";
    EXPECT_TRUE(hasLine(h, "Interrupted: the system slept or its network changed."));

    const std::size_t before = h.window.statuses.size();
    // Two seconds short of the wait after a wake, and three more below: one second past it.
    h.clock.advanceSeconds(CheckCycle::kCheckAfterWakeSeconds - 2);
    h.cycle().tick();
    h.loop.runAll();
    EXPECT_FALSE(h.cycle().running());
    h.clock.advanceSeconds(3);
    h.cycle().tick();
    h.loop.runAll();
    EXPECT_TRUE(h.cycle().running()) << "not an interval of 30 minutes later";
    // The new check has only begun, so it has not added a status yet.
    EXPECT_EQ(h.window.statuses.size(), before);
}

TEST(SystemWake, WhileIdleTheNextCheckComesSecondsLater) {
    CycleHarness h;
    h.model.settings.iCheckTime = 30;
    h.addMailbox("Home");
    h.cycle().systemWoke();
    h.clock.advanceSeconds(CheckCycle::kCheckAfterWakeSeconds + 1);
    h.cycle().tick();
    h.loop.runAll();
    EXPECT_TRUE(h.cycle().running());

    // The same wake with checking suspended: the wait runs out and nothing starts.
    CycleHarness suspended;
    suspended.addMailbox("Home");
    suspended.cycle().setSuspended(true);
    suspended.cycle().systemWoke();
    suspended.clock.advanceSeconds(CheckCycle::kCheckAfterWakeSeconds + 1);
    suspended.cycle().tick();
    suspended.loop.runAll();
    EXPECT_FALSE(suspended.cycle().running());
}

// With bSuspendNoDial no check starts offline, and a connection that comes
// up between two ticks starts one at once, whatever the interval says.
TEST(DialUpCheck, SuspendedWithoutAConnection) {
    CycleHarness h;
    h.model.settings.bSuspendNoDial = 1;
    h.addMailbox("Home");
    h.cycle().checkInSeconds(0);  // the interval is due
    h.cycle().tick();
    h.loop.runAll();
    EXPECT_FALSE(h.cycle().running()) << "offline";

    CycleHarness appears;
    appears.model.settings.bSuspendNoDial = 1;
    appears.addMailbox("Home");
    // This tick sees the program offline, so that the next one can notice the change.
    appears.cycle().tick();
    appears.loop.runAll();
    ASSERT_FALSE(appears.cycle().running());
    appears.dialUp.online = true;  // the user connected
    appears.cycle().tick();
    appears.loop.runAll();
    EXPECT_TRUE(appears.cycle().running()) << "the interval is not due, the connection came up";
    // The check uses the connection the user made and dials nothing itself.
    EXPECT_TRUE(appears.dialUp.dials.empty());
}

TEST(DialUpAtEnd, OnlyTheProgramsOwnConnectionAndOnlyOnYes) {
    struct Case {
        const char* name;
        bool ours;
        bool yes;
        bool asked;
        int hangUps;
    };
    const Case cases[] = {
        {"dialled by the program, Yes", true, true, true, 1},
        {"dialled by the program, No", true, false, true, 0},
        {"the user's connection", false, true, false, 0},
    };
    for (const Case& c : cases) {
        test::FakeDialUp dialUp;
        dialUp.online = true;
        // Being online and having dialled are set apart, as the third row needs a connection that
        // is up but not the program's.
        dialUp.ours = c.ours;
        IdentityTranslator tr;
        std::vector<std::string> asked;
        std::string result;
        hangUpAtEnd(
            dialUp, tr,
            [&](const std::string& question, const std::string& caption) {
                asked.push_back(caption + ": " + question);
                return c.yes;
            },
            [&](const std::string& text) { result = text; });
        EXPECT_EQ(asked.size(), c.asked ? 1u : 0u) << c.name;
        // Without a question the list is empty, and asked[0] must not be read.
        if (c.asked) {
            EXPECT_EQ(asked[0], "Modem online: You are still online! Would you like to disconnect?");
        }
        EXPECT_EQ(dialUp.hangUps, c.hangUps) << c.name;
        EXPECT_EQ(dialUp.online, !(c.ours && c.yes)) << c.name;
        // The result callback gets the single blank in each row, also where nothing was hung up.
        EXPECT_EQ(result, " ") << c.name;
    }
}

}  // namespace
}  // namespace prv
