// The tray icon while a check runs against a server that never answers:
// the checking animation, and suspending in the middle of the check.
#include <QPushButton>

#include <algorithm>
#include <filesystem>

#include "tests/support/servers/silent_server.h"
#include "tests/ui/main_window/desktop_fixture.h"

namespace prv::test {
namespace {

class TrayCheckTest : public DesktopTest {
protected:
    // Returns once the check is in mailbox 0, where the silent server holds it. Mailboxes added
    // before this call come ahead of "Quiet", so mailbox 0 is then the first of those. The wait's
    // failure leaves only this helper, not the calling test.
    void startChecking() {
        addMailbox("Quiet", "u", "p", silent.port());
        startProgram();
        control<QPushButton>("cmdParvolant").click();
        ASSERT_TRUE(waitUntil([&] { return cycle().checkingMailbox() == 0; }));
    }
    // Keeps the names that begin with "prvlant", in the order shown and with repeats, so the
    // caller can check the sequence. rfind with position 0 is a prefix test.
    std::vector<std::string> framesShown() const {
        std::vector<std::string> frames;
        std::copy_if(shown.begin(), shown.end(), std::back_inserter(frames),
                     [](const std::string& f) { return f.rfind("prvlant", 0) == 0; });
        return frames;
    }

    SilentServer silent;
};

TEST_F(TrayCheckTest, CheckingAnimationCyclesThroughFramesOneToThree) {
    startChecking();
    // Ticks by hand instead of waiting for a timer. Seven ticks cover two full rounds and the
    // start of a third: 1, 2, 3, 1, 2, 3, 1.
    for (int i = 0; i < 7; ++i) head().tick();
    const std::vector<std::string> frames = framesShown();
    ASSERT_GE(frames.size(), 7u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Index 0 gives frame 1, index 2 gives frame 3 and index 3 gives frame 1 again; frame 0
        // has no place in the cycle.
        EXPECT_EQ(frames[i], "prvlant" + std::to_string(i % 3 + 1) + ".ico") << i;
    }
    EXPECT_EQ(tray().tip(), QStringLiteral("Checking for mail..."));
    EXPECT_EQ(head().windowTitle(), QStringLiteral("View Headers ( Checking for mail... )"));
}

TEST_F(TrayCheckTest, WithoutFramesTheCheckKeepsThePicture) {
    // Removed before the program starts, so that it finds no frame at any time.
    for (int n = 0; n <= 3; ++n) std::filesystem::remove(programFile("prvlant" + std::to_string(n) + ".ico"));
    startChecking();
    for (int i = 0; i < 5; ++i) head().tick();
    EXPECT_TRUE(framesShown().empty());
    EXPECT_EQ(iconName(), "nomail.ico");
}

TEST_F(TrayCheckTest, SuspendingEndsTheCheckAndResumingResetsTheTip) {
    // Added ahead of startChecking() so that it takes index 0 and "Quiet" index 1.
    addMailbox("Busy", "u", "p", silent.port());
    startChecking();  // in mailbox "Busy"; "Quiet" would come next
    item("SuspendParvolant1").trigger();
    // The tip changes at once, while the check is still winding up. It is read again after the end
    // to show that the finishing check does not overwrite it.
    EXPECT_EQ(tray().tip(), QStringLiteral("Parvolant is suspended!"));
    ASSERT_TRUE(waitForCheckToEnd());
    EXPECT_EQ(tray().tip(), QStringLiteral("Parvolant is suspended!"));
    EXPECT_EQ(iconName(), "disabled.ico");
    const auto& texts = cycle().lines().texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Parvolant is suspended!"), texts.end())
        << "the mailbox's session ended with the reason";
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find("Quiet") == 0; }),
              0)
        << "the check stops after the mailbox it was in";

    // Further ticks must not bring the animation back over the suspended picture.
    for (int i = 0; i < 3; ++i) head().tick();
    EXPECT_EQ(iconName(), "disabled.ico");

    // The same menu item switches back, so its check mark has to clear as well.
    item("SuspendParvolant1").trigger();
    EXPECT_EQ(tray().tip(), QStringLiteral("Your mailbox hasn't been checked yet!"));
    EXPECT_EQ(iconName(), "nomail.ico");
    EXPECT_FALSE(item("SuspendParvolant1").isChecked());
}

TEST_F(TrayCheckTest, CheckCaptionsReturnWhenACheckBegins) {
    addMailbox("Quiet", "u", "p", silent.port());
    startProgram();
    head().showUpdateCaptions();
    EXPECT_EQ(control<QPushButton>("cmdParvolant").text(), QStringLiteral("Update &Mailboxes"));
    EXPECT_EQ(item("Parvolantboxes").text(), QStringLiteral("Update Mailbo&xes"));
    // Starts the check from the menu item, yet the button's caption must return too.
    item("Parvolantboxes").trigger();
    ASSERT_TRUE(waitUntil([&] { return cycle().checkingMailbox() == 0; }));
    EXPECT_EQ(control<QPushButton>("cmdParvolant").text(), QStringLiteral("Check &Mailboxes"));
    EXPECT_EQ(item("Parvolantboxes").text(), QStringLiteral("Check mailboxes"));
}

}  // namespace
}  // namespace prv::test
