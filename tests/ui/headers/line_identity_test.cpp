// A header line names its message exactly, however large the mailbox, and
// follows its mailbox by identifier when the list changes after the check.
#include <gtest/gtest.h>

#include "core/pop3/pop3_session.h"
#include "core/session/line_mailbox.h"
#include "tests/support/fake_channel.h"
#include "tests/ui/headers/headers_view_fixture.h"
#include "ui/headers/line_tone.h"

namespace prv::test {
namespace {

// Drives real POP3 sessions against a scripted server to prove that a header line leads back to
// the right message and mailbox. Each test runs check() per mailbox to fill the lines and the
// store, marks a message through its line's menu or straight in the store, then calls newWalk()
// and checks again. The DELE commands that check() returns show which marks reached the next walk.
// The store and lines are shared by all checks of one walk, so newWalk() has to come between
// marking and the check that deletes.
class LineIdentityTest : public HeadersViewTest {
protected:
    void SetUp() override {
        HeadersViewTest::SetUp();
        SettingsRecord& s = host.settingsModel.settings;
        s.bGetHeaders = 1;
        s.bShowFrom = 1;
        s.bAutoConfirm = 1;
        host.addMailbox("Big").sMailboxId = "idbig";
        host.addMailbox("Small").sMailboxId = "idsmall";
        // The ids stand in the order of the mailbox list, so position 1 is "idsmall"; newWalk()
        // rebuilds the same order from the records.
        host.headerLines.setMailboxIds({"idbig", "idsmall"});
    }

    // One session of mailbox m against its server holding `count` messages
    // from "<name>-<n>@x"; returns the DELE commands sent.
    std::vector<std::string> check(int m, int count) {
        FakeChannel channel;
        Pop3Session session(env, channel);
        const std::string name = host.settingsModel.mailboxes[static_cast<std::size_t>(m)].sName.str();
        host.headerLines.post(name, mailboxLineCode(m));
        session.begin(m);
        std::vector<std::string> deletes;
        // Hands one server reply to the session and looks at what it sent back. A DELE gets its
        // own +OK at once, so the next scripted reply is not taken as the answer to it.
        const auto answer = [&](const std::string& text) {
            session.receive(text);
            for (const std::string& line : channel.takeSent()) {
                if (line.starts_with("DELE")) {
                    deletes.push_back(line);
                    session.receive("+OK\r\n");
                }
            }
        };
        // The replies follow the session's fixed order: greeting, refused CAPA, two login steps,
        // message count, list, one header block per message, goodbye. A changed command order in
        // the session needs the same change here.
        answer("+OK\r\n");
        answer("-ERR\r\n");  // no CAPA
        answer("+OK\r\n");
        answer("+OK\r\n");
        answer("+OK " + std::to_string(count) + " 1\r\n");
        std::string list = "+OK\r\n";
        for (int n = 1; n <= count; ++n) list += std::to_string(n) + " 1\r\n";
        answer(list + ".\r\n");
        for (int n = 1; n <= count; ++n) {
            answer("+OK\r\nFrom: " + name + "-" + std::to_string(n) + "@x\r\n\r\n.\r\n");
        }
        answer("+OK bye\r\n");
        session.sessionClosed();
        return deletes;
    }

    // Lines and store of a new walk; the old store becomes the previous one.
    void newWalk() {
        // The map compares the ids kept with the old lines to the present mailbox list, so it must
        // be taken before either clear. Marks thereby move to the row their mailbox has now.
        previous = host.store.remapped(mailboxIndexMap(host.headerLines, host.settingsModel.mailboxes));
        host.store.clear();
        host.headerLines.clear();
        std::vector<std::string> ids;
        for (const MailboxRecord& box : host.settingsModel.mailboxes) ids.push_back(box.sMailboxId.str());
        host.headerLines.setMailboxIds(ids);
    }

