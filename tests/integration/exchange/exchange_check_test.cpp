// The check of Exchange mailboxes by the real check cycle, over IMAP against
// a real Dovecot: counts, header lines, rejections and delete marks, renamed
// and removed folders, log-on failures, a server that stops answering, and
// the read state the check must leave alone.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/exchange/folder_selection.h"
#include "platform/imap/exchange_over_imap.h"
#include "tests/integration/check/real_check.h"
#include "tests/integration/exchange/imap_fixture.h"
#include "tests/support/servers/silent_server.h"
#include "tests/support/servers/smtp_sink.h"

namespace prv::test {
namespace {

// QCoreApplication takes argc by reference and keeps using argv, so both must outlive it. Static
// storage does that, and arg0 is a writable array because argv holds plain char pointers.
int argc = 1;
char arg0[] = "exchange_check_test";
char* argv[] = {arg0, nullptr};

// The application is built before the first test runs and destroyed after the last one, instead of
// during static destruction, when other objects it depends on may already be gone.
struct QtApp : ::testing::Environment {
    void SetUp() override { app = std::make_unique<QCoreApplication>(argc, argv); }
    void TearDown() override { app.reset(); }
    std::unique_ptr<QCoreApplication> app;
};
// googletest takes ownership of the environment, so nothing here deletes it. The variable exists
// only so that the registration runs during static initialisation, before the tests start.
[[maybe_unused]] auto* qtApp = ::testing::AddGlobalTestEnvironment(new QtApp);

// Builds the selection a user would have saved: a store row ending in 0, 0, then one indented row
// ending in 1, 1 for each folder. With {"INBOX"} the result has two rows, and with no folders only
// the store row is left.
std::vector<FolderInfo> ticked(const std::string& store, const std::vector<std::string>& folders) {
    std::vector<FolderInfo> entries{{store, store, store, 0, 0}};
    for (const std::string& f : folders) entries.push_back({"    " + f, f, store, 1, 1});
    return entries;
}

class ExchangeCheck : public ImapFixture {
protected:
    // The order of these two members matters: exchange is built on run.log and run.loop, and
    // members are destroyed in reverse order, so exchange goes first while both still exist.
    RealCheck run;
    std::unique_ptr<ExchangeOverImap> exchange;

    // ImapFixture::SetUp is not called from here, so dataDir and profilesPath must already be set
    // when this runs.
    void SetUp() override {
        exchange = std::make_unique<ExchangeOverImap>(run.log, run.loop, dataDir, profilesPath);
        // A plain pointer into the object that exchange owns. A test that resets exchange early
        // must also clear this pointer.
        run.exchangeMailbox = &exchange->session();
    }

