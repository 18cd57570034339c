/*
 * Follows Thunderbird settings from the text of a prefs.js into the settings model, one stage at a
 * time. The parameterised cases settle which single lines the parser takes, the account tests hand
 * parsed preferences to thunderbirdPop3Accounts, and the fixture tests run the import as a whole
 * and look at the mailboxes, settings and security it leaves behind. The sample profile serves
 * both the account stage and the import stage, so a change to it has to be carried through the
 * expectations of both. Profiles with special layouts are written below dir_ by the test that
 * needs them.
 */
#include <gmock/gmock.h>

#include "config/mail_clients/prefs_file.h"
#include "config/mail_clients/thunderbird_import.h"
#include "tests/config/mail_clients/mail_clients_fixture.h"
#include "tests/support/scoped_environment.h"

namespace prv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct PrefLineCase {
    const char* line;
    const char* value;  // null: the line is not taken
};

class PrefLineTest : public ::testing::TestWithParam<PrefLineCase> {};

TEST_P(PrefLineTest, OnlyPlainValuesAreTaken) {
    const PrefLineCase& c = GetParam();
    // The case stands between a comment line and a newline, so the parser has to pass over a line
    // it does not take before it reaches the one under test.
    const PrefsFile prefs = PrefsFile::parse(std::string("// comment\n") + c.line + "\n");
    const auto value = prefs.value("k");
    // The pointer is tested and not the text, so a case can expect a value without characters and
    // still differ from a line that is not taken at all.
    if (c.value) {
        EXPECT_EQ(value, std::optional<std::string>(c.value)) << c.line;
    } else {
        EXPECT_EQ(value, std::nullopt) << c.line;
    }
}

// Values come back as UTF-8 text whatever their type: 995 as "995", true as "true". Both escape
// forms name a code point, so \xe9 yields the two bytes c3 a9 and not the single byte e9, and the
// surrogate pair d83d de00 joins into one character of four bytes. Raw strings leave the
// backslashes for the parser to resolve; the second case is an ordinary literal because it needs a
// real tab and carriage return.
INSTANTIATE_TEST_SUITE_P(
    Lines, PrefLineTest,
    ::testing::Values(PrefLineCase{R"(user_pref("k", "pop.example.com");)", "pop.example.com"},
                      PrefLineCase{"  user_pref( \"k\" ,\t\"v\" ) ;  \r", "v"},
                      PrefLineCase{R"(user_pref("k", "a \"b\" c\\d");)", "a \"b\" c\\d"},
                      PrefLineCase{R"(user_pref("k", "J\u00f6rg \xe9");)", "J\xc3\xb6rg \xc3\xa9"},
                      PrefLineCase{R"(user_pref("k", "\ud83d\ude00");)", "\xf0\x9f\x98\x80"},
                      PrefLineCase{R"(user_pref("k", "");)", ""},
                      PrefLineCase{R"(user_pref("k", 995);)", "995"},
                      PrefLineCase{R"(user_pref("k", -1);)", "-1"},
                      PrefLineCase{R"(user_pref("k", true);)", "true"},
                      PrefLineCase{R"(user_pref("k", false); // trailing note)", "false"},
                      // Not data: never taken, never run.
                      PrefLineCase{R"(pref("k", "v");)", nullptr},
                      PrefLineCase{R"(// user_pref("k", "v");)", nullptr},
                      PrefLineCase{R"(user_pref("k", "v" + "w");)", nullptr},
                      PrefLineCase{R"(user_pref("k", foo());)", nullptr},
                      PrefLineCase{R"(user_pref("k", "v"); user_pref("k", "w");)", nullptr},
                      PrefLineCase{R"(user_pref("k", "v")", nullptr},
                      PrefLineCase{R"(user_pref("k", "unterminated);)", nullptr},
                      PrefLineCase{R"(user_pref("k", 12abc);)", nullptr},
                      PrefLineCase{R"(user_pref("k", "\u12");)", nullptr},
                      PrefLineCase{R"(user_pref(k, "v");)", nullptr}));

// The second line leaves a quote and a parenthesis open, which must not swallow the lines after
// it. The other lines end in a newline, a CRLF and nothing, and all three endings have to work.
TEST(PrefsFileTest, LaterLinesWinAndOtherLinesDoNotDisturbThem) {
    const PrefsFile prefs = PrefsFile::parse(
        "user_pref(\"a\", \"1\");\n"
        "garbage ( \" ;\n"
        "user_pref(\"b\", 2);\r\n"
        "user_pref(\"a\", \"3\");");
    EXPECT_EQ(prefs.text("a"), "3");
    EXPECT_EQ(prefs.text("b"), "2");
    // Four lines give two entries: "a" is set twice and replaced, and the garbage line adds
    // nothing.
    EXPECT_EQ(prefs.all().size(), 2u);
}

