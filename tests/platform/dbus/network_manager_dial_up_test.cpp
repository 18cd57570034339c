// NetworkManager as the dial-up facility, against dbusmock's NetworkManager.
#include "platform/dbus/network_manager/network_manager_dial_up.h"

#include "tests/platform/dbus/dbus_fixture.h"

namespace prv::test {
namespace {

using NetworkManagerDialUpTest = NetworkManagerFixture;

TEST(NetworkManagerMissing, EveryOperationDoesNothingAndSaysNothing) {
    application();
    PrivateSystemBus bus;  // a system bus without NetworkManager
    NetworkManagerDialUp dialUp(bus.connection());
    bool read = false;
    dialUp.refresh([&] { read = true; });
    ASSERT_TRUE(waitUntil([&] { return read; }));
    EXPECT_FALSE(dialUp.load());
    EXPECT_TRUE(dialUp.listEntries().empty());
    EXPECT_FALSE(dialUp.isOnline());
    std::string dialled = "(no answer)";
    dialUp.connect("Provider", "", [&](const std::string& text) { dialled = text; });
    ASSERT_TRUE(waitUntil([&] { return dialled != "(no answer)"; }));
    EXPECT_EQ(dialled, "") << "nothing to dial is no failure";
    EXPECT_FALSE(dialUp.dialledByUs());
    std::string hungUp;
    dialUp.hangUp([&](const std::string& text) { hungUp = text; });
    EXPECT_EQ(hungUp, " ");
}

TEST_F(NetworkManagerDialUpTest, EntriesAreTheProfilesInNetworkManagersOrder) {
    nm("profile('Office cable')\nprofile('Provider', 'gsm', {'gsm': {'number': '*99#'}})\nprofile('Home VPN', 'vpn')\n");
    EXPECT_TRUE(program().load());
    EXPECT_EQ(program().listEntries(), (std::vector<std::string>{"Office cable", "Provider", "Home VPN"}));
    // A profile added later is listed once NetworkManager says so.
    nm("profile('Hotel Wi-Fi', '802-11-wireless')\n");
    ASSERT_TRUE(waitUntil([&] { return program().listEntries().size() == 4; }));
    EXPECT_EQ(program().listEntries().back(), "Hotel Wi-Fi");
}

TEST_F(NetworkManagerDialUpTest, DialActivatesTheEntryAndHangUpDeactivatesIt) {
    nm("profile('Office cable')\nprofile('Provider', 'gsm')\n");
    EXPECT_FALSE(program().isOnline());
    EXPECT_EQ(dial("Provider"), "");
    EXPECT_TRUE(program().dialledByUs());
    ASSERT_TRUE(waitUntil([&] { return program().isOnline(); }));
    EXPECT_EQ(calls("ActivateConnection"), 1);
    EXPECT_TRUE(bus->callLog("org.freedesktop.NetworkManager").contains("/org/freedesktop/NetworkManager/Settings/1"))
        << "the Provider profile";

    EXPECT_EQ(hangUp(), " ");
    EXPECT_FALSE(program().dialledByUs());
    EXPECT_EQ(calls("DeactivateConnection"), 1);
    ASSERT_TRUE(waitUntil([&] { return !program().isOnline(); }));
    EXPECT_EQ(hangUp(), " ") << "nothing left to hang up";
    EXPECT_EQ(calls("DeactivateConnection"), 1);
}

TEST_F(NetworkManagerDialUpTest, AConnectionTheUserMadeCountsAsOnlineAndIsNeverTakenDown) {
    const QString wifi = nm("print(profile('Home Wi-Fi', '802-11-wireless'))\nprofile('Provider', 'gsm')\n");
    nm("NM.AddActiveConnection(['/org/freedesktop/NetworkManager/Devices/eth0'], '" + wifi +
       "', '/', 'user', 2)\n");
    settle();
    EXPECT_TRUE(program().isOnline());
    EXPECT_EQ(dial("Provider"), "");
    EXPECT_EQ(calls("ActivateConnection"), 0) << "nothing dialled";
    EXPECT_FALSE(program().dialledByUs());
    EXPECT_EQ(hangUp(), " ");
    EXPECT_EQ(calls("DeactivateConnection"), 0);
    settle();
    EXPECT_TRUE(program().isOnline());
}

TEST_F(NetworkManagerDialUpTest, AConnectionStillActivatingIsNotOnline) {
    const QString path = nm("print(profile('Provider', 'gsm'))\n");
    nm("NM.AddActiveConnection([], '" + path + "', '/', 'slow', 1)\n");
    settle();
    EXPECT_FALSE(program().isOnline());
}

TEST_F(NetworkManagerDialUpTest, AFailedActivationGivesItsReason) {
    nm("profile('Provider', 'gsm')\n"
       // Activation begins, and is left to the test to end.
       "NM.AddMethod('org.freedesktop.NetworkManager', 'ActivateConnection', 'ooo', 'o',"
       " \"ret = dbus.ObjectPath(self.AddActiveConnection([], args[0], '/', 'pending', dbus.UInt32(1)))\")\n");
    std::string result = "(no answer)";
    program().connect("Provider", "", [&](const std::string& text) { result = text; });
    ASSERT_TRUE(waitUntil([&] { return calls("ActivateConnection") == 1; }));
    QTest::qWait(200);
    EXPECT_EQ(result, "(no answer)") << "still activating";
    nm("mock('org.freedesktop.NetworkManager', '/org/freedesktop/NetworkManager/ActiveConnection/pending')"
       ".EmitSignal('org.freedesktop.NetworkManager.Connection.Active', 'StateChanged', 'uu',"
       " [dbus.UInt32(4), dbus.UInt32(9)])\n");
    ASSERT_TRUE(waitUntil([&] { return result != "(no answer)"; }));
    EXPECT_EQ(result, "RasDial failed: No password or other secret was given.");
    EXPECT_FALSE(program().dialledByUs());
}

TEST_F(NetworkManagerDialUpTest, ARefusedActivationGivesNetworkManagersText) {
    nm("profile('Provider', 'gsm')\n"
       "NM.AddMethod('org.freedesktop.NetworkManager', 'ActivateConnection', 'ooo', 'o',"
       " \"raise dbus.exceptions.DBusException('No suitable device found for this connection.',"
       " name='org.freedesktop.NetworkManager.UnknownDevice')\")\n");
    EXPECT_EQ(dial("Provider"), "RasDial failed: No suitable device found for this connection.");
    EXPECT_EQ(dial("Nowhere"), "RasDial failed: There is no connection named \"Nowhere\".");
}

TEST_F(NetworkManagerDialUpTest, TheNetworkComingBackIsSignalled) {
    program();
    QSignalSpy back(dialUp.get(), &NetworkManagerDialUp::networkBack);
    nm("NM.SetConnectivity(dbus.UInt32(1))\n");
    settle();
    EXPECT_EQ(back.count(), 0);
    nm("NM.SetConnectivity(dbus.UInt32(4))\n");
    ASSERT_TRUE(waitUntil([&] { return back.count() == 1; }));
    nm("NM.SetConnectivity(dbus.UInt32(4))\n");
    settle();
    EXPECT_EQ(back.count(), 1) << "only a change to full counts";
}

}  // namespace
}  // namespace prv::test
