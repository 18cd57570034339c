#include <gmock/gmock.h>

#include "tests/config/mail_clients/mail_clients_fixture.h"

namespace prv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char kEudoraKey[] = "\\Software\\Qualcomm\\Eudora\\CommandLine";

class EudoraImportTest : public MailClientsTest {
protected:
    // Program, data folder and INI file, as Eudora records its own start.
    std::string useIni(const std::string& iniText) {
        const std::string ini = dir_.file("eudora.ini");
        writeFile(ini, iniText);
        const std::string commandLine = "C:\\EUDORA\\EUDORA.EXE C:\\EUDORA " + ini;
        set(kEudoraKey, "Current", commandLine);
        return commandLine;
    }
};

TEST_F(EudoraImportTest, SettingsAndTheDominantAccount) {
    const std::string commandLine = useIni(
        "[Settings]\n"
        "SMTPServer=smtp.example.org\n"
        "RealName=Eve Example\n"
        "ReturnAddress=eve@example.org\n"
        "POPAccount=eve@pop.example.org\n");

    EXPECT_THAT(runImport(), ElementsAre(kDetected));

    EXPECT_THAT(mailboxLines(), ElementsAre("Eudora|eve|pop.example.org|" + commandLine));
    EXPECT_EQ(model_.settings.sEmailProg.str(), commandLine);
    EXPECT_EQ(model_.settings.sSMTPServer.str(), "smtp.example.org");
    EXPECT_EQ(model_.settings.sFullName.str(), "Eve Example");
    EXPECT_EQ(model_.settings.sEmailAddress.str(), "eve@example.org");
}

TEST_F(EudoraImportTest, PopAccountStandsInForAMissingReturnAddress) {
    useIni("[Settings]\nPOPAccount=eve@pop.example.org\n");
    runImport();
    EXPECT_EQ(model_.settings.sEmailAddress.str(), "eve@pop.example.org");
}

TEST_F(EudoraImportTest, PopAccountWithoutAtSignAddsNoMailbox) {
    useIni("[Settings]\nPOPAccount=eve\n");
    EXPECT_THAT(runImport(), IsEmpty());
    EXPECT_THAT(model_.mailboxes, IsEmpty());
    EXPECT_EQ(model_.settings.sEmailAddress.str(), "eve");
}

TEST_F(EudoraImportTest, PersonalitiesWalkUntilAnEntryIsMissing) {
    const std::string commandLine = useIni(
        "[Settings]\n"
        "POPAccount=eve@pop.example.org\n"
        "[Personalities]\n"
        "Persona0=Persona-Work\n"
        "Persona1=Persona-NoServer\n"
        "Persona2=Persona-Club\n"
        "Persona4=Persona-AfterTheGap\n"
        "[Persona-Work]\n"
        "PopServer=pop.work.example\n"
        "LoginName=eve.w\n"
        "[Persona-NoServer]\n"
        "LoginName=eve.n\n"
        "[Persona-Club]\n"
        "PopServer=pop.club.example\n"
        "LoginName=eve.c\n"
        "[Persona-AfterTheGap]\n"
        "PopServer=pop.gap.example\n"
        "LoginName=eve.g\n");

    EXPECT_THAT(runImport(), ElementsAre(kDetected, kDuplicates));

    EXPECT_THAT(mailboxLines(), ElementsAre("Eudora|eve|pop.example.org|" + commandLine,
                                            "Work|eve.w|pop.work.example|" + commandLine,
                                            "Club|eve.c|pop.club.example|" + commandLine));
}

TEST_F(EudoraImportTest, PersonalitiesEndAtOneWithoutLoginName) {
    useIni(
        "[Personalities]\n"
        "Persona0=Persona-Empty\n"
        "Persona1=Persona-Work\n"
        "[Persona-Empty]\n"
        "PopServer=pop.empty.example\n"
        "[Persona-Work]\n"
        "PopServer=pop.work.example\n"
        "LoginName=eve.w\n");
    runImport();
    EXPECT_THAT(model_.mailboxes, IsEmpty());
}

TEST_F(EudoraImportTest, WithoutItsIniFileOnlyTheProgramIsTaken) {
    const std::string commandLine = "C:\\EUDORA\\EUDORA.EXE C:\\EUDORA " + dir_.file("missing.ini");
    set(kEudoraKey, "Current", commandLine);
    runImport();
    EXPECT_EQ(model_.settings.sEmailProg.str(), commandLine);
    EXPECT_THAT(model_.mailboxes, IsEmpty());

    // A command line naming no INI file at all.
    model_ = SettingsModel{};
    set(kEudoraKey, "Current", "EUDORA.EXE");
    runImport();
    EXPECT_EQ(model_.settings.sEmailProg.str(), "EUDORA.EXE");
}

}  // namespace
}  // namespace prv::test
