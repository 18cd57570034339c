// A whole check with the system's services: it dials NetworkManager's
// profile, hangs up by the policy and pages through ModemManager.
#include "core/check/check_cycle.h"
#include "platform/dbus/modem_manager/modem_manager_pager_line.h"
#include "tests/core/check/cycle_harness.h"
#include "tests/platform/dbus/dbus_fixture.h"

namespace prv::test {
namespace {

// The check cycle runs on the harness's own clock, window and socket, while dial-up and pager are
// the real D-Bus classes talking to mocks on the private bus. The harness holds plain pointers to
// both, and the fixture owns them.
class CheckOverDbus : public NetworkManagerFixture {
protected:
    void SetUp() override {
        NetworkManagerFixture::SetUp();
        nm("profile('Office cable')\n"
           "profile('Provider', 'gsm', {'gsm': {'number': '*99#'}})\n"
           "profile('Pager service', 'gsm', {'gsm': {'number': '5550100', 'device-id': 'modem-0'}})\n");
        // The mock's modem calls itself modem-0 by default, the device-id of the pager profile
        // above; the pager call depends on the two agreeing.
        startModemManager(*bus, 8);
        // The first program() call happens here, after the profiles were added, so its first read
        // of the state already finds them.
        pager = std::make_unique<ModemManagerPagerLine>(bus->connection(), &program());
        SettingsRecord& s = h.model.settings;
        s.bUseDialup = 1;
        s.sDialUpEntry = "Provider";
        s.bShowInfo = 1;
        s.bUsePager = 1;
        s.sPagerEntry = "Pager service";
        s.sPagerCode = "0815*";
        h.addMailbox("Home");
        h.systemDialUp = &program();
        h.systemPager = pager.get();
    }
    void TearDown() override {
        // The pager line was given the dial-up object and the bus connection, so it goes before
        // the base class destroys both.
        pager.reset();
        NetworkManagerFixture::TearDown();
    }

    // The services answer on the Qt loop; the cycle's own steps wait in the
    // harness's loop, whose pauses pass at once.
    bool runUntil(const std::function<bool()>& done) {
        // Each poll first runs the cycle's queued steps, then ticks it, then asks the condition,
        // so a D-Bus answer that arrived between polls is acted on before the test looks.
        return waitUntil([&] {
            h.loop.runAll();
            h.cycle().tick();
            return done();
        });
    }
    void check(const std::vector<std::string>& froms) {
        // A test may check more than once, so the end of this check is a rise over the count so
        // far, not a fixed number.
        const int before = h.window.finished;
        h.cycle().checkNow();
        // The mailbox is served only after dialling is over and the cycle has turned to its
        // mailbox.
        ASSERT_TRUE(runUntil([&] { return h.cycle().socketMode() == SocketMode::MailboxCheck; }))
            << h.window.hint;
        h.serveMailbox(froms);
        ASSERT_TRUE(runUntil([&] { return h.window.finished > before; }));
    }
    QString mmLog() const { return bus->callLog("org.freedesktop.ModemManager1"); }

    CycleHarness h;
    std::unique_ptr<ModemManagerPagerLine> pager;
};

TEST_F(CheckOverDbus, DialsHangsUpAndPages) {
    // With 1 the line is dropped although three new messages arrived; the next test sets 0, where
    // new mail keeps it.
    h.model.settings.iDisconnect = 1;
    check({"a@example", "b@example", "c@example"});
    EXPECT_EQ(calls("ActivateConnection"), 1);
    EXPECT_EQ(calls("DeactivateConnection"), 1);
    EXPECT_FALSE(program().dialledByUs());
    EXPECT_TRUE(mmLog().contains("5550100")) << mmLog().toStdString();
    // The digits are sPagerCode, the count of new messages and a closing #: "0815*" with three
    // messages gives "0815*3#".
    EXPECT_TRUE(mmLog().contains("SendDtmf \"0815*3#\"")) << mmLog().toStdString();
    EXPECT_EQ(callCount("org.freedesktop.ModemManager1", "Hangup"), 1);
    const auto& texts = h.cycle().lines().texts();
    for (const char* line : {"Dialing your ISP...", "Connect.", "Hanging up.", "Dialing pager and leaving message.",
                             "Hanging up pager."}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << line;
    }
}

TEST_F(CheckOverDbus, NewMailKeepsTheLineAndTheNextCheckFindsItUp) {
    h.model.settings.iDisconnect = 0;
    h.model.settings.bUsePager = 0;
    check({"a@example"});
    EXPECT_EQ(calls("DeactivateConnection"), 0) << "new mail keeps the line";
    // The answer to the dial may come before the program sees the line as up. Without this wait
    // the second check could find itself offline and dial again.
    ASSERT_TRUE(waitUntil([&] { return program().isOnline(); }));
    h.clock.advanceSeconds(120);
    check({});
    // Counts run over the whole test: one activation after two checks means the second dialled
    // nothing, and the one deactivation belongs to the second.
    EXPECT_EQ(calls("ActivateConnection"), 1) << "still online: nothing dialled";
    EXPECT_EQ(calls("DeactivateConnection"), 1) << "no new mail: hung up";
}

TEST_F(CheckOverDbus, AFailedDialEndsTheCheckAndTriesAgainLater) {
    h.model.settings.iReDialTime = 5;
    nm("NM.AddMethod('org.freedesktop.NetworkManager', 'ActivateConnection', 'ooo', 'o',"
       " \"raise dbus.exceptions.DBusException('No suitable device found for this connection.',"
       " name='org.freedesktop.NetworkManager.UnknownDevice')\")\n");
    h.cycle().checkNow();
    // check() cannot be used here, as it waits for a mailbox stage that a failed dial never
    // reaches.
    ASSERT_TRUE(runUntil([&] { return !h.window.statuses.empty(); }));
    const auto& texts = h.cycle().lines().texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "RasDial failed: No suitable device found for this connection."),
              texts.end());
    EXPECT_EQ(h.window.icons.back(), "nonet.ico");
    EXPECT_TRUE(h.socket.connects.empty());
    // The retry is due after 5 * 60 = 300 seconds. This stops at 290, where nothing may run yet;
    // the 20 seconds below make it 310.
    h.clock.advanceSeconds(5 * 60 - 10);
    h.cycle().tick();
    h.loop.runAll();
    EXPECT_FALSE(h.cycle().running());
    h.clock.advanceSeconds(20);
    h.cycle().tick();
    EXPECT_TRUE(h.cycle().running()) << "iReDialTime minutes later";
}

}  // namespace
}  // namespace prv::test
