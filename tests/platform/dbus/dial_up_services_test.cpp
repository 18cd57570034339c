// Dial-up and the pager as the console check has them: from the module,
// which makes them on the system bus the process is given.
#include "platform/dbus/dial_up_services/dial_up_services.h"
#include "tests/platform/dbus/dbus_fixture.h"

namespace prv::test {
namespace {

using DialUpServicesModule = NetworkManagerFixture;

TEST_F(DialUpServicesModule, DialsAndHangsUpOnTheSystemBus) {
    nm("profile('Office cable')\nprofile('Provider', 'gsm')\n");
    // The private bus stands in for the system bus (DBUS_SYSTEM_BUS_ADDRESS).
    DialUpServicesLoaded loaded = loadDialUpServices(PRV_BINARY_DIR "/bin/");
    ASSERT_TRUE(loaded.services) << loaded.error;
    DialUp& dialUp = loaded.services->dialUp();
    ASSERT_TRUE(waitUntil([&] { return dialUp.listEntries().size() == 2; }));
    EXPECT_EQ(dialUp.listEntries().back(), "Provider");

    bool dialled = false;
    dialUp.connect("Provider", "", [&](const std::string& error) {
        EXPECT_EQ(error, "");
        dialled = true;
    });
    ASSERT_TRUE(waitUntil([&] { return dialled; }));
    EXPECT_TRUE(dialUp.dialledByUs());
    EXPECT_EQ(calls("ActivateConnection"), 1);
    bool hungUp = false;
    dialUp.hangUp([&](const std::string&) { hungUp = true; });
    ASSERT_TRUE(waitUntil([&] { return hungUp; }));
    EXPECT_EQ(calls("DeactivateConnection"), 1);
}

TEST(DialUpServicesMissing, NoModuleIsAReasonNotACrash) {
    TempDir empty{"prv-no-dial-up"};
    const DialUpServicesLoaded loaded = loadDialUpServices(empty.path().string() + "/");
    EXPECT_FALSE(loaded.services);
    EXPECT_NE(loaded.error.find(kDialUpModuleFile), std::string::npos) << loaded.error;
}

}  // namespace
}  // namespace prv::test
