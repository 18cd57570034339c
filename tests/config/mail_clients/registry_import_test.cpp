#include <gmock/gmock.h>

#include "tests/config/mail_clients/mail_clients_fixture.h"

namespace prv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RegistryImportTest : public MailClientsTest {
protected:
    void outlookExpressAccount(const std::string& id, const std::string& name, const std::string& user,
                               const std::string& server) {
        const std::string key = kOutlookExpress + id;
        if (!name.empty()) set(key, "Account Name", name);
        set(key, "POP3 User Name", user);
        set(key, "POP3 Server", server);
    }
    void netscape(const std::string& user, const std::string& server) {
        set(std::string(kNetscape) + "Main", "Install Directory", "C:\\Netscape\\Program");
        set(std::string(kNetscape) + "Services", "POP_Server", server);
        set(std::string(kNetscape) + "Mail", "POP Name", user);
    }
};

TEST_F(RegistryImportTest, NothingInstalledImportsNothingAndSaysNothing) {
    EXPECT_THAT(runImport(), IsEmpty());
    EXPECT_THAT(model_.mailboxes, IsEmpty());
    EXPECT_TRUE(model_.settings.sEmailProg.empty());
}

TEST_F(RegistryImportTest, OutlookExpressAccountBecomesAFreshPop3Mailbox) {
    const std::string key = std::string(kOutlookExpress) + "00000001";
    set(key, "Account Name", "Home");
    set(key, "POP3 Server", "pop.example.com");
    set(key, "POP3 User Name", "alice");
    set(key, "SMTP Email Address", "alice@example.com");
    set(key, "SMTP Server", "smtp.example.com");
    set(key, "SMTP Display Name", "Alice Able");

    EXPECT_THAT(runImport(), ElementsAre(kDetected));

    ASSERT_EQ(model_.mailboxes.size(), 1u);
    const MailboxRecord& m = model_.mailboxes[0];
    EXPECT_EQ(m.sName.str(), "Home");
    EXPECT_EQ(m.sUser.str(), "alice");
    EXPECT_EQ(m.sServer.str(), "pop.example.com");
    EXPECT_EQ(m.sEmailProg.str(), "");
    EXPECT_EQ(m.sPass.str(), "");
    EXPECT_EQ(m.sClientPass.str(), "");
    EXPECT_EQ(m.sWave.str(), " ");
    EXPECT_EQ(m.sAVI.str(), " ");
    EXPECT_EQ(m.cKind, 'P');
    EXPECT_EQ(m.bDisabled, 0);
    EXPECT_EQ(m.sMailboxId.str().size(), 16u);
    EXPECT_EQ(model_.settings.sEmailAddress.str(), "alice@example.com");
    EXPECT_EQ(model_.settings.sSMTPServer.str(), "smtp.example.com");
    EXPECT_EQ(model_.settings.sFullName.str(), "Alice Able");
}

TEST_F(RegistryImportTest, AccountWithoutNameIsNamedByItsKeyAndAccountsWithoutPop3AddNothing) {
    outlookExpressAccount("00000002", "", "bob", "pop.example.net");
    // A news or IMAP account: no POP3 server, but its addresses still count.
    set(std::string(kOutlookExpress) + "00000003", "Account Name", "news.example.net");
    set(std::string(kOutlookExpress) + "00000003", "SMTP Email Address", "bob@example.net");

    runImport();

    EXPECT_THAT(mailboxLines(), ElementsAre("00000002|bob|pop.example.net|"));
    EXPECT_EQ(model_.settings.sEmailAddress.str(), "bob@example.net");
}

TEST_F(RegistryImportTest, NewMailboxesGetIdentifiersOfTheirOwn) {
    outlookExpressAccount("1", "A", "a", "pop.a.example");
    outlookExpressAccount("2", "B", "b", "pop.b.example");
    runImport();
    ASSERT_EQ(model_.mailboxes.size(), 2u);
    EXPECT_NE(model_.mailboxes[0].sMailboxId.str(), model_.mailboxes[1].sMailboxId.str());
}

TEST_F(RegistryImportTest, SameAccountInTwoProgramsIsImportedOnce) {
    outlookExpressAccount("00000001", "Mail", "alice", "pop.example.com");
    netscape("alice", "pop.example.com");

    EXPECT_THAT(runImport(), ElementsAre(kDetected));
    EXPECT_THAT(mailboxLines(), ElementsAre("Mail|alice|pop.example.com|"));
}

