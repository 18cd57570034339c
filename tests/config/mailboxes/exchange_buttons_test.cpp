// The profile buttons with a session: the fresh listing takes the saved
// ticks by folder ID and is stored; a refused log-on keeps the list.
#include "core/exchange/exchange_session.h"
#include "tests/config/mailboxes/editor_fixture.h"

namespace prv::test {
namespace {

// Describes one folder and, through its children, the whole tree below it. The fakes hand out
// views of this tree and do not copy it.
struct Folder {
    std::string name, id;
    std::vector<Folder> children;
};

class FakeFolder final : public ExchangeFolder {
public:
    explicit FakeFolder(const Folder& f) : f_(f) {}
    std::optional<std::string> name() override {
        // The name "!" stands for a folder whose name cannot be read.
        if (f_.name == "!") return std::nullopt;
        return f_.name;
    }
    std::optional<std::string> id() override { return f_.id; }
    std::optional<std::string> storeId() override { return "S1"; }
    std::optional<int> folderCount() override { return static_cast<int>(f_.children.size()); }
    std::unique_ptr<ExchangeFolder> folder(int j) override {
        // Folders are counted from 1, so folder(1) is children[0]; at() throws on an index outside
        // the list.
        return std::make_unique<FakeFolder>(f_.children.at(static_cast<std::size_t>(j - 1)));
    }
    std::unique_ptr<ExchangeMessages> messages() override { return nullptr; }

private:
    // Refers into the tree held by Server, which must not be moved or resized while a folder
    // object lives.
    const Folder& f_;
};

class FakeStore final : public ExchangeStore {
public:
    explicit FakeStore(const Folder& root) : root_(root) {}
    std::optional<std::string> name() override { return "Store"; }
    std::optional<std::string> id() override { return "S1"; }
    std::unique_ptr<ExchangeFolder> rootFolder() override { return std::make_unique<FakeFolder>(root_); }

private:
    const Folder& root_;
};

// The state behind all sessions. Each create() makes a new session, so the call log, the folder
// tree and the failure switch have to live outside them for a test to prepare and inspect.
struct Server {
    std::string profile = "Ann", password = "pw", chosenProfile = "Chosen";
    Folder root;
    std::vector<std::string> calls;
    bool storesFail = false;
};

class FakeSession final : public ExchangeSession {
public:
    explicit FakeSession(Server& s) : s_(s) {}
    bool logOn(const std::string& profile, const std::string& password) override {
        s_.calls.push_back("logOn " + profile);
        // user_ also carries the result: it is the profile name when both values match and empty
        // otherwise. With the defaults, "Ann" with "pw" logs on, and "Ann" with "wrong" does not.
        user_ = profile == s_.profile && password == s_.password ? profile : "";
        return !user_.empty();
    }
    bool logOnChoosingProfile() override {
        s_.calls.push_back("logOnChoosingProfile");
        user_ = s_.chosenProfile;
        return true;
    }
    std::optional<std::string> currentUserName() override { return user_; }
    std::optional<int> storeCount() override {
        // Lets the session fail after a successful log-on, a case that a wrong password cannot
        // reach.
        if (s_.storesFail) return std::nullopt;
        return 1;
    }
    std::unique_ptr<ExchangeStore> store(int) override { return std::make_unique<FakeStore>(s_.root); }
    ExchangeFolderLookup folder(const std::string&, const std::string&) override { return {nullptr, true}; }
    void logOff() override { s_.calls.push_back("logOff"); }

private:
    Server& s_;
    std::string user_;
};

class FakeSessions final : public ExchangeSessions {
public:
    explicit FakeSessions(Server& s) : s_(s) {}
    std::unique_ptr<ExchangeSession> create() override { return std::make_unique<FakeSession>(s_); }

private:
    Server& s_;
};

class ExchangeButtonsTest : public MailboxEditorTest {
protected:
    void SetUp() override {
        MailboxEditorTest::SetUp();
        server.root = {"Root", "R1", {{"Inbox renamed", "F1", {}}, {"New", "F3", {}}}};
        // The base fixture sets no sessions; with these in place the profile buttons have
        // something to log on to.
        editor.setExchangeSessions(sessions);
        // Saved before: Inbox ticked under its old name, a removed folder ticked.
        ASSERT_TRUE(saveFolderSelection(host.dataDir(), "ID1",
                                        {{"Store", "S1", "S1", 0, 0},
                                         {" Root", "R1", "S1", 0, 1},
                                         {"    Inbox", "F1", "S1", 1, 1},
                                         {"    Gone", "F2", "S1", 1, 1}})
                        .ok);
        // The selection file for ID1 is already written at this point, because selecting the
        // mailbox at the end of SetUp fills the folder list from it.
        MailboxRecord r = mailbox("Exchange", kind::Exchange, "ID1");
        r.sUser = "Ann";
        r.sPass = "pw";
        load({r});
        editor.selectMailbox(0);
    }
    std::vector<std::string> folderNames() {
        std::vector<std::string> out;
        for (int i = 0; i < folders()->count(); ++i) out.push_back(folders()->item(i)->text().toStdString());
        return out;
    }

