/*
 * Gives each test a private system bus with a mocked NetworkManager and points the real dial-up
 * class at it. Tests shape the mock with Python passed to nm(), act through program(), dial() and
 * hangUp(), and then count in the mock's call log what reached the service. Answers come over the
 * bus, so the helpers poll for them with waitUntil. The first program() call creates the dial-up
 * object and reads the state; what changes on the mock afterwards reaches it by signals or through
 * settle(). startModemManager puts a second mock on the same bus.
 */
#pragma once
// A private system bus with dbusmock's NetworkManager on it, and the steps
// the tests take on the mock.
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/dbus/network_manager/network_manager_dial_up.h"
#include "tests/support/dbus/private_system_bus.h"
#include "tests/support/wait_until.h"

namespace prv::test {

inline QCoreApplication& application() {
    // QCoreApplication keeps a reference to argc and uses argv as long as it lives, so these must
    // be static, not locals.
    static int argc = 1;
    static char name[] = "platform_dbus_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);  // lives for the whole run
    return *QCoreApplication::instance();
}

// Python lines that speak to the mocked NetworkManager.
inline constexpr char kNm[] =
    "NM = mock('org.freedesktop.NetworkManager', '/org/freedesktop/NetworkManager')\n"
    "settings = dbus.Interface(bus.get_object('org.freedesktop.NetworkManager',"
    " '/org/freedesktop/NetworkManager/Settings'), 'org.freedesktop.NetworkManager.Settings')\n"
    "def profile(name, kind='802-3-ethernet', extra=None):\n"
    "    s = {'connection': {'id': name, 'type': kind}}\n"
    "    s.update(extra or {})\n"
    "    return str(settings.AddConnection(dbus.Dictionary(s, signature='sa{sv}')))\n";

// ModemManager with one modem (dbusmock's own objects): with the voice
// interface, its calls are answered (or end unanswered) when started.
inline constexpr char kMm[] =
    "MM = mock('org.freedesktop.ModemManager1', '/org/freedesktop/ModemManager1')\n"
    "MODEM = '/org/freedesktop/ModemManager1/Modem/0'\n"
    "def modem(state, voice=True, device='modem-0'):\n"
    "    MM.AddObject(MODEM, 'org.freedesktop.ModemManager1.Modem',"
    " {'State': dbus.Int32(state), 'DeviceIdentifier': device, 'PrimaryPort': 'ttyUSB2'}, [])\n"
    "    if not voice: return\n"
    "    m = mock('org.freedesktop.ModemManager1', MODEM)\n"
    "    m.AddProperty('org.freedesktop.ModemManager1.Modem.Voice', 'Calls', dbus.Array([], signature='o'))\n"
    // A created call rings and is answered when started.
    "    m.AddMethod('org.freedesktop.ModemManager1.Modem.Voice', 'CreateCall', 'a{sv}', 'o',\n"
    "        \"path = '/org/freedesktop/ModemManager1/Call/1'\\n\"\n"
    "        \"self.AddObject(path, 'org.freedesktop.ModemManager1.Call', {'State': dbus.Int32(0),"
    " 'Number': args[0]['number']}, [\\n\"\n"
    "        \"  ('Start', '', '', \\\"self.EmitSignal('org.freedesktop.ModemManager1.Call', 'StateChanged',"
    " 'iiu', [dbus.Int32(0), dbus.Int32(ANSWER), dbus.UInt32(0)])\\\"),\\n\"\n"
    "        \"  ('SendDtmf', 's', '', ''), ('Hangup', '', '', '')])\\n\"\n"
    "        \"ret = dbus.ObjectPath(path)\")\n"
    "    m.AddMethod('org.freedesktop.ModemManager1.Modem.Voice', 'DeleteCall', 'o', '',"
    " 'self.RemoveObject(args[0])')\n";

// Puts a modem on the bus in the given state. The object manager has to be there first, because
// the Python code adds the modem to it. Without voice the modem gets no Voice interface; with it,
// answered decides which state a started call reports.
inline void startModemManager(PrivateSystemBus& bus, int modemState, bool voice = true, bool answered = true) {
    bus.startObjectManager("org.freedesktop.ModemManager1", "/org/freedesktop/ModemManager1",
                           "org.freedesktop.ModemManager1");
    // ANSWER is a placeholder in the Python text for the new state in StateChanged: 4 for a call
    // that becomes active, 7 for one that ends. State 8 with the defaults then runs "modem(8,
    // True)".
    QString setUp = QString(kMm).replace("ANSWER", answered ? "4" : "7");
    bus.python(setUp + QString("modem(%1, %2)\n").arg(modemState).arg(voice ? "True" : "False"));
}

// Bus and dial-up object are made anew for each test, so profiles, call counts and replaced mock
// methods do not carry over to the next one.
class NetworkManagerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt's D-Bus signals and the polling need an application object, so it comes before the
        // bus.
        application();
        bus = std::make_unique<PrivateSystemBus>();
        bus->startTemplate("networkmanager", "org.freedesktop.NetworkManager");
        // Activation goes through the cable device, as NetworkManager picks one.
        nm("NM.AddEthernetDevice('eth0', 'eth0', 30)\n"
           "NM.AddMethod('org.freedesktop.NetworkManager', 'ActivateConnection', 'ooo', 'o',"
           " \"ret = self.activate_connection(self, args[0],"
           " dbus.ObjectPath('/org/freedesktop/NetworkManager/Devices/eth0'), args[2])\")\n");
    }
    void TearDown() override {
        // The dial-up object works on the bus's connection and must be gone before the bus is.
        dialUp.reset();
        bus.reset();
    }

    // Every snippet gets the kNm lines in front, so NM, settings and profile() are defined each
    // time. What the snippet prints comes back without its line end, which lets a test paste a
    // printed profile path between quotes in the next snippet.
    QString nm(const QString& code) { return bus->python(QString(kNm) + code).trimmed(); }

    // The program's side, once it has read the state.
    NetworkManagerDialUp& program() {
        // Made on first use, so a test can set up the mock before the program reads it.
        if (!dialUp) {
            dialUp = std::make_unique<NetworkManagerDialUp>(bus->connection());
            readState();
        }
        return *dialUp;
    }
    // Lets the program read what changed.
    void settle() {
        program();
        readState();
    }
    // Dials and waits for the answer.
    std::string dial(const std::string& entry, const std::string& password = "") {
        // An empty text means success, so a dial that is never answered needs a text of its own,
        // and a separate flag tells when the answer is in.
        std::string result = "(no answer)";
        bool answered = false;
        program().connect(entry, password, [&](const std::string& text) {
            result = text;
            answered = true;
        });
        EXPECT_TRUE(waitUntil([&] { return answered; }));
        return result;
    }
    std::string hangUp() {
        // Same scheme as dial(), but a hang-up without trouble answers with a single space, not an
        // empty text.
        std::string result = "(no answer)";
        bool answered = false;
        program().hangUp([&](const std::string& text) {
            result = text;
            answered = true;
        });
        EXPECT_TRUE(waitUntil([&] { return answered; }));
        return result;
    }
    int calls(const QString& method) const { return callCount("org.freedesktop.NetworkManager", method); }
    int callCount(const QString& service, const QString& method) const {
        // The name must stand alone between a space and a space or line end: counting
        // AddConnection leaves out AddConnectionUnsaved. MultilineOption lets $ match at the end
        // of each log line.
        const QRegularExpression call(" " + QRegularExpression::escape(method) + "( |$)",
                                      QRegularExpression::MultilineOption);
        int n = 0;
        // The log is counted from its beginning, so the number covers the whole test so far, not
        // the time since the last question.
        for (auto it = call.globalMatch(bus->callLog(service)); it.hasNext(); it.next()) ++n;
        return n;
    }

    std::unique_ptr<PrivateSystemBus> bus;
    // Declared after bus, so it is also destroyed first when the members go.
    std::unique_ptr<NetworkManagerDialUp> dialUp;

private:
    void readState() {
        bool done = false;
        // Uses dialUp directly and needs it to exist; both callers see to that, program() by
        // making it and settle() by calling program() first.
        dialUp->refresh([&] { done = true; });
        EXPECT_TRUE(waitUntil([&] { return done; }));
    }
};

}  // namespace prv::test