TEST_F(RegistryImportTest, DifferentSpellingOfTheServerImportsTwiceAndWarnsOfDuplicates) {
    outlookExpressAccount("00000001", "Mail", "alice", "pop.example.com");
    netscape("alice", "POP.example.com");

    EXPECT_THAT(runImport(), ElementsAre(kDetected, kDuplicates));
    EXPECT_THAT(mailboxLines(),
                ElementsAre("Mail|alice|pop.example.com|",
                            "Netscape Mail|alice|POP.example.com|\"C:\\Netscape\\Program\\Netscape.exe\" -mail"));
}

TEST_F(RegistryImportTest, AMailboxAlreadyListedIsNotAddedAgain) {
    MailboxRecord existing{};
    existing.sName = "Mine";
    existing.sUser = "alice";
    existing.sServer = "pop.example.com";
    model_.mailboxes.push_back(existing);
    outlookExpressAccount("00000001", "Mail", "alice", "pop.example.com");

    runImport();

    EXPECT_THAT(mailboxLines(), ElementsAre("Mine|alice|pop.example.com|"));
}

TEST_F(RegistryImportTest, ValuesLongerThanTheirFieldsAreCutAndStillRecognisedTwice) {
    const std::string longUser(300, 'u');
    outlookExpressAccount("1", std::string(300, 'n'), longUser, "pop.example.com");
    outlookExpressAccount("2", "Second", longUser, "pop.example.com");

    runImport();

    ASSERT_EQ(model_.mailboxes.size(), 1u);
    EXPECT_EQ(model_.mailboxes[0].sName.str(), std::string(237, 'n'));
    EXPECT_EQ(model_.mailboxes[0].sUser.str(), std::string(255, 'u'));
}

TEST_F(RegistryImportTest, SettingsAlreadyMadeAreNotOverwritten) {
    model_.settings.sEmailAddress = "me@mine.example";
    model_.settings.sSMTPServer = "smtp.mine.example";
    model_.settings.sFullName = "Me";
    model_.settings.sEmailProg = "mymailer";
    const std::string key = std::string(kOutlookExpress) + "1";
    set(key, "SMTP Email Address", "other@example.com");
    set(key, "SMTP Server", "smtp.example.com");
    set(key, "SMTP Display Name", "Other");
    set("HKEY_CLASSES_ROOT\\Microsoft Internet Mail Message\\shell\\open\\command", "", "\"C:\\msimn.exe\" /x");

    runImport();

    EXPECT_EQ(model_.settings.sEmailAddress.str(), "me@mine.example");
    EXPECT_EQ(model_.settings.sSMTPServer.str(), "smtp.mine.example");
    EXPECT_EQ(model_.settings.sFullName.str(), "Me");
    EXPECT_EQ(model_.settings.sEmailProg.str(), "mymailer");
}

TEST_F(RegistryImportTest, ProgramsAreAskedInTheirOrderAndTheFirstToKnowFillsEachSetting) {
    // Each program knows a full name; Outlook Express, asked first, leaves
    // the SMTP server to Outlook 98 and the address to Internet Mail.
    set(std::string(kNetscape) + "User", "User_Name", "Netscape Name");
    netscape("n", "pop.netscape.example");
    set(kInternetMail, "Sender Name", "IMN Name");
    set(kInternetMail, "Sender Email", "imn@example.com");
    set(kInternetMail, "Default POP3 Server", "pop.imn.example");
    set(std::string(kInternetMail) + "\\POP3\\pop.imn.example", "Account", "i");
    set(std::string(kOutlook98) + "1", "SMTP Server", "smtp.o98.example");
    set(std::string(kOutlook98) + "1", "SMTP Display Name", "O98 Name");
    outlookExpressAccount("1", "OE", "o", "pop.oe.example");
    set(std::string(kOutlookExpress) + "1", "SMTP Display Name", "OE Name");

    runImport();

    EXPECT_THAT(mailboxLines(), ElementsAre("OE|o|pop.oe.example|", "Internet Mail|i|pop.imn.example|",
                                            "Netscape Mail|n|pop.netscape.example|\"C:\\Netscape\\Program\\"
                                            "Netscape.exe\" -mail"));
    EXPECT_EQ(model_.settings.sFullName.str(), "OE Name");
    EXPECT_EQ(model_.settings.sSMTPServer.str(), "smtp.o98.example");
    EXPECT_EQ(model_.settings.sEmailAddress.str(), "imn@example.com");
    EXPECT_EQ(model_.settings.sEmailProg.str(), "\"C:\\Netscape\\Program\\Netscape.exe\" -mail");
}