// Reads the prefs.js one level below the folder that the import tests pass as a whole. The profile
// folder's name is fixed here, so renaming it in the sample breaks the account tests.
PrefsFile samplePrefs() {
    return PrefsFile::load(std::string(PRV_THUNDERBIRD_SAMPLE) + "/k3x9a2.default-release/prefs.js");
}

TEST(ThunderbirdAccountsTest, Pop3ServersInNumberOrderWithTheirAccountsIdentity) {
    const std::vector<ThunderbirdAccount> accounts = thunderbirdPop3Accounts(samplePrefs());
    // The size is asserted, not just expected, because the lines below index the vector and must
    // not run on a shorter one.
    ASSERT_EQ(accounts.size(), 3u);  // the IMAP server and the local folders are left out

    EXPECT_EQ(accounts[0].name, "alice@tb.example");
    EXPECT_EQ(accounts[0].user, "alice");
    EXPECT_EQ(accounts[0].server, "pop.tb.example");  // port 110 is not written
    EXPECT_EQ(accounts[0].emailAddress, "alice@tb.example");  // the first identity of two
    EXPECT_EQ(accounts[0].fullName, "Alice Tb");
    EXPECT_EQ(accounts[0].smtpServer, "smtp.tb.example:587");

    EXPECT_EQ(accounts[1].name, "Thunderbird");
    EXPECT_EQ(accounts[1].server, "pop.example.com");
    EXPECT_EQ(accounts[1].emailAddress, "alice@example.com");
    EXPECT_EQ(accounts[1].fullName, "");
    EXPECT_EQ(accounts[1].smtpServer, "smtp.tb.example:587");  // the default outgoing server

    EXPECT_EQ(accounts[2].name, "Work");
    EXPECT_EQ(accounts[2].user, "alice.w");
    EXPECT_EQ(accounts[2].server, "pop.work.example:995");  // renamed host, TLS on its default port
    EXPECT_EQ(accounts[2].fullName, "Work \"Alice\"");
    EXPECT_EQ(accounts[2].smtpServer, "smtp.work.example");
}

// Both user names are set, and realuserName wins over userName. The port 1110 is appended to the
// host because it is set explicitly, in contrast to the sample's port 110, which is left off.
TEST(ThunderbirdAccountsTest, PortAndRenamedUserAsSet) {
    const std::vector<ThunderbirdAccount> accounts = thunderbirdPop3Accounts(
        PrefsFile::parse("user_pref(\"mail.server.server1.type\", \"pop3\");\n"
                         "user_pref(\"mail.server.server1.hostname\", \"pop.example.net\");\n"
                         "user_pref(\"mail.server.server1.port\", 1110);\n"
                         "user_pref(\"mail.server.server1.socketType\", 3);\n"
                         "user_pref(\"mail.server.server1.userName\", \"first\");\n"
                         "user_pref(\"mail.server.server1.realuserName\", \"second\");\n"));
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].server, "pop.example.net:1110");
    EXPECT_EQ(accounts[0].user, "second");
}

// No account or identity refers to server7 here. The server is still listed, with its address left
// empty, so a missing link costs the identity but not the mailbox.
TEST(ThunderbirdAccountsTest, ServerWithoutAccountStillCounts) {
    const std::vector<ThunderbirdAccount> accounts = thunderbirdPop3Accounts(
        PrefsFile::parse("user_pref(\"mail.server.server7.type\", \"pop3\");\n"
                         "user_pref(\"mail.server.server7.hostname\", \"pop.lone.example\");\n"
                         "user_pref(\"mail.server.server7.userName\", \"lone\");\n"));
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].server, "pop.lone.example");
    EXPECT_EQ(accounts[0].emailAddress, "");
}

class ThunderbirdImportTest : public MailClientsTest {};

TEST_F(ThunderbirdImportTest, SampleProfileFillsAnEmptyModel) {
    // ElementsAre also checks the order: the detection message comes first, then the one about
    // duplicates.
    EXPECT_THAT(runImport(PRV_THUNDERBIRD_SAMPLE), ElementsAre(kDetected, kDuplicates));

    // Each line joins name, user, server and mail program with bars, in the order of the model's
    // mailboxes.
    EXPECT_THAT(mailboxLines(), ElementsAre("alice@tb.example|alice|pop.tb.example|thunderbird",
                                            "Thunderbird|alice|pop.example.com|thunderbird",
                                            "Work|alice.w|pop.work.example:995|thunderbird"));
    EXPECT_EQ(model_.mailboxes[2].cKind, 'P');
    EXPECT_EQ(model_.mailboxes[2].sWave.str(), " ");
    EXPECT_EQ(model_.settings.sEmailProg.str(), "thunderbird");
    EXPECT_EQ(model_.settings.sEmailAddress.str(), "alice@tb.example");
    EXPECT_EQ(model_.settings.sFullName.str(), "Alice Tb");
    EXPECT_EQ(model_.settings.sSMTPServer.str(), "smtp.tb.example:587");
    // Secure accounts stay secure: STARTTLS, none, TLS; the outgoing server's STARTTLS.
    const SecuritySettings& security = model_.security;
    // Security is looked up by the mailbox's identifier rather than its position, so this also
    // proves that the import stored it under the identifier the mailbox really got.
    EXPECT_EQ(security.forMailbox(model_.mailboxes[0].sMailboxId.view()).security, ConnectionSecurity::StartTls);
    EXPECT_EQ(security.forMailbox(model_.mailboxes[1].sMailboxId.view()).security, ConnectionSecurity::Automatic);
    EXPECT_EQ(security.forMailbox(model_.mailboxes[2].sMailboxId.view()).security, ConnectionSecurity::Tls);
    EXPECT_EQ(security.submission.security, ConnectionSecurity::StartTls);
}