    // Adds a mailbox and saves its ticked folders, which must be done before the check starts. The
    // profile name doubles as the mailbox's user and as the first part of the store name. Every
    // mailbox made here is called "Office", so tests with two of them tell them apart by count or
    // by message text.
    MailboxRecord& exchangeMailbox(const std::string& profile, const std::vector<std::string>& folders,
                                   const std::string& password = "pw") {
        MailboxRecord& box = run.addMailbox("Office", profile, password, 0, kind::Exchange);
        box.sServer = "";
        // The size is read after the mailbox was added, so the first one gets "EX1" and thirteen
        // zeros, the second "EX2" and the same zeros. Different ids keep their saved folder
        // selections apart.
        box.sMailboxId = "EX" + std::to_string(run.model.mailboxes.size()) + "0000000000000";
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a reference.
        EXPECT_TRUE(saveFolderSelection(dataDir, box.sMailboxId.view(), ticked(profile + "@127.0.0.1", folders)).ok);
        return box;
    }
};

TEST_F(ExchangeCheck, CountsUnreadMessagesOfTheTickedFoldersAndLeavesThemUnread) {
    const std::string user = addAccount("counter");
    for (int i = 1; i <= 3; ++i) dovecot->deliver(user, mailText("new" + std::to_string(i) + "@example.com", "New " + std::to_string(i)), "", "");
    dovecot->deliver(user, mailText("old@example.com", "Old"), "", "S");
    dovecot->deliver(user, mailText("older@example.com", "Older"), "", "S");
    dovecot->deliver(user, mailText("sub@example.com", "In Plans"), "Work.Plans", "");
    // Four of the seven messages should count: three unread in the inbox and one in Work.Plans.
    // Two carry S (seen), and this one lies in Work, which is not ticked although its subfolder
    // is.
    dovecot->deliver(user, mailText("other@example.com", "Not ticked"), "Work", "");
    run.model.settings.bShowSize = 1;
    exchangeMailbox(user, {"INBOX", "Work.Plans"});

    ASSERT_TRUE(run.checkOnce());
    EXPECT_TRUE(run.hasLine("Office  ( 4 messages )"));
    EXPECT_TRUE(run.hasLine("From:\tnew1@example.com"));
    EXPECT_TRUE(run.hasLine("Subject:\tNew 3"));
    EXPECT_TRUE(run.hasLine("To:\tAnn"));
    EXPECT_TRUE(run.hasLine("Subject:\tIn Plans"));
    EXPECT_FALSE(run.hasLine("Subject:\tOld"));
    EXPECT_FALSE(run.hasLine("Subject:\tNot ticked"));
    // The same 4 must turn up in three places: the total of the check, the mailbox record and the
    // number of stored headers.
    EXPECT_EQ(run.cycle().tally().totalCount, 4);
    EXPECT_EQ(run.model.mailboxes[0].iMsgCount, 4);
    EXPECT_EQ(run.cycle().currentStore().countOf(0), 4);
    // Fetching a message body over IMAP can set the seen flag. If the check did that, the first
    // three entries would read S as well.
    EXPECT_EQ(dovecot->flags(user, ""), (std::vector<std::string>{"", "", "", "S", "S"}));
    EXPECT_EQ(dovecot->flags(user, "Work.Plans"), (std::vector<std::string>{""}));
}

TEST_F(ExchangeCheck, RejectedSenderAndDeleteMarkRemoveOnlyTheirMessages) {
    const std::string user = addAccount("rejecter");
    dovecot->deliver(user, mailText("Spammer <bulk@spam.example>", "Buy"), "", "");
    dovecot->deliver(user, mailText("friend@example.com", "Lunch"), "", "");
    dovecot->deliver(user, mailText("colleague@example.com", "Report"), "", "");
    // T is the Maildir letter for a message marked deleted but not yet expunged. The check must
    // neither count it nor remove it.
    dovecot->deliver(user, mailText("gone@example.com", "Deleted by another client"), "", "T");
    run.model.settings.bEmailRejection = 1;
    run.model.rejectFromList = {"spam.example"};
    exchangeMailbox(user, {"INBOX"});

    ASSERT_TRUE(run.checkOnce());
    EXPECT_TRUE(run.hasLine("Message deleted!"));
    EXPECT_TRUE(run.hasLine("Office  ( 3 messages )")) << "the final count includes the rejected one";
    EXPECT_EQ(run.cycle().tally().totalCount, 2) << "the check's total does not";
    // The rejected message is gone while the one marked T is still there. A plain IMAP EXPUNGE
    // would have removed both, so the deletion has to be limited to the check's own messages.
    EXPECT_EQ(dovecot->flags(user, ""), (std::vector<std::string>{"", "", "T"}));

    // The user marks "Lunch" in the header window; the next check deletes it.
    HeaderStore& store = run.cycle().currentStore();
    // The next line changes entry 0, so the test stops here if the count is wrong. The rejected
    // message takes no place in the store, which makes "Lunch" entry 0 and "Report" entry 1.
    ASSERT_EQ(store.countOf(0), 2);
    // The delete mark is a "!" put in front of the stored tag, and the rest of the tag is kept.
    store.set(0, 0, "!" + store.getTag(0, 0));
    ASSERT_TRUE(run.checkOnce());
    EXPECT_EQ(dovecot->flags(user, ""), (std::vector<std::string>{"", "T"}));
    EXPECT_TRUE(run.hasLine("Subject:\tReport"));
    EXPECT_EQ(run.cycle().currentStore().countOf(0), 1);
}

// Rejected mail is answered at the raw header's address part, and list mail
// not at all, as the POP3 check does.
TEST_F(ExchangeCheck, AutomaticRepliesGoOnlyToTheRawHeadersAddress) {
    const std::string user = addAccount("replier");
    dovecot->deliver(user, mailText("Spammer <bulk@spam.example>", "Buy", "x\r\n", "Message-ID: <m1@spam.example>\r\n"), "", "");
    dovecot->deliver(user, mailText("=?UTF-8?Q?=3Cvictim@example.org=3E?= <trick@spam.example>", "Trick"), "", "");
    // The sender matches the reject list, so this mail is deleted like the other two, but its
    // List-Id header must keep it from being answered. That is why three rejections give only two
    // replies.
    dovecot->deliver(user, mailText("list@spam.example", "Deals", "x\r\n", "List-Id: <deals.spam.example>\r\n"), "", "");
    dovecot->deliver(user, mailText("friend@example.com", "Lunch"), "", "");
    SmtpSink smtp;
    SettingsRecord& s = run.model.settings;
    s.bEmailRejection = 1;
    s.bAutoRespond = 1;
    s.sEmailAddress = "me@example.com";
    // The sink listens on a port known only at run time, so the port is passed as part of the
    // server setting.
    s.sSMTPServer = "127.0.0.1:" + std::to_string(smtp.port());
    run.model.rejectFromList = {"spam.example"};
    run.model.rejectSubjectList = {"Trick"};
    run.model.rejectReplyText = "Subject: Away\r\n\r\nNot here.\r\n";
    exchangeMailbox(user, {"INBOX"});

    ASSERT_TRUE(run.checkOnce());
    // The replies may still be on their way when the check has ended, so the test waits for both,
    // for ten seconds at most.
    ASSERT_TRUE(smtp.waitFor(2, std::chrono::seconds(10)));
    EXPECT_TRUE(run.cycle().replyQueue().empty());
    const std::vector<ReceivedMail> mails = smtp.received();
    ASSERT_EQ(mails.size(), 2u);
    // The whole recipient list is compared, so an additional recipient would fail the test too.
    EXPECT_EQ(mails[0].recipients, std::vector<std::string>{"bulk@spam.example"});
    EXPECT_EQ(mails[1].recipients, std::vector<std::string>{"trick@spam.example"});
    EXPECT_NE(mails[0].data.find("Auto-Submitted: auto-replied\r\n"), std::string::npos) << mails[0].data;
    // The reply must repeat the Message-ID that the first mail was delivered with.
    EXPECT_NE(mails[0].data.find("In-Reply-To: <m1@spam.example>\r\n"), std::string::npos) << mails[0].data;
    EXPECT_EQ(dovecot->flags(user, ""), (std::vector<std::string>{""})) << "the rejected three are gone, Lunch unread";
}

TEST_F(ExchangeCheck, RenamedOrRemovedFolderGivesTheFolderRemovedReport) {
    const std::string user = addAccount("renamer");
    dovecot->deliver(user, mailText("a@example.com", "In Work"), "Work", "");
    exchangeMailbox(user, {"Work"});
    ASSERT_TRUE(run.checkOnce());
    EXPECT_TRUE(run.hasLine("Office  ( 1 message )"));

    // Without MAILBOXID a folder is known by its name: renamed, it has gone.
    dovecot->renameFolder(user, "Work", "Job");
    // The selection still names "Work", and the server now has only "Job" in its place.
    ASSERT_TRUE(run.checkOnce());
    EXPECT_TRUE(run.hasLine("Office  ( Error )"));
    EXPECT_TRUE(run.hasLine("Couldn't check for new mail."));
    EXPECT_TRUE(run.hasLine("Error: Probably becase a selected folder has been removed from the server"));

    // "Job" was never ticked, so removing it must leave the report as it was.
    dovecot->removeFolder(user, "Job");
    ASSERT_TRUE(run.checkOnce());
    EXPECT_TRUE(run.hasLine("Error: Probably becase a selected folder has been removed from the server"));
}

TEST_F(ExchangeCheck, WrongPasswordAndUnknownProfile) {
    const std::string user = addAccount("wrongpw");
    exchangeMailbox(user, {"INBOX"}, "not the password");
    // Here no profile exists at all, whereas the first mailbox has a valid profile and a wrong
    // password. Both must end in the same message.
    exchangeMailbox("no-such-profile", {"INBOX"});
    ASSERT_TRUE(run.checkOnce());
    int reports = 0;
    // Each equal line adds 1. Finding the line once would not show that the second mailbox was
    // tried as well.
    for (const std::string& line : run.lines()) reports += line == "Error: Wrong profile name or password";
    EXPECT_EQ(reports, 2) << "both mailboxes; the walk goes on after the first";
    EXPECT_TRUE(run.hasLine("Couldn't connect to server."));
    // The server answered: a failed mailbox, named, not a check that reached nobody.
    EXPECT_TRUE(run.cycle().tally().serverAnswered);
    ASSERT_EQ(run.cycle().tally().failures.size(), 2u);
    EXPECT_EQ(run.cycle().tally().failures[0], "Office: Couldn't connect to server.");
}

// Without headers wanted, the unread messages are counted and nothing of
// them is fetched or listed.
TEST_F(ExchangeCheck, CountsOnlyWhenHeadersAreNotWanted) {
    const std::string user = addAccount("countonly");
    dovecot->deliver(user, mailText("a@example.com", "One"), "", "");
    dovecot->deliver(user, mailText("b@example.com", "Two"), "", "");
    run.model.settings.bGetHeaders = 0;
    exchangeMailbox(user, {"INBOX"});
    ASSERT_TRUE(run.checkOnce());
    EXPECT_TRUE(run.hasLine("Office  ( 2 messages )"));
    EXPECT_FALSE(run.hasLine("Subject:\tOne"));
    // No header is stored although the total is 2, so the total cannot be taken from the size of
    // the store.
    EXPECT_EQ(run.cycle().currentStore().countOf(0), 0);
    EXPECT_EQ(run.cycle().tally().totalCount, 2);
}

TEST_F(ExchangeCheck, ServerThatStopsAnsweringTimesOut) {
    SilentServer silent;
    // The file is read, extended and written back, so that profiles already in it are kept.
    auto profiles = readImapProfiles(profilesPath);
    profiles.push_back({"silent", "127.0.0.1", silent.port(), ImapSecurity::None, "x"});
    ASSERT_TRUE(saveImapProfiles(profilesPath, profiles).ok);
    // The timeout has to run out well within the limit given to checkOnce below, which must also
    // leave time for the second mailbox.
    run.model.settings.iTimeOut = 2;
    exchangeMailbox("silent", {"INBOX"});
    const std::string user = addAccount("aftersilent");
    dovecot->deliver(user, mailText("a@example.com", "After"), "", "");
    exchangeMailbox(user, {"INBOX"});
    ASSERT_TRUE(run.checkOnce(30000));
    // Exactly one connection: the mailbox is not tried again after the timeout.
    EXPECT_EQ(silent.acceptedCount(), 1);
    EXPECT_TRUE(run.hasLine("Error: TimeOut in server response."));
    EXPECT_TRUE(run.hasLine("Office  ( 1 message )")) << "the next mailbox is checked";
}

TEST_F(ExchangeCheck, EndingTheProgramDuringACheckEndsItCleanly) {
    SilentServer silent;
    auto profiles = readImapProfiles(profilesPath);
    profiles.push_back({"silent", "127.0.0.1", silent.port(), ImapSecurity::None, "x"});
    ASSERT_TRUE(saveImapProfiles(profilesPath, profiles).ok);
    exchangeMailbox("silent", {"INBOX"});
    // The check is only started here, not waited for, because the test needs it still under way.
    run.cycle().checkNow();
    QElapsedTimer waited;
    waited.start();
    // Events are processed so that the check can proceed, until the server has accepted its
    // connection or 20 seconds have passed.
    while (silent.acceptedCount() == 0 && waited.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    ASSERT_EQ(silent.acceptedCount(), 1);
    // The worker waits on the server; the checker goes while it does.
    exchange.reset();
    // Anything the ended check had queued for this thread is delivered now, before the cycle is
    // examined.
    QCoreApplication::processEvents();
    EXPECT_TRUE(run.cycle().running()) << "nothing of the ended check reached the cycle";
    // The session went with exchange, so the pointer is cleared before anything can use it.
    run.exchangeMailbox = nullptr;
}

}  // namespace
}  // namespace prv::test
