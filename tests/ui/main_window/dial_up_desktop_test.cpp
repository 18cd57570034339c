// The tray program with NetworkManager on a private system bus: the check
// dials the entry, and at the end the program asks before it hangs up the
// connection it made.
#include <QAbstractButton>
#include <QMessageBox>
#include <QTcpServer>

#include "tests/support/dbus/private_system_bus.h"
#include "tests/ui/main_window/desktop_fixture.h"

namespace prv::test {
namespace {

class DialUpDesktopTest : public DesktopTest {
protected:
    void SetUp() override {
        // Before anything in this process opens the system bus.
        bus = std::make_unique<PrivateSystemBus>();
        bus->startTemplate("networkmanager", "org.freedesktop.NetworkManager");
        bus->python(
            "NM = mock('org.freedesktop.NetworkManager', '/org/freedesktop/NetworkManager')\n"
            "NM.AddEthernetDevice('eth0', 'eth0', 30)\n"
            "NM.AddMethod('org.freedesktop.NetworkManager', 'ActivateConnection', 'ooo', 'o',"
            " \"ret = self.activate_connection(self, args[0],"
            " dbus.ObjectPath('/org/freedesktop/NetworkManager/Devices/eth0'), args[2])\")\n"
            "settings = dbus.Interface(bus.get_object('org.freedesktop.NetworkManager',"
            " '/org/freedesktop/NetworkManager/Settings'), 'org.freedesktop.NetworkManager.Settings')\n"
            "settings.AddConnection(dbus.Dictionary({'connection': {'id': 'Provider', 'type': 'gsm'}},"
            " signature='sa{sv}'))\n");
        DesktopTest::SetUp();
        SettingsRecord& s = model.settings;
        s.bUseDialup = 1;
        s.sDialUpEntry = "Provider";
        s.iDisconnect = 2;  // the line stays up after the check
        QTcpServer closed;  // a port nobody listens on: the check itself fails fast
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        const int port = closed.serverPort();
        closed.close();
        addMailbox("Home", "user", "secret", port);
    }
    void TearDown() override {
        DesktopTest::TearDown();
        bus.reset();
    }

    int calls(const char* method) const {
        return bus->callLog("org.freedesktop.NetworkManager").count(QString(" %1 ").arg(method));
    }
    void dialAndCheck(int dials) {
        startProgram();
        cycle().checkNow();
        ASSERT_TRUE(waitUntil([&] { return calls("ActivateConnection") == dials; }));
        ASSERT_TRUE(waitForCheckToEnd());
    }
    // Ends the program; the question gets `answer`.
    void closeAnswering(QMessageBox::StandardButton answer) {
        modals.expect([answer, this](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            ASSERT_NE(box, nullptr);
            asked = box->windowTitle() + ": " + box->text();
            box->button(answer)->click();
        });
        program.reset();
    }

    std::unique_ptr<PrivateSystemBus> bus;
    QString asked;
};

// One case: the process has one system bus, and it is this case's.
TEST_F(DialUpDesktopTest, AtTheEndTheProgramAsksBeforeItHangsUpWhatItDialled) {
    dialAndCheck(1);
    closeAnswering(QMessageBox::Yes);
    EXPECT_EQ(asked.toStdString(), "Modem online: You are still online! Would you like to disconnect?");
    EXPECT_EQ(calls("DeactivateConnection"), 1);

    asked.clear();
    dialAndCheck(2);
    closeAnswering(QMessageBox::No);
    EXPECT_FALSE(asked.isEmpty());
    EXPECT_EQ(calls("DeactivateConnection"), 1) << "No leaves it up";
}

}  // namespace
}  // namespace prv::test