    int lineOf(const std::string& text) const {
        // Searches from the newest line back and gives -1 when no line has exactly this text.
        for (int i = host.headerLines.lastIndex(); i >= 0; --i) {
            if (host.headerLines.text(i) == text) return i;
        }
        return -1;
    }

    CheckTally tally;
    HeaderStore previous;
    ReplyQueue replies;
    ProtocolLog log;
    // Built from the members above, so it must be declared after them. Later sessions see the
    // marks that newWalk() puts into previous through this one object.
    SessionEnv env{host.settingsModel, tally, host.store, previous, host.headerLines, replies, log, host.tr};
};

TEST_F(LineIdentityTest, TheLastOfTenThousandAndOneMessagesIsTheOneDeleted) {
    // A code of 10000 per mailbox plus the message number would make message 10001 of the first
    // mailbox 10000 + 10001 = 20001, which is also message 1 of the second. This size is the
    // smallest that collides.
    check(0, 10001);
    check(1, 2);
    view->refreshLine(-1);
    show();
    const int last = lineOf("From:\t Big-10001@x");
    ASSERT_GE(last, 0);
    choose(last, "Deletemessage1");
    // Store positions count from 0, so message 10001 is entry 10000. A leading "!" is the delete
    // mark, a leading space means unmarked.
    EXPECT_EQ(host.store.getTag(0, 10000), "! 1");
    EXPECT_EQ(host.store.getTag(1, 0), " 1") << "the second mailbox keeps its first message";
    EXPECT_EQ(lineTone(host, last), LineTone::Marked);
    EXPECT_EQ(lineTone(host, lineOf("From:\t Small-1@x")), LineTone::Normal);

    newWalk();
    EXPECT_EQ(check(0, 10001), (std::vector<std::string>{"DELE 10001"}));
    // A mark gone astray to the second mailbox would show up here as "DELE 1".
    EXPECT_TRUE(check(1, 2).empty());
}

TEST_F(LineIdentityTest, LinesFollowTheirMailboxAfterItIsMovedOrTheOtherDeleted) {
    check(0, 2);
    check(1, 3);
    view->refreshLine(-1);
    show();
    // The properties delete "Big": "Small" moves to the first place.
    host.settingsModel.mailboxes.erase(host.settingsModel.mailboxes.begin());
    const int bigLine = lineOf("From:\t Big-2@x");
    const int smallLine = lineOf("From:\t Small-3@x");

    EXPECT_EQ(lineTone(host, bigLine), LineTone::Disabled) << "a deleted mailbox's lines are grey";
    EXPECT_FALSE(rightClick(bigLine)) << "and inert";
    choose(smallLine, "Deletemessage1");
    // The store still has the rows of the walk that filled it, so Small stays row 1 here, while
    // its settings record is already number 0 below.
    EXPECT_EQ(host.store.getTag(1, 2), "! 1");
    choose(smallLine, "Disabled");
    EXPECT_NE(host.settingsModel.mailboxes[0].bDisabled, 0);
    host.settingsModel.mailboxes[0].bDisabled = 0;

    newWalk();
    // Small is now checked as mailbox 0, and its mark has moved with it from row 1 to row 0.
    EXPECT_EQ(check(0, 3), (std::vector<std::string>{"DELE 3"}));
}

TEST_F(LineIdentityTest, AMailboxMovedDownKeepsItsMarks) {
    check(0, 2);
    check(1, 2);
    // Marks the second message of Big directly in the store, without the menu, so only the
    // remapping is under test.
    host.store.set(0, 1, "! 1");
    std::swap(host.settingsModel.mailboxes[0], host.settingsModel.mailboxes[1]);
    newWalk();
    EXPECT_TRUE(check(0, 2).empty()) << "Small is first now and has no marks";
    EXPECT_EQ(check(1, 2), (std::vector<std::string>{"DELE 2"}));
}

}  // namespace
}  // namespace prv::test