    // Declared before sessions, which keeps a reference to it.
    Server server;
    FakeSessions sessions{server};
    // What the saved ticks and the fresh tree should give together. F1 keeps its tick although its
    // name changed, F2 is gone from the server and drops out, and F3 is new and starts without a
    // tick. The leading blanks show the depth: none for the store, one for its root, four for the
    // folders below.
    const std::vector<FolderInfo> merged = {{"Store", "S1", "S1", 0, 0},
                                            {" Root", "R1", "S1", 0, 1},
                                            {"    Inbox renamed", "F1", "S1", 1, 1},
                                            {"    New", "F3", "S1", 0, 1}};
};

TEST_F(ExchangeButtonsTest, TestListsAfreshWithTheSavedTicksStoresAndConfirms) {
    click("Button2");
    EXPECT_EQ(messages, std::vector<std::string>{"~The profile and the password are correct!"});
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"Store", " Root", "    Inbox renamed", "    New"}));
    EXPECT_EQ(folders()->item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(folders()->item(3)->checkState(), Qt::Unchecked);
    EXPECT_EQ(readFolderSelection(host.dataDir(), "ID1"), merged);
    // One log-on and one log-off, in this order, show that the session is closed after the
    // listing.
    EXPECT_EQ(server.calls, (std::vector<std::string>{"logOn Ann", "logOff"}));
}

TEST_F(ExchangeButtonsTest, RefreshDoesTheSameWithoutTheMessage) {
    click("MAPIRefresh");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(readFolderSelection(host.dataDir(), "ID1"), merged);
}

// The saved list holds the old names "Inbox" and "Gone", so finding them on the page after the
// click proves that no fresh listing replaced them.
TEST_F(ExchangeButtonsTest, WrongPasswordKeepsTheListAndTheFile) {
    edit("edsPass")->setText(QStringLiteral("wrong"));
    const auto before = readFolderSelection(host.dataDir(), "ID1");
    click("Button2");
    EXPECT_EQ(messages, std::vector<std::string>{"~Wrong profile name or password"});
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"Store", " Root", "    Inbox", "    Gone"}));
    EXPECT_EQ(readFolderSelection(host.dataDir(), "ID1"), before);
}

// The password is right here, but the number of stores cannot be read. The message is the same as
// for a refused log-on, and nothing partial may reach the list or the file.
TEST_F(ExchangeButtonsTest, FailureAfterTheLogOnKeepsTheListAndTheFile) {
    server.storesFail = true;
    const auto before = readFolderSelection(host.dataDir(), "ID1");
    click("Button2");
    EXPECT_EQ(messages, std::vector<std::string>{"~Wrong profile name or password"});
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"Store", " Root", "    Inbox", "    Gone"}));
    EXPECT_EQ(readFolderSelection(host.dataDir(), "ID1"), before);
    // The session had been opened, so it must be logged off on the failure path as well.
    EXPECT_EQ(server.calls, (std::vector<std::string>{"logOn Ann", "logOff"}));
}

TEST_F(ExchangeButtonsTest, BrowseTakesTheChosenProfileAndEmptiesThePassword) {
    click("Button1");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(text("edsUser"), "Chosen");
    EXPECT_EQ(text("edsPass"), "");
    // The new values must reach the record and not just the fields, since the record is what the
    // model keeps.
    EXPECT_EQ(mailboxes()[0].sUser.str(), "Chosen");
    EXPECT_EQ(mailboxes()[0].sPass.str(), "");
    // The listing is stored under the mailbox's identifier, which stays ID1 although the profile
    // changed, so the saved ticks still apply.
    EXPECT_EQ(readFolderSelection(host.dataDir(), "ID1"), merged);
    EXPECT_EQ(server.calls, (std::vector<std::string>{"logOnChoosingProfile", "logOff"}));
}

TEST_F(ExchangeButtonsTest, UnreadableFolderIsReportedAndTheRestListed) {
    // Makes the folder with ID F1 unreadable while its neighbour F3 stays intact.
    server.root.children.front().name = "!";
    click("MAPIRefresh");
    EXPECT_EQ(messages, std::vector<std::string>{"Error in AddAllFolders for:"});
    // The unreadable folder is left out although its tick was saved, and the listing goes on with
    // the next one.
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"Store", " Root", "    New"}));
}

}  // namespace
}  // namespace prv::test