// The registry account has the same user and server as the sample's second account but another
// name, "Outlook" against "Thunderbird". The match therefore cannot rest on the name, and two of
// the three sample accounts are added behind it.
TEST_F(ThunderbirdImportTest, AccountKnownFromTheRegistryIsNotAddedAgain) {
    const std::string key = std::string(kOutlookExpress) + "00000001";
    set(key, "Account Name", "Outlook");
    set(key, "POP3 User Name", "alice");
    set(key, "POP3 Server", "pop.example.com");
    set(key, "SMTP Email Address", "alice@example.com");

    runImport(PRV_THUNDERBIRD_SAMPLE);

    EXPECT_THAT(mailboxLines(), ElementsAre("Outlook|alice|pop.example.com|",
                                            "alice@tb.example|alice|pop.tb.example|thunderbird",
                                            "Work|alice.w|pop.work.example:995|thunderbird"));
    // A setting already filled from the registry stays, while the full name, which the registry
    // account lacks, is still taken from Thunderbird.
    EXPECT_EQ(model_.settings.sEmailAddress.str(), "alice@example.com");
    EXPECT_EQ(model_.settings.sFullName.str(), "Alice Tb");
}

TEST_F(ThunderbirdImportTest, NoProfileNoProgram) {
    // The profile list is readable, but the folder it names is not created, so no profile remains.
    writeFile(dir_.file("tb/profiles.ini"), "[Profile0]\nIsRelative=1\nPath=missing.default\n");
    EXPECT_THAT(runImport(dir_.file("tb")), IsEmpty());
    EXPECT_EQ(model_.settings.sEmailProg.str(), "");

    // A folder that does not exist and an empty path end the same way as the dangling entry: no
    // messages and no mail program set.
    EXPECT_THAT(runImport(dir_.file("nothing-here")), IsEmpty());
    EXPECT_THAT(runImport(""), IsEmpty());
    EXPECT_EQ(model_.settings.sEmailProg.str(), "");
}

TEST_F(ThunderbirdImportTest, ProfileOutsideTheFolderByAbsolutePath) {
    const std::string profile = dir_.file("elsewhere/abc.default");
    writeFile(profile + "/prefs.js",
              "user_pref(\"mail.server.server1.type\", \"pop3\");\n"
              "user_pref(\"mail.server.server1.hostname\", \"pop.far.example\");\n"
              "user_pref(\"mail.server.server1.userName\", \"far\");\n");
    // IsRelative=0 makes Path count as it stands instead of being joined to the folder of
    // profiles.ini.
    writeFile(dir_.file("tb/profiles.ini"), "[General]\nVersion=2\n\n[Profile0]\nIsRelative=0\nPath=" + profile + "\n");

    EXPECT_THAT(thunderbirdProfileDirs(dir_.file("tb")), ElementsAre(profile));
    runImport(dir_.file("tb"));
    // The preferences give the server no name of its own, so the mailbox is called "Thunderbird".
    EXPECT_THAT(mailboxLines(), ElementsAre("Thunderbird|far|pop.far.example|thunderbird"));
}

TEST_F(ThunderbirdImportTest, ProfilesFolderOfTheUserIsFoundWhereThePackageKeepsIt) {
    const std::string home = dir_.file("home");
    std::filesystem::create_directories(home + "/.thunderbird");  // left behind, no profiles.ini
    EXPECT_EQ(findThunderbirdDir(home), "");

    // The snap location is filled first and the home folder afterwards. Only in this order can the
    // test see the snap folder being found, and then see the home folder take precedence once both
    // hold a profiles.ini.
    writeFile(home + "/snap/thunderbird/common/.thunderbird/profiles.ini", "[General]\n");
    EXPECT_EQ(findThunderbirdDir(home), home + "/snap/thunderbird/common/.thunderbird/");

    writeFile(home + "/.thunderbird/profiles.ini", "[General]\n");
    EXPECT_EQ(findThunderbirdDir(home), home + "/.thunderbird/");

    // Replaces HOME while the object lives, so the default lookup lands in the test's directory
    // and not in that of the user running the tests.
    ScopedEnvironment homeVariable("HOME", home);
    EXPECT_EQ(defaultThunderbirdDir(), home + "/.thunderbird/");
}

}  // namespace
}  // namespace prv::test
