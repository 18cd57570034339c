// The main window in another language: its captions when it is built, and
// the texts it sets later (tips, the check item) through the same library.
#include <QPushButton>

#include <filesystem>

#include "tests/ui/main_window/desktop_fixture.h"

namespace prv::test {
namespace {

class HeadLanguageTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        std::filesystem::copy_file(PRV_TEST_HEAD_LANGUAGE, programFile("svenska.so"));
        ASSERT_TRUE(library.setLanguage("svenska.so"));
    }
};

TEST_F(HeadLanguageTest, CaptionsAndRunningTextsAreTranslated) {
    startProgram();
    EXPECT_EQ(control<QPushButton>("cmdClose").text(), QString::fromUtf8("&St\u00e4ng"));
    EXPECT_EQ(item("CloseParvolant").text(), QStringLiteral("Avsluta"));
    EXPECT_EQ(item("Parvolantboxes").text(), QString::fromUtf8("Kontrollera brevl\u00e5dor"));
    EXPECT_EQ(tray().tip(), QString::fromUtf8("Brevl\u00e5dan \u00e4r inte kontrollerad"));

    item("SuspendParvolant1").trigger();
    EXPECT_EQ(tray().tip(), QStringLiteral("Parvolant vilar!"));
    item("SuspendParvolant1").trigger();
    EXPECT_EQ(tray().tip(), QString::fromUtf8("Brevl\u00e5dan \u00e4r inte kontrollerad!"));

    head().showUpdateCaptions();
    EXPECT_EQ(item("Parvolantboxes").text(), QString::fromUtf8("Uppdatera brevl\u00e5do&r"));
    EXPECT_EQ(control<QPushButton>("cmdParvolant").text(), QString::fromUtf8("Uppdatera &brevl\u00e5dor"));

    // A check without mailboxes begins and ends at once; it sets the check
    // captions back.
    control<QPushButton>("cmdParvolant").click();
    ASSERT_TRUE(waitUntil([&] { return !cycle().statusText().empty(); }));
    EXPECT_EQ(item("Parvolantboxes").text(), QString::fromUtf8("Kontrollera brevl\u00e5dor"));
    EXPECT_EQ(control<QPushButton>("cmdParvolant").text(), QString::fromUtf8("Kontrollera &brevl\u00e5dor"));
}

}  // namespace
}  // namespace prv::test
