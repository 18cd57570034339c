// NetworkManager as the dial-up facility, against dbusmock's NetworkManager.
#include "platform/dbus/network_manager/network_manager_dial_up.h"

#include "tests/platform/dbus/dbus_fixture.h"

namespace prv::test {
namespace {

using NetworkManagerDialUpTest = NetworkManagerFixture;

// A machine without NetworkManager must still be able to check mail, so a dial that has nothing to
// work with reports success and the caller goes on.
TEST(NetworkManagerMissing, EveryOperationDoesNothingAndSaysNothing) {
    // This test stands outside the fixture, so it has to make the application itself before using
    // the bus.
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
    // There is no wait before this line: with nothing to hang up, the answer has to come within
    // the call itself.
    EXPECT_EQ(hungUp, " ");
}

TEST_F(NetworkManagerDialUpTest, EntriesAreTheProfilesInNetworkManagersOrder) {
    // Three kinds of profile, since the list is not limited to those that dial a number.
    nm("profile('Office cable')\nprofile('Provider', 'gsm', {'gsm': {'number': '*99#'}})\nprofile('Home VPN', 'vpn')\n");
    EXPECT_TRUE(program().load());
    EXPECT_EQ(program().listEntries(), (std::vector<std::string>{"Office cable", "Provider", "Home VPN"}));
    // A profile added later is listed once NetworkManager says so.
    nm("profile('Hotel Wi-Fi', '802-11-wireless')\n");
    // No settle() here: the new entry has to arrive by NetworkManager's own signal, not because
    // the test asked for another read.
    ASSERT_TRUE(waitUntil([&] { return program().listEntries().size() == 4; }));
    EXPECT_EQ(program().listEntries().back(), "Hotel Wi-Fi");
}

TEST_F(NetworkManagerDialUpTest, DialActivatesTheEntryAndHangUpDeactivatesIt) {
    nm("profile('Office cable')\nprofile('Provider', 'gsm')\n");
    EXPECT_FALSE(program().isOnline());
    // An empty text is success; a failure would begin with "RasDial failed: ".
    EXPECT_EQ(dial("Provider"), "");
    EXPECT_TRUE(program().dialledByUs());
    // The dial's answer and the online state are separate pieces of news, and the second may come
    // later.
    ASSERT_TRUE(waitUntil([&] { return program().isOnline(); }));
    EXPECT_EQ(calls("ActivateConnection"), 1);
    // The mock numbers its profiles from 0, so Provider, added second, is Settings/1. Activating
    // the first entry by mistake would show Settings/0.
    EXPECT_TRUE(bus->callLog("org.freedesktop.NetworkManager").contains("/org/freedesktop/NetworkManager/Settings/1"))
        << "the Provider profile";

    EXPECT_EQ(hangUp(), " ");
    EXPECT_FALSE(program().dialledByUs());
    EXPECT_EQ(calls("DeactivateConnection"), 1);
    ASSERT_TRUE(waitUntil([&] { return !program().isOnline(); }));
    EXPECT_EQ(hangUp(), " ") << "nothing left to hang up";
    // The count stays at 1: the second hang-up found no connection of the program's own and sent
    // nothing.
    EXPECT_EQ(calls("DeactivateConnection"), 1);
}

// A line that is already up makes the dial succeed without activating anything. The program then
// does not count as the one that dialled, and that is why the hang-up leaves the connection alone.
TEST_F(NetworkManagerDialUpTest, AConnectionTheUserMadeCountsAsOnlineAndIsNeverTakenDown) {
    // Printing the profile hands its object path back to the test, which needs it to build the
    // active connection below.
    const QString wifi = nm("print(profile('Home Wi-Fi', '802-11-wireless'))\nprofile('Provider', 'gsm')\n");
    nm("NM.AddActiveConnection(['/org/freedesktop/NetworkManager/Devices/eth0'], '" + wifi +
       "', '/', 'user', 2)\n");
    // Makes sure the new connection is known before the dial; otherwise the program could take
    // itself for offline and activate Provider.
    settle();
    EXPECT_TRUE(program().isOnline());
    EXPECT_EQ(dial("Provider"), "");
    EXPECT_EQ(calls("ActivateConnection"), 0) << "nothing dialled";
    EXPECT_FALSE(program().dialledByUs());
    EXPECT_EQ(hangUp(), " ");
    EXPECT_EQ(calls("DeactivateConnection"), 0);
    // Reads the state afresh, so the check below sees what NetworkManager has now and not what the
    // program remembered.
    settle();
    EXPECT_TRUE(program().isOnline());
}

TEST_F(NetworkManagerDialUpTest, OnlyAnActivatedConnectionWithTheDefaultRouteIsOnline) {
    const QString provider = nm("print(profile('Provider', 'gsm'))\n");
    const QString lo = nm("print(profile('lo', 'loopback'))\n");
    // Each connection lacks one of the two conditions: slow is in state 1, activating, and lo is
    // in state 2, activated, but without the default route. Neither may count.
    nm("NM.AddActiveConnection(dbus.Array([], signature='o'), '" + provider + "', '/', 'slow', 1)\n"
       "NM.AddActiveConnection(dbus.Array([], signature='o'), '" + lo + "', '/', 'lo', 2)\n"
       "mock('org.freedesktop.NetworkManager', '/org/freedesktop/NetworkManager/ActiveConnection/lo')"
       ".UpdateProperties('org.freedesktop.NetworkManager.Connection.Active', {'Default': False})\n");
    settle();
    EXPECT_FALSE(program().isOnline()) << "still activating, and the loopback";
    // Moving slow from 1 to 2 completes its conditions. No settle() follows, so the property
    // change itself has to reach the program.
    nm("mock('org.freedesktop.NetworkManager', '/org/freedesktop/NetworkManager/ActiveConnection/slow')"
       ".UpdateProperties('org.freedesktop.NetworkManager.Connection.Active', {'State': dbus.UInt32(2)})\n");
    ASSERT_TRUE(waitUntil([&] { return program().isOnline(); })) << "its change of state is heard";
}

TEST_F(NetworkManagerDialUpTest, AFailedActivationGivesItsReason) {
    nm("profile('Provider', 'gsm')\n"
       // Activation begins, and is left to the test to end.
       "NM.AddMethod('org.freedesktop.NetworkManager', 'ActivateConnection', 'ooo', 'o',"
       " \"ret = dbus.ObjectPath(self.AddActiveConnection(dbus.Array([], signature='o'), args[0], '/', 'pending',"
       " dbus.UInt32(1)))\")\n");
    std::string result = "(no answer)";
    // dial() would wait for an answer that comes only after the signal this test sends further
    // down, so connect is called directly.
    program().connect("Provider", "", [&](const std::string& text) { result = text; });
    // The signal must not be sent before the activation has reached the mock, since the active
    // connection it concerns is created there.
    ASSERT_TRUE(waitUntil([&] { return calls("ActivateConnection") == 1; }));
    // That nothing happens cannot be polled for. The event loop runs for 200 ms to give a
    // premature answer the chance to show up.
    QTest::qWait(200);
    EXPECT_EQ(result, "(no answer)") << "still activating";
    // State 4 is deactivated and reason 9 is missing secrets; the program has to turn that number
    // into the sentence expected below.
    nm("mock('org.freedesktop.NetworkManager', '/org/freedesktop/NetworkManager/ActiveConnection/pending')"
       ".EmitSignal('org.freedesktop.NetworkManager.Connection.Active', 'StateChanged', 'uu',"
       " [dbus.UInt32(4), dbus.UInt32(9)])\n");
    ASSERT_TRUE(waitUntil([&] { return result != "(no answer)"; }));
    EXPECT_EQ(result, "RasDial failed: No password or other secret was given.");
    // A failed dial leaves nothing to hang up, so the program must not claim the line.
    EXPECT_FALSE(program().dialledByUs());
}

// Two ways to fail under one prefix: the first text is the message of the D-Bus error, the second
// is the program's own.
TEST_F(NetworkManagerDialUpTest, ARefusedActivationGivesNetworkManagersText) {
    nm("profile('Provider', 'gsm')\n"
       "NM.AddMethod('org.freedesktop.NetworkManager', 'ActivateConnection', 'ooo', 'o',"
       " \"raise dbus.exceptions.DBusException('No suitable device found for this connection.',"
       " name='org.freedesktop.NetworkManager.UnknownDevice')\")\n");
    EXPECT_EQ(dial("Provider"), "RasDial failed: No suitable device found for this connection.");
    // The mock would refuse any activation with its device message, so this text shows that the
    // unknown name was turned down without relying on NetworkManager's answer.
    EXPECT_EQ(dial("Nowhere"), "RasDial failed: There is no connection named \"Nowhere\".");
}

// The password does not travel in ActivateConnection. The program registers a secret agent,
// NetworkManager asks it during the activation, and the agent leaves again afterwards. The mock
// plays NetworkManager's part and also asks from a second connection, to see that the agent looks
// at who is calling.
TEST_F(NetworkManagerDialUpTest, APasswordIsTheSecretOfThatDialOnlyAndOnlyForNetworkManager) {
    nm("profile('Provider', 'gsm')\n");
    // The unique bus name of the connection the dial-up object works on; the mock's script needs
    // it to address the agent.
    const QString programName = bus->connection().baseService();
    program();
    // NetworkManager asks the registered agent while it activates; so does
    // a stranger on the bus, who must get nothing.
    nm(QString(R"PY(
NM.AddObject('/org/freedesktop/NetworkManager/AgentManager', 'org.freedesktop.NetworkManager.AgentManager', {},
             [('Register', 's', '', ''), ('Unregister', '', '', '')])
ask = """
def secret(connection, path):
    agent = dbus.Interface(connection.get_object('%1', '/org/freedesktop/NetworkManager/SecretAgent'),
                           'org.freedesktop.NetworkManager.SecretAgent')
    return agent.GetSecrets(dbus.Dictionary({}, signature='sa{sv}'), path, 'gsm',
                            dbus.Array([], signature='s'), dbus.UInt32(1))
self.log('secret ' + str(secret(self.connection, args[0])['gsm']['password']))
try:
    secret(dbus.bus.BusConnection(os.environ['DBUS_SYSTEM_BUS_ADDRESS']), args[0])
    self.log('stranger got it')
except dbus.exceptions.DBusException as e:
    self.log('stranger refused ' + e.get_dbus_name())
ret = self.activate_connection(self, args[0], dbus.ObjectPath('/org/freedesktop/NetworkManager/Devices/eth0'), args[2])
"""
NM.AddMethod('org.freedesktop.NetworkManager', 'ActivateConnection', 'ooo', 'o', ask)
)PY").arg(programName));
    // The mock questions the agent before it answers ActivateConnection. The program therefore has
    // to keep serving requests while its own call is pending; a blocking call would leave both
    // sides waiting for each other.
    EXPECT_EQ(dial("Provider", "dialpw"), "");
    const QString log = bus->callLog("org.freedesktop.NetworkManager");
    EXPECT_TRUE(log.contains("secret dialpw")) << log.toStdString();
    EXPECT_TRUE(log.contains("stranger refused org.freedesktop.NetworkManager.SecretAgent.NoSecrets"))
        << log.toStdString();
    // The agent must be registered before the activation starts, or NetworkManager would have
    // nobody to ask. The spaces around the names keep Register apart from longer names in the log.
    EXPECT_LT(log.indexOf(" Register "), log.indexOf(" ActivateConnection "));
    ASSERT_TRUE(waitUntil([&] { return calls("Unregister") == 1; })) << "the agent leaves after the dial";

    // A dial without a password leaves the profile's stored secret to NetworkManager.
    EXPECT_EQ(hangUp(), " ");
    // Puts back an activation that asks for no secret, since the one above would fail without an
    // agent to question.
    nm("NM.AddMethod('org.freedesktop.NetworkManager', 'ActivateConnection', 'ooo', 'o',"
       " \"ret = self.activate_connection(self, args[0],"
       " dbus.ObjectPath('/org/freedesktop/NetworkManager/Devices/eth0'), args[2])\")\n");
    EXPECT_EQ(dial("Provider"), "");
    // Still the one registration of the first dial: without a password no agent is offered.
    EXPECT_EQ(calls("Register"), 1);
}

TEST_F(NetworkManagerDialUpTest, TheNetworkComingBackIsSignalled) {
    // Creates the dial-up object, which the spy below needs to exist.
    program();
    QSignalSpy back(dialUp.get(), &NetworkManagerDialUp::networkBack);
    // Connectivity 1 is none and 4 is full. Going down first makes sure that the step to 4 is a
    // real change.
    nm("NM.SetConnectivity(dbus.UInt32(1))\n");
    settle();
    EXPECT_EQ(back.count(), 0);
    nm("NM.SetConnectivity(dbus.UInt32(4))\n");
    ASSERT_TRUE(waitUntil([&] { return back.count() == 1; }));
    nm("NM.SetConnectivity(dbus.UInt32(4))\n");
    // Gives a wrong second signal time to arrive before the count is looked at again.
    settle();
    EXPECT_EQ(back.count(), 1) << "only a change to full counts";
}

}  // namespace
}  // namespace prv::test
