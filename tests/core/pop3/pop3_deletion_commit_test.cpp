// Deletions take effect when the server answers QUIT with "+OK" (the
// UPDATE state), and a delete mark removes only the message it was set on.
#include <gtest/gtest.h>

#include "tests/core/pop3/pop3_harness.h"

namespace prv {
namespace {

using test::Feeding;
using test::kAllFeedings;
using test::Line;
using test::Pop3Harness;
using test::topResponse;

// Builds the conversation up to the first TOP. CAPA is refused, so each later command waits for
// the reply before it. The text ends with TOP 1, so sizes needs at least one entry. The total of
// 999 is fixed and does not follow the sizes: {100, 200, 300} gives "+OK 3 999" and the list lines
// "1 100", "2 200" and "3 300".
std::string logInAndList(const std::vector<int>& sizes) {
    std::string t = "S: +OK\nC: CAPA\nS: -ERR\nC: USER bob\nS: +OK\nC: PASS secret\nS: +OK\nC: STAT\nS: +OK " +
                    std::to_string(sizes.size()) + " 999\nC: LIST\nS: +OK\n";
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        t += "S: " + std::to_string(i + 1) + " " + std::to_string(sizes[i]) + "\n";
    }
    return t + "S: .\nC: TOP 1 1\n";
}

// Gives the key the store holds for a message: its From and Date lines as displayed, run together
// without a separator. keyOf("b@x", "Tue") is "From:\t b@xDate:\t Tue"; another tab or space here
// would keep a mark from matching.
std::string keyOf(const char* from, const char* date) {
    return std::string("From:\t ") + from + "Date:\t " + date;
}

// The previous check listed three messages; the user marked the second.
void markSecondOfThree(Pop3Harness& h) {
    h.f.model.settings.bShowDate = 1;
    h.mailbox().iMsgCount = 3;
    h.mailbox().iPrevCount = 3;
    h.f.previousStore.append(0, " 100", keyOf("a@x", "Mon"));
    // The "!" before the size is the delete mark; an unmarked tag has only the space and the size.
    h.f.previousStore.append(0, "! 200", keyOf("b@x", "Tue"));
    h.f.previousStore.append(0, " 300", keyOf("c@x", "Wed"));
}

// Stops with DELE 2 unanswered, so a test can add its own answer or cut the session there. DELE
// follows message 2's header at once, before TOP 3, because the mark can be compared only when the
// From and Date lines are in.
const std::string kUpToTheFirstDele = logInAndList({100, 200, 300}) +
                                      topResponse({"From: a@x", "Date: Mon"}) + "C: TOP 2 1\n" +
                                      topResponse({"From: b@x", "Date: Tue"}) + "C: DELE 2\n";

TEST(Pop3DeletionCommit, TheDeletionCountsOnlyOnceQuitIsAnswered) {
    for (Feeding feeding : kAllFeedings) {
        Pop3Harness h;
        markSecondOfThree(h);
        h.start();
        ASSERT_TRUE(h.replay(kUpToTheFirstDele + "S: +OK marked\nC: TOP 3 1\n" +
                                 topResponse({"From: c@x", "Date: Wed"}) + "C: QUIT\n",
                             feeding));
        // Accepted by DELE, but nothing is removed before QUIT's answer.
        EXPECT_EQ(h.session.pendingDeletions(), 1);
        EXPECT_EQ(h.mailbox().iMsgCount, 3);
        EXPECT_EQ(h.f.currentStore.size(), 3);
        EXPECT_EQ(h.lines().at(7), (Line{"Deleting message...", 10000}));
        EXPECT_EQ(h.lines().at(9), (Line{"From:\t c@x", 10003}));

        ASSERT_TRUE(h.replay("S: +OK bye\n", feeding));
        EXPECT_EQ(h.lines().at(7), (Line{"Message deleted!", 10000}));
        // Message 3 is now the second entry, so its value falls from 10003 to 10002; left alone,
        // it would point past the two entries that remain.
        EXPECT_EQ(h.lines().at(9), (Line{"From:\t c@x", 10002})) << "the lines close up with the store";
        EXPECT_EQ(h.mailbox().iMsgCount, 2);
        EXPECT_EQ(h.mailbox().iPrevCount, 2);
        EXPECT_EQ(h.f.tally.totalCount, 2);
        EXPECT_EQ(h.session.deletedInSession(), 1);
        EXPECT_EQ(h.f.currentStore.size(), 2);
        EXPECT_EQ(h.f.currentStore.getKey(0, 1), keyOf("c@x", "Wed"));
    }
}

// Cut at every point after the first DELE, or QUIT refused: the mail is
// still on the server, so the counts stay, the mark stays for the next
// check, and the lines say that the deletion was not confirmed.
TEST(Pop3DeletionCommit, ASessionThatEndsWithoutQuitsOkKeepsTheMailAndTheMark) {
    // Both ways end in sessionClosed; Aborted calls abort first, as on a time-out.
    enum class End { Closed, Aborted };
    struct Case {
        const char* name;
        std::string after;  // the conversation after "C: DELE 2"
        End end;
    };
    // Leaves QUIT unanswered, so a case can add a refusal or let the connection end there.
    const std::string toQuit = "S: +OK marked\nC: TOP 3 1\n" + topResponse({"From: c@x", "Date: Wed"}) + "C: QUIT\n";
    const Case cases[] = {
        {"closed before DELE's answer", "", End::Closed},
        {"closed after DELE's answer", "S: +OK marked\nC: TOP 3 1\n", End::Closed},
        {"closed in the middle of TOP", "S: +OK marked\nC: TOP 3 1\nS: +OK\nS: From: c@x\n", End::Closed},
        {"closed after QUIT", toQuit, End::Closed},
        {"time-out after DELE's answer", "S: +OK marked\nC: TOP 3 1\n", End::Aborted},
        {"time-out after QUIT", toQuit, End::Aborted},
        {"QUIT refused", toQuit + "S: -ERR some deleted messages not removed\n", End::Closed},
        {"TOP refused after DELE", "S: +OK marked\nC: TOP 3 1\nS: -ERR gone\nC: QUIT\n", End::Closed},
    };
    for (const Case& c : cases) {
        Pop3Harness h;
        markSecondOfThree(h);
        h.start();
        ASSERT_TRUE(h.replay(kUpToTheFirstDele + c.after, Feeding::Whole)) << c.name;
        if (c.end == End::Aborted) h.session.abort({SessionEndReason::TimedOut, "TimeOut in server response."});
        h.channel.open = false;
        h.session.sessionClosed();

        EXPECT_EQ(h.mailbox().iMsgCount, 3) << c.name;
        EXPECT_EQ(h.mailbox().iPrevCount, 3) << c.name;
        EXPECT_EQ(h.f.tally.totalCount, 3) << c.name;
        EXPECT_EQ(h.session.deletedInSession(), 0) << c.name;
        EXPECT_EQ(h.f.currentStore.getTag(0, 1), "! 200") << c.name << ": the mark stays";
        EXPECT_EQ(h.f.currentStore.getKey(0, 1), keyOf("b@x", "Tue")) << c.name;
        // Counting over all lines shows that none claims success and that the notice appears
        // exactly once, even where abort and sessionClosed both run.
        int deleted = 0;
        int notConfirmed = 0;
        for (const Line& line : h.lines()) {
            deleted += line.text == "Message deleted!";
            notConfirmed += line.text == "Deletion not confirmed by the server!";
        }
        EXPECT_EQ(deleted, 0) << c.name;
        EXPECT_EQ(notConfirmed, 1) << c.name;
        // The move to the next mailbox also has to happen once per session; a second call after an
        // abort would skip a mailbox.
        EXPECT_EQ(h.channel.nextMailboxCalls, 1) << c.name;
    }
}

// The next check carries out the mark that was kept.
TEST(Pop3DeletionCommit, AKeptMarkIsDeletedByTheNextCheck) {
    Pop3Harness h;
    markSecondOfThree(h);
    // Hiding deleted mail must not hide a deletion that was not confirmed: the notice is still
    // expected below.
    h.f.model.settings.bShowDeleted = 0;
    h.start();
    ASSERT_TRUE(h.replay(kUpToTheFirstDele + "S: +OK\nC: TOP 3 1\n", Feeding::Whole));
    h.channel.open = false;
    h.session.sessionClosed();
    EXPECT_EQ(h.lines().at(h.lines().size() - 3), (Line{"Deletion not confirmed by the server!", 10000}));

    Pop3Harness next;
    markSecondOfThree(next);
    // The store left by the cut session becomes the old one here and replaces the three entries
    // the helper added, of which only the counts and the date setting stay in use. DELE 2 is then
    // sent only if the mark survived in currentStore.
    next.f.previousStore = h.f.currentStore;
    next.start();
    ASSERT_TRUE(next.replay(kUpToTheFirstDele + "S: +OK\nC: TOP 3 1\n" +
                                topResponse({"From: c@x", "Date: Wed"}) + "C: QUIT\nS: +OK\n",
                            Feeding::Whole));
    EXPECT_EQ(next.mailbox().iMsgCount, 2);
}

// Another client removed mail between the checks: the marked message is
// found by its key wherever it stands now, and nothing else is deleted.
TEST(Pop3MarkedDeletion, TheMarkFollowsItsMessageByKey) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> previous;  // from, date; the last is marked
        std::vector<std::pair<const char*, const char*>> now;
        int deleted;  // message number, 0: none
    };
    // A single match is followed to its new number: with c@x alone left, the mark moves from 3 to
    // 1. Where two messages share the key, it holds only at its old number. In the fourth case the
    // mark was on 3 and the twins are now 1 and 2, so neither is deleted; in the last one message
    // 3 is still in place and goes.
    const Case cases[] = {
        {"message 1 removed by another client",
         {{"a@x", "Mon"}, {"b@x", "Tue"}, {"c@x", "Wed"}}, {{"b@x", "Tue"}, {"c@x", "Wed"}}, 2},
        {"two removed before it",
         {{"a@x", "Mon"}, {"b@x", "Tue"}, {"c@x", "Wed"}}, {{"c@x", "Wed"}}, 1},
        {"the marked message itself removed",
         {{"a@x", "Mon"}, {"b@x", "Tue"}, {"c@x", "Wed"}}, {{"a@x", "Mon"}, {"b@x", "Tue"}}, 0},
        {"a twin earlier is not the marked one",
         {{"a@x", "Mon"}, {"c@x", "Wed"}, {"c@x", "Wed"}}, {{"c@x", "Wed"}, {"c@x", "Wed"}}, 0},
        {"twins in place",
         {{"c@x", "Wed"}, {"a@x", "Mon"}, {"c@x", "Wed"}}, {{"c@x", "Wed"}, {"a@x", "Mon"}, {"c@x", "Wed"}}, 3},
    };
    for (const Case& c : cases) {
        Pop3Harness h;
        h.f.model.settings.bShowDate = 1;
        h.mailbox().iMsgCount = static_cast<int>(c.previous.size());
        for (std::size_t i = 0; i < c.previous.size(); ++i) {
            const bool marked = i + 1 == c.previous.size();
            // The sizes are all 1, so the key and the position are what tells the messages apart.
            h.f.previousStore.append(0, marked ? "! 1" : " 1", keyOf(c.previous[i].first, c.previous[i].second));
        }
        h.start();
        std::string t = logInAndList(std::vector<int>(c.now.size(), 1));
        // TOP 1 was already sent by logInAndList, so the loop adds the command from message 2 on.
        // DELE belongs between the header of its own message and the next TOP.
        for (std::size_t i = 0; i < c.now.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            if (i > 0) t += "C: TOP " + std::to_string(n) + " 1\n";
            t += topResponse({std::string("From: ") + c.now[i].first, std::string("Date: ") + c.now[i].second});
            if (n == c.deleted) t += "C: DELE " + std::to_string(n) + "\nS: +OK\n";
        }
        t += "C: QUIT\nS: +OK\n";
        ASSERT_TRUE(h.replay(t, Feeding::Whole)) << c.name;
        EXPECT_EQ(h.session.deletedInSession(), c.deleted > 0 ? 1 : 0) << c.name;
    }
}

