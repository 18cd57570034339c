// The Exchange mailbox check on an in-memory session: the running count,
// the recipients and body lines, rejections the server takes or refuses, the
// folder-removed, time-out, no-user and no-session paths.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

#include "core/exchange/exchange_mailbox_checker.h"
#include "core/exchange/folder_selection.h"
#include "tests/support/session_env_fixture.h"
#include "tests/support/temp_dir.h"

namespace prv::test {
namespace {

// The cycle's thread is the test's: what the worker posts runs in runUntil.
class TestLoop final : public EventLoop {
public:
    // Called from the checker's worker as well as from the test's thread, hence the lock and the
    // wake-up of a waiting runUntil().
    void post(std::function<void()> task) override {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        ready_.notify_all();
    }
    // The delay is dropped: a delayed task runs as soon as its turn comes.
    void postDelayed(int, std::function<void()> task) override { post(std::move(task)); }
    bool runUntil(const std::function<bool()>& done) {
        // One deadline covers the whole wait and does not start again with each task. False means
        // that it passed with the queue empty and done() still not true.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            std::unique_lock lock(mutex_);
            if (!ready_.wait_until(lock, end, [this] { return !tasks_.empty(); })) return false;
            auto task = std::move(tasks_.front());
            tasks_.pop_front();
            // Released before the task runs, because the task may call post(), which takes the
            // same mutex and would block for good.
            lock.unlock();
            task();
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
};

// Tests fill this by position, so a new member belongs at the end; put in the middle, it would
// shift the values of the existing initializers.
struct Msg {
    bool unread = true;
    std::string sender, subject;
    std::vector<ExchangeRecipient> recipients = {{ExchangeRecipient::To, "Ann"}};
    std::string text = "Hello\r\n";
    bool refuseDelete = false;
    std::string replyHeader;  // raw header fields
};

// The state of the pretended server. Session, folder and message fakes all hold references into
// it, so a test arranges the folders before the check and leaves them in place while it runs.
struct Account {
    bool logOnWorks = true;
    std::string user = "Ann";
    std::map<std::string, std::vector<Msg>> folders;
    std::vector<std::string> gone;     // GetFolder fails: removed on the server
    std::vector<std::string> deleted;  // subjects removed
    std::function<void()> onRead;      // when a message is read
};

// Every field answers with a value, so a property that cannot be read is not played here; remove()
// is the one call that can fail.
class FakeMessage final : public ExchangeMessage {
public:
    FakeMessage(Account& a, const Msg& m) : a_(a), m_(m) {}
    std::optional<bool> unread() override { return m_.unread; }
    std::optional<std::string> sender() override {
        // The hook hangs on sender(), which the check asks for just on unread messages: five
        // messages with three unread give three calls. Moving it to another getter would change
        // what the tests count.
        if (a_.onRead) a_.onRead();
        return m_.sender;
    }
    std::optional<std::string> subject() override { return m_.subject; }
    // Derived from the subject so that sizes can differ: "One" gives 103.
    std::optional<long> size() override { return static_cast<long>(100 + m_.subject.size()); }
    std::optional<DateTime> timeReceived() override { return 46000.5; }
    std::optional<std::string> text() override { return m_.text; }
    std::optional<std::string> replyHeader() override { return m_.replyHeader; }
    std::optional<std::vector<ExchangeRecipient>> recipients() override { return m_.recipients; }
    bool remove() override {
        // A refusal leaves deleted untouched, so that list holds just the subjects the server
        // really gave up.
        if (m_.refuseDelete) return false;
        a_.deleted.push_back(m_.subject);
        return true;
    }

private:
    Account& a_;
    const Msg& m_;
};

class FakeMessages final : public ExchangeMessages {
public:
    FakeMessages(Account& a, const std::vector<Msg>& m) : a_(a), m_(m) {}
    // first() goes back to the start and next() steps on before it reads. With two messages the
    // walk sees index 0, then 1, then null at 2.
    std::unique_ptr<ExchangeMessage> first() override { return at(i_ = 0); }
    std::unique_ptr<ExchangeMessage> next() override { return at(++i_); }
    // A null message therefore means the end of the folder, not a walk that broke off.
    bool failed() const override { return false; }

private:
    std::unique_ptr<ExchangeMessage> at(std::size_t i) {
        return i < m_.size() ? std::make_unique<FakeMessage>(a_, m_[i]) : nullptr;
    }
    Account& a_;
    const std::vector<Msg>& m_;
    std::size_t i_ = 0;
};

class FakeFolder final : public ExchangeFolder {
public:
    FakeFolder(Account& a, const std::vector<Msg>& m) : a_(a), m_(m) {}
    std::optional<std::string> name() override { return ""; }
    std::optional<std::string> id() override { return ""; }
    std::optional<std::string> storeId() override { return "S"; }
    // No subfolders are offered, so a check reaches a folder just by the id in the saved
    // selection.
    std::optional<int> folderCount() override { return 0; }
    std::unique_ptr<ExchangeFolder> folder(int) override { return nullptr; }
    std::unique_ptr<ExchangeMessages> messages() override { return std::make_unique<FakeMessages>(a_, m_); }

private:
    Account& a_;
    const std::vector<Msg>& m_;
};

class FakeSession final : public ExchangeSession {
public:
    explicit FakeSession(Account& a) : a_(a) {}
    bool logOn(const std::string&, const std::string&) override { return a_.logOnWorks; }
    // Refused, so a check that succeeds has logged on with the profile stored in the mailbox.
    bool logOnChoosingProfile() override { return false; }
    std::optional<std::string> currentUserName() override { return a_.user; }
    std::optional<int> storeCount() override { return 1; }
    std::unique_ptr<ExchangeStore> store(int) override { return nullptr; }
    ExchangeFolderLookup folder(const std::string& id, const std::string&) override {
        // The flag in the result tells two kinds of missing folder apart. An id in gone returns
        // true and makes the check fail as removed; an id that is simply unknown returns false and
        // is passed over. gone is looked at first, so it wins even if the folder still has
        // messages.
        if (std::find(a_.gone.begin(), a_.gone.end(), id) != a_.gone.end()) return {nullptr, true};
        const auto found = a_.folders.find(id);
        if (found == a_.folders.end()) return {nullptr, false};
        return {std::make_unique<FakeFolder>(a_, found->second), false};
    }
    void logOff() override {}

private:
    Account& a_;
};

class FakeSessions final : public ExchangeSessions {
public:
    explicit FakeSessions(Account& a) : a_(a) {}
    std::unique_ptr<ExchangeSession> create() override {
        // No session at all is how a machine without MAPI looks to the checker.
        return installed ? std::make_unique<FakeSession>(a_) : nullptr;
    }
    bool installed = true;

private:
    Account& a_;
};

class ExchangeMailboxCheckTest : public ::testing::Test, public SessionEnvFixture {
protected:
    void SetUp() override {
        model.settings.bShowFrom = model.settings.bShowSubject = 1;
        MailboxRecord& box = addMailbox("Office", kind::Exchange, "profile", "pw");
        // The folder selection is saved under this id, so it has to match the one in select();
        // otherwise the checker would not find the selected folders.
        box.sMailboxId = "EXCHANGE00000001";
    }
    void select(std::vector<FolderInfo> entries) {
        ASSERT_TRUE(saveFolderSelection(dataDir, "EXCHANGE00000001", entries).ok);
    }
    void selectFolders(const std::vector<std::string>& ids) {
        // The store heads its folders at level 0, and each folder follows at level 1 with its name
        // indented.
        std::vector<FolderInfo> entries{{"Store", "S", "S", 1, 0}};
        for (const std::string& id : ids) entries.push_back({"    " + id, id, "S", 1, 1});
        select(entries);
    }
    // One check, as the cycle starts it after the mailbox's first line.
    void check() {
        // The check rewrites this title line instead of adding one, so it must be there first, at
        // index 0.
        lines.post("Office  ( Logging in... )", mailboxLineCode(0));
        bool done = false;
        checker.check(0, ExchangeCheckContext{env, [this] { ++resets; }},
                      [&](ExchangeMailboxCheck::Result) { done = true; });
        ASSERT_TRUE(loop.runUntil([&] { return done; }));
    }
    bool hasLine(const std::string& text) const {
        const std::vector<std::string> texts = lines.texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // The order of these members matters: dataDir is taken from dir, and checker is built from
    // sessions, loop and dataDir. Members are destroyed in reverse, so the checker goes before
    // what it uses.
    TempDir dir{"prv-exchange-check"};
    std::string dataDir = dir.path().string() + "/";
    Account account;
    FakeSessions sessions{account};
    TestLoop loop;
    ExchangeMailboxChecker checker{sessions, loop, dataDir};
    int resets = 0;
};

TEST_F(ExchangeMailboxCheckTest, CountsUnreadMessagesWithARunningCount) {
    account.folders["F1"] = {{true, "a@x", "One"}, {false, "b@x", "Read"}, {true, "c@x", "Two"},
                             {false, "d@x", "Read 2"}, {true, "e@x", "Three"}};
    // The second id has no folder in the account. It has to be skipped without an error and
    // without disturbing the count of 3.
    selectFolders({"F1", "not on the server"});
    std::vector<std::string> seen;
    account.onRead = [&] { seen.emplace_back(lines.text(0)); };
    check();
    EXPECT_EQ(lines.text(0), "Office  ( 3 messages )");
    // Each message is read before its handler runs: the title shows the count so far.
    EXPECT_EQ(seen, (std::vector<std::string>{"Office  ( Logging in... )", "Office  ( 1 message )",
                                              "Office  ( 2 messages )"}));
    EXPECT_TRUE(hasLine("Subject:\tTwo"));
    EXPECT_FALSE(hasLine("Subject:\tRead"));
    EXPECT_EQ(model.mailboxes[0].iMsgCount, 3);
    EXPECT_EQ(tally.totalCount, 3);
    EXPECT_TRUE(tally.newMail);
    EXPECT_EQ(currentStore.countOf(0), 3);
    EXPECT_GE(resets, 3) << "each message resets the time-out";
}

TEST_F(ExchangeMailboxCheckTest, OnlyStoresSelectedIsEmpty) {
    // A message is stored under the store's own id on purpose: a total of 0 then shows that the
    // store entry is not read as a folder.
    account.folders["S"] = {{true, "a@x", "In the store"}};
    select({{"Store", "S", "S", 1, 0}});
    check();
    EXPECT_EQ(lines.text(0), "Office  ( Empty )");
    EXPECT_EQ(tally.totalCount, 0);
}

TEST_F(ExchangeMailboxCheckTest, RecipientsAndBodyLines) {
    model.settings.bShowTo = 1;
    // Five lines would reach past the lone "." to "not shown", so its absence comes from the dot
    // and not from the limit.
    model.settings.iShowLines = 5;
    account.folders["F1"] = {
        {true, "a@x", "Cc'd",
         {{ExchangeRecipient::To, "A"}, {ExchangeRecipient::Cc, "C"}, {ExchangeRecipient::To, "B"},
          {ExchangeRecipient::Bcc, "D"}},
         "First\r\n\r\nAfter the gap\r\n.\r\nnot shown\r\n"},
        {true, "b@x", "No gap", {{ExchangeRecipient::To, "A"}}, "Top line\r\nSecond\r\n"},
    };
    selectFolders({"F1"});
    check();
    // Just the To recipients are joined, in their order, although a Cc stands between them.
    EXPECT_TRUE(hasLine("To:\tA;B"));
    // Both iterators below must come from one list. The const reference keeps that list alive even
    // where texts() returns a copy.
    const auto& t = lines.texts();
    const auto gap = std::find(t.begin(), t.end(), "After the gap");
    ASSERT_NE(gap, t.end());
    EXPECT_NE(*(gap + 1), "not shown") << "a line of only \".\" ends the preview";
    // BC: and BCC: head the body, before its first empty line: not previewed.
    EXPECT_FALSE(hasLine("BC: C"));
    // Without an empty line the preview starts at the top of the text.
    EXPECT_TRUE(hasLine("Top line"));
    EXPECT_TRUE(hasLine("Second"));
}

// The reply goes where the raw header fields say, never to the decoded
// sender text the header lines show.
TEST_F(ExchangeMailboxCheckTest, AutomaticRepliesFollowTheRawHeaderFields) {
    model.settings.bEmailRejection = 1;
    model.settings.bAutoRespond = 1;
    model.rejectFromList = {"spam"};
    model.rejectReplyText = "Subject: Away\r\n\r\nNot here.\r\n";
    const auto msg = [](std::string subject, std::string header) {
        // The sender text shows two addresses, and "spam" in it is enough for the reject list.
        // Neither address may be taken from here for the reply.
        Msg m{true, "<victim@example.org> <spam@x.example>", std::move(subject)};
        m.replyHeader = std::move(header);
        return m;
    };
    // Three rejected messages lead to one reply. The first is answered at its Reply-To address,
    // not at From; Precedence: bulk rules out the second; the third has no raw fields to take an
    // address from.
    account.folders["F1"] = {
        msg("Reply-To", "From: =?UTF-8?Q?=3Cvictim@example.org=3E?= <spam@x.example>\r\n"
                        "Reply-To: back@x.example\r\nMessage-ID: <m1@x.example>\r\n"),
        msg("Bulk", "From: spam@x.example\r\nPrecedence: bulk\r\n"),
        msg("No header fields", ""),
    };
    selectFolders({"F1"});
    check();
    EXPECT_EQ(replies.recipients, std::vector<std::string>{"back@x.example"});
    ASSERT_EQ(replies.replyHeaders.size(), 1u);
    // The reply names the message it answers, with the Message-ID taken from the raw fields.
    EXPECT_NE(replies.replyHeaders[0].find("In-Reply-To: <m1@x.example>\r\n"), std::string::npos);
}

TEST_F(ExchangeMailboxCheckTest, RejectedMessagesDeletedOrRefusedByTheServer) {
    model.settings.bEmailRejection = 1;
    model.settings.bShowDeleted = 1;
    model.rejectFromList = {"spam"};
    model.mailboxes[0].iMsgCount = model.mailboxes[0].iPrevCount = 0;
    // The empty recipients and text of the last message are there to reach refuseDelete, the sixth
    // member of Msg. Of three messages one is deleted, so the title says 3 while the total and the
    // store say 2.
    account.folders["F1"] = {{true, "spam@x", "Taken"}, {true, "ok@x", "Kept"},
                             {true, "spam@y", "Refused", {}, "", true}};
    selectFolders({"F1"});
    check();
    EXPECT_EQ(account.deleted, std::vector<std::string>{"Taken"});
    int deletedLines = 0, failedLines = 0;
    for (const std::string& l : lines.texts()) {
        // Adding the comparison counts matches, as true adds 1. Counting shows more than hasLine()
        // could: a second "Message deleted!" for the refused message would fail the test.
        deletedLines += l == "Message deleted!";
        failedLines += l == "Failed to delete this message!";
    }
    EXPECT_EQ(deletedLines, 1) << "no deletion claimed for the refused one";
    EXPECT_EQ(failedLines, 1);
    EXPECT_EQ(lines.text(0), "Office  ( 3 messages )") << "the final count includes the rejected ones";
    EXPECT_EQ(model.mailboxes[0].iMsgCount, 3);
    EXPECT_EQ(tally.totalCount, 2) << "the check's total leaves out what was deleted";
    EXPECT_EQ(currentStore.countOf(0), 2) << "the refused one stays in the store";
}

TEST_F(ExchangeMailboxCheckTest, FailuresAreReported) {
    struct Case {
        const char* name;
        std::function<void(Account&, FakeSessions&)> arrange;
        std::vector<std::string> expected;  // lines after the title
    };
    // Each case stops the check one step further on: at creating the session, at logging on, and
    // at opening the selected folder.
    const std::vector<Case> cases = {
        {"no session", [](Account&, FakeSessions& s) { s.installed = false; },
         {" ", "Couldn't connect to server.", "Error: You don't have MAPI installed", " "}},
        {"log-on refused", [](Account& a, FakeSessions&) { a.logOnWorks = false; },
         {" ", "Couldn't connect to server.", "Error: Wrong profile name or password", " "}},
        {"folder removed", [](Account& a, FakeSessions&) { a.gone = {"F1"}; },
         {" ", " ", " ", "Couldn't check for new mail.",
          "Error: Probably becase a selected folder has been removed from the server", " "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        // Assigned in place because sessions refers to this very object. The installed flag lives
        // in sessions, so it has to be put back separately, or the first case would spoil the ones
        // after it.
        account = Account{};
        sessions.installed = true;
        selectFolders({"F1"});
        c.arrange(account, sessions);
        check();
        EXPECT_EQ(lines.text(0), "Office  ( Error )");
        const std::vector<std::string> texts = lines.texts();
        // Compared whole, with the blank lines and the spelling as they are, so changing a message
        // in the checker means changing it here too.
        EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end()), c.expected);
    }
}

TEST_F(ExchangeMailboxCheckTest, NoUserLeavesTheLoggingInLine) {
    // With an empty user name the check still has to report that it is done, or check() would run
    // into the time limit, but it adds no line and leaves the title alone.
    account.user = "";
    selectFolders({"F1"});
    check();
    EXPECT_EQ(lines.texts(), std::vector<std::string>{"Office  ( Logging in... )"});
}

TEST_F(ExchangeMailboxCheckTest, AbortDuringTheWalkIsATimeOut) {
    // The first pass also creates the folder, since operator[] adds a missing key.
    for (int i = 0; i < 5; ++i) account.folders["F1"].push_back({true, "a@x", "M" + std::to_string(i)});
    selectFolders({"F1"});
    int read = 0;
    account.onRead = [&] {
        // Aborting from inside the second read makes sure that the walk is under way. The test
        // asks for fewer than five reads, not exactly two, so it does not depend on how soon the
        // checker notices.
        if (++read == 2) checker.abort();
    };
    check();
    EXPECT_TRUE(hasLine("Error: TimeOut in server response."));
    EXPECT_LT(read, 5) << "the walk stops at the next message";
}

}  // namespace
}  // namespace prv::test