struct OpenCommandCase {
    const char* accountsKey;
    const char* classesKey;
    const char* command;
    const char* program;
};

class DefaultProgramTest : public RegistryImportTest, public ::testing::WithParamInterface<OpenCommandCase> {};

TEST_P(DefaultProgramTest, OpenCommandOfTheMailFileTypeGivesTheEmailProgram) {
    const OpenCommandCase& c = GetParam();
    set(std::string(c.accountsKey) + "1", "Account Name", "x");
    set(std::string("HKEY_CLASSES_ROOT\\") + c.classesKey, "", c.command);
    runImport();
    EXPECT_EQ(model_.settings.sEmailProg.str(), c.program);
}

constexpr char kOeOpen[] = "Microsoft Internet Mail Message\\shell\\open\\command";
constexpr char kO98Open[] = "outlook\\shell\\open\\command";

INSTANTIATE_TEST_SUITE_P(
    Commands, DefaultProgramTest,
    ::testing::Values(
        OpenCommandCase{kOutlookExpress, kOeOpen, "\"C:\\Program Files\\Outlook Express\\msimn.exe\" /mailurl:%1",
                        "\"C:\\Program Files\\Outlook Express\\msimn.exe\""},
        OpenCommandCase{kOutlook98, kO98Open, "\"C:\\Office\\OUTLOOK.EXE\"", "\"C:\\Office\\OUTLOOK.EXE\""},
        OpenCommandCase{kOutlookExpress, kOeOpen, "\"C:\\msimn.exe /mailurl:%1", "\"C:\\msimn.exe /mailurl:%1"},
        OpenCommandCase{kOutlook98, kO98Open, "C:\\OFFICE\\OUTLOOK.EXE /c ipm.note",
                        "C:\\OFFICE\\OUTLOOK.EXE /c ipm.note"},
        // A quote only among the arguments does not cut the program apart.
        OpenCommandCase{kOutlookExpress, kOeOpen, "C:\\PROGRA~1\\msimn.exe /mailurl:\"%1\"",
                        "C:\\PROGRA~1\\msimn.exe /mailurl:\"%1\""},
        OpenCommandCase{kOutlookExpress, kOeOpen, "", ""},
        // Each program asks only its own file type.
        OpenCommandCase{kOutlookExpress, kO98Open, "\"C:\\Office\\OUTLOOK.EXE\"", ""}));

TEST_F(RegistryImportTest, NoAccountsNoLookOfTheMailFileType) {
    set("HKEY_CLASSES_ROOT\\Microsoft Internet Mail Message\\shell\\open\\command", "", "\"C:\\msimn.exe\"");
    runImport();
    EXPECT_EQ(model_.settings.sEmailProg.str(), "");
}

TEST_F(RegistryImportTest, InternetMailNeedsASenderName) {
    set(kInternetMail, "Sender Email", "imn@example.com");
    set(kInternetMail, "Default POP3 Server", "pop.imn.example");
    set(std::string(kInternetMail) + "\\POP3\\pop.imn.example", "Account", "i");
    runImport();
    EXPECT_THAT(model_.mailboxes, IsEmpty());
    EXPECT_EQ(model_.settings.sEmailAddress.str(), "");

    set(kInternetMail, "Sender Name", "Ivy");
    runImport();
    EXPECT_THAT(mailboxLines(), ElementsAre("Internet Mail|i|pop.imn.example|"));
    EXPECT_EQ(model_.settings.sFullName.str(), "Ivy");
    EXPECT_EQ(model_.settings.sEmailAddress.str(), "imn@example.com");
}

TEST_F(RegistryImportTest, NetscapeCountsOnlyWhenItsKeyExists) {
    set("Software\\Netscape\\Communicator\\Mail", "POP Name", "n");
    runImport();
    EXPECT_EQ(model_.settings.sEmailProg.str(), "");

    set(std::string(kNetscape) + "User", "User_Addr", "n@example.com");
    set(std::string(kNetscape) + "Services", "SMTP_Server", "smtp.netscape.example");
    runImport();
    EXPECT_THAT(model_.mailboxes, IsEmpty());  // no POP server, no POP name
    EXPECT_EQ(model_.settings.sEmailAddress.str(), "n@example.com");
    EXPECT_EQ(model_.settings.sSMTPServer.str(), "smtp.netscape.example");
    EXPECT_EQ(model_.settings.sEmailProg.str(), "");  // no install directory, no program
}

}  // namespace
}  // namespace prv::test