// With UIDL the id decides between messages that look alike.
TEST(Pop3MarkedDeletion, TheUidlTellsTwinsApart) {
    struct Case {
        const char* name;
        const char* markedUidl;
        std::vector<const char*> uidlsNow;
        int deleted;
    };
    // The mark was on message 2 and all headers are equal, so position and key alone would pick 2
    // each time. The id overrides both: u2 now at 1 deletes message 1, and u9, which is no longer
    // listed, deletes nothing.
    const Case cases[] = {
        {"the twin moved up", "u2", {"u2", "u3"}, 1},
        {"the same headers under another id", "u9", {"u2", "u3"}, 0},
        {"the id in its own place", "u3", {"u2", "u3"}, 2},
    };
    for (const Case& c : cases) {
        Pop3Harness h;
        h.f.model.settings.bShowDate = 1;
        h.mailbox().iMsgCount = 2;
        h.f.previousStore.append(0, " 1", keyOf("c@x", "Wed"));
        h.f.previousStore.setUidl(0, 0, "u1");
        h.f.previousStore.append(0, "! 1", keyOf("c@x", "Wed"));
        h.f.previousStore.setUidl(0, 1, c.markedUidl);
        h.start();
        // The ids are handed over directly, because CAPA is refused in this conversation and no
        // UIDL command is sent.
        for (std::size_t i = 0; i < c.uidlsNow.size(); ++i) h.session.noteUidl(static_cast<int>(i) + 1, c.uidlsNow[i]);
        std::string t = logInAndList({1, 1}) + topResponse({"From: c@x", "Date: Wed"});
        if (c.deleted == 1) t += "C: DELE 1\nS: +OK\n";
        t += "C: TOP 2 1\n" + topResponse({"From: c@x", "Date: Wed"});
        if (c.deleted == 2) t += "C: DELE 2\nS: +OK\n";
        t += "C: QUIT\nS: +OK\n";
        ASSERT_TRUE(h.replay(t, Feeding::Whole)) << c.name;
        EXPECT_EQ(h.session.deletedInSession(), c.deleted > 0 ? 1 : 0) << c.name;
    }
}

TEST(Pop3MarkedDeletion, UidlListLinesAreNotedByNumber) {
    Pop3Harness h;
    h.f.previousStore.append(0, "! 1", "From:\t a@x");
    h.f.previousStore.setUidl(0, 0, "QhdPYR:00WBw1Ph7x7");
    h.mailbox().iMsgCount = 1;
    h.start();
    // Takes a whole UIDL reply as text. The status line, a line without a number and an entry
    // beyond the one message in the mailbox must not disturb the entry for message 1.
    h.session.noteUidlList("+OK\r\nbad\r\n1 QhdPYR:00WBw1Ph7x7\r\n2 whqtswO00WBw418f9t5JxYwZ\r\n.\r\n");
    ASSERT_TRUE(h.replay(logInAndList({1}) + topResponse({"From: a@x"}) + "C: DELE 1\nS: +OK\nC: QUIT\nS: +OK\n",
                         Feeding::Whole));
    EXPECT_EQ(h.session.deletedInSession(), 1);
}

}  // namespace
}  // namespace prv
