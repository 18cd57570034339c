#include <gmock/gmock.h>

#include "config/mail_clients/mail_client_accounts.h"
#include "tests/config/mail_clients/mail_clients_fixture.h"

namespace prv::test {
namespace {

const std::string kMail = std::string(kNetscape) + "Mail";
const std::string kServices = std::string(kNetscape) + "Services";
const std::string kPop3 = std::string(kInternetMail) + "\\POP3\\";
constexpr char kNetscapeProgram[] = "\"C:\\Netscape\\Program\\Netscape.exe\" -mail";
constexpr char kInternetMailProgram[] = "\"C:\\Program Files\\Internet Mail\\mailnews.exe\"";

class AccountUpdateTest : public MailClientsTest {
protected:
    void SetUp() override {
        model_.settings.bFastPref = 1;
        model_.mailboxes.push_back(mailbox("A", "alice", "pop.a.example"));
        model_.mailboxes.push_back(mailbox("B", "bob", "pop.b.example"));
    }
    static MailboxRecord mailbox(const char* id, const char* user, const char* server) {
        MailboxRecord m{};
        m.sMailboxId = id;
        m.sUser = user;
        m.sServer = server;
        return m;
    }
    void netscapeAccount(const std::string& user, const std::string& server, const std::string& password) {
        set(kMail, "POP Name", user);
        set(kMail, "POP Password", password);
        set(kServices, "POP_Server", server);
    }
    std::string netscapeAccount() {
        return stored(kMail, "POP Name") + "@" + stored(kServices, "POP_Server") + " " +
               stored(kMail, "POP Password");
    }
    void start(std::size_t index, const std::string& program) { accounts_.updateAccount(model_.mailboxes[index], program); }

    RegistryMailClientAccounts accounts_{registry_, model_};
};

TEST_F(AccountUpdateTest, NetscapePasswordFollowsItsMailboxAcrossStarts) {
    netscapeAccount("alice", "pop.a.example", "ENCODED-A");

    start(1, kNetscapeProgram);
    EXPECT_EQ(model_.mailboxes[0].sClientPass.str(), "ENCODED-A");
    EXPECT_EQ(netscapeAccount(), "bob@pop.b.example ");

    // The user types bob's password into Netscape, which stores it its way.
    set(kMail, "POP Password", "ENCODED-B");
    start(0, kNetscapeProgram);
    EXPECT_EQ(model_.mailboxes[1].sClientPass.str(), "ENCODED-B");
    EXPECT_EQ(netscapeAccount(), "alice@pop.a.example ENCODED-A");

    start(1, kNetscapeProgram);
    EXPECT_EQ(netscapeAccount(), "bob@pop.b.example ENCODED-B");
}

TEST_F(AccountUpdateTest, RestartingTheSameMailboxKeepsThePasswordJustStored) {
    model_.mailboxes[0].sClientPass = "OLD";
    netscapeAccount("alice", "pop.a.example", "NEW");
    // The caller's copy still holds the old password.
    const MailboxRecord copy = model_.mailboxes[0];

    accounts_.updateAccount(copy, kNetscapeProgram);

    EXPECT_EQ(model_.mailboxes[0].sClientPass.str(), "NEW");
    EXPECT_EQ(netscapeAccount(), "alice@pop.a.example NEW");
}

TEST_F(AccountUpdateTest, NothingChangesWithoutFastPref) {
    model_.settings.bFastPref = 0;
    netscapeAccount("alice", "pop.a.example", "ENCODED-A");
    start(1, kNetscapeProgram);
    EXPECT_EQ(model_.mailboxes[0].sClientPass.str(), "");
    EXPECT_EQ(netscapeAccount(), "alice@pop.a.example ENCODED-A");
}

TEST_F(AccountUpdateTest, InternetMailIsPointedAtTheChosenServer) {
    set(kInternetMail, "Default POP3 Server", "pop.old.example");
    set(kPop3 + "pop.old.example", "Account", "old");

    start(1, kInternetMailProgram);

    EXPECT_EQ(stored(kInternetMail, "Default POP3 Server"), "pop.b.example");
    EXPECT_EQ(stored(kPop3 + "pop.b.example", "Account"), "bob");
    EXPECT_EQ(stored(kPop3 + "pop.old.example", "Account"), "old");
}

TEST_F(AccountUpdateTest, InternetMailWithoutItsCurrentAccountKeyIsLeftAlone) {
    set(kInternetMail, "Default POP3 Server", "pop.old.example");
    start(1, kInternetMailProgram);
    EXPECT_EQ(stored(kInternetMail, "Default POP3 Server"), "pop.old.example");
    EXPECT_FALSE(registry_.keyExists(kPop3 + "pop.b.example"));
}

struct ProgramCase {
    const char* program;
    const char* netscapeAfter;
    const char* internetMailAfter;
};

class UpdateTargetTest : public AccountUpdateTest, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(UpdateTargetTest, TheCommandLineChoosesTheMailProgram) {
    netscapeAccount("alice", "pop.a.example", "P");
    set(kInternetMail, "Default POP3 Server", "pop.a.example");
    set(kPop3 + "pop.a.example", "Account", "alice");

    start(1, GetParam().program);

    EXPECT_EQ(netscapeAccount(), GetParam().netscapeAfter);
    EXPECT_EQ(stored(kInternetMail, "Default POP3 Server"), GetParam().internetMailAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, UpdateTargetTest,
    ::testing::Values(ProgramCase{kNetscapeProgram, "bob@pop.b.example ", "pop.a.example"},
                      ProgramCase{kInternetMailProgram, "alice@pop.a.example P", "pop.b.example"},
                      ProgramCase{"\"C:\\Netscape\\Internet Mail\\mail.exe\"", "alice@pop.a.example P",
                                  "pop.b.example"},
                      ProgramCase{"\"C:\\Outlook Express\\msimn.exe\"", "alice@pop.a.example P", "pop.a.example"},
                      ProgramCase{"", "alice@pop.a.example P", "pop.a.example"}));

}  // namespace
}  // namespace prv::test
