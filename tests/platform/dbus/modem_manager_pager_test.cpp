// The pager's voice call through ModemManager, mocked with dbusmock's own
// objects: a modem with the voice interface whose calls are answered.
#include "platform/dbus/modem_manager/modem_manager_pager_line.h"

#include "tests/platform/dbus/dbus_fixture.h"

namespace prv::test {
namespace {

// Puts the pager line on top of the dial-up fixture. The line borrows the fixture's dial-up object
// and looks up its entries among the same mocked profiles.
class PagerTest : public NetworkManagerFixture {
protected:
    void startModemManager(int modemState, bool voice = true, bool answered = true) {
        // The qualifier is needed: inside the class the plain name finds this member, which hides
        // the free function.
        test::startModemManager(*bus, modemState, voice, answered);
    }
    ModemManagerPagerLine& pager() {
        // Made on first use, like the dial-up object, so profiles and modem can be set up before
        // it.
        if (!line) line = std::make_unique<ModemManagerPagerLine>(bus->connection(), &program());
        return *line;
    }
    std::string call(const std::string& entry, const std::string& digits) {
        // The placeholder also serves as the flag: any other text, even the empty one of success,
        // ends the wait.
        std::string result = "(no answer)";
        pager().call(entry, digits, [&](const std::string& text) { result = text; });
        EXPECT_TRUE(waitUntil([&] { return result != "(no answer)"; }));
        return result;
    }
    bool lineInUse(const std::string& entry) {
        // Three values in one int: -1 until the answer comes, then 0 for a free line or 1 for a
        // busy one.
        int inUse = -1;
        pager().checkLine(entry, [&](bool busy) { inUse = busy; });
        EXPECT_TRUE(waitUntil([&] { return inUse >= 0; }));
        return inUse == 1;
    }
    void hangUp() {
        bool done = false;
        pager().hangUp([&] { done = true; });
        EXPECT_TRUE(waitUntil([&] { return done; }));
    }
    QString mmLog() const { return bus->callLog("org.freedesktop.ModemManager1"); }
    void TearDown() override {
        // The line holds a pointer to the fixture's dial-up object, so it must go before the base
        // class resets that.
        line.reset();
        NetworkManagerFixture::TearDown();
    }

    std::unique_ptr<ModemManagerPagerLine> line;
};

// The first profile has a number and names the mock's modem; the second has neither, which makes
// it the entry that cannot be called.
const char kPagerProfile[] =
    "profile('Pager service', 'gsm', {'gsm': {'number': '5550100', 'device-id': 'modem-0'}})\n"
    "profile('Office cable')\n";

TEST_F(PagerTest, CallsTheNumberSendsTheDigitsAndHangsUp) {
    nm(kPagerProfile);
    startModemManager(8);  // registered, idle
    EXPECT_FALSE(lineInUse("Pager service"));
    // The digits pass through unchanged here; adding the message count is the check cycle's work.
    EXPECT_EQ(call("Pager service", "0815*3#"), "");
    const QString log = mmLog();
    EXPECT_TRUE(log.contains("CreateCall {'number': \"5550100\"}") || log.contains("5550100")) << log.toStdString();
    EXPECT_TRUE(log.contains("SendDtmf \"0815*3#\"")) << log.toStdString();
    hangUp();
    EXPECT_EQ(callCount("org.freedesktop.ModemManager1", "Hangup"), 1) << mmLog().toStdString();
    // Hanging up takes two calls: Hangup on the call itself, then DeleteCall on the modem to
    // remove its object.
    EXPECT_EQ(callCount("org.freedesktop.ModemManager1", "DeleteCall"), 1);
    const int hangup = mmLog().indexOf(" Hangup");
    EXPECT_GT(hangup, mmLog().indexOf("SendDtmf")) << "the tones before the hang-up";
}

TEST_F(PagerTest, AModemWithADataConnectionIsALineInUse) {
    nm(kPagerProfile);
    // The same modem in state 8 counts as free in the test above; the state alone makes the
    // difference.
    startModemManager(11);  // connected
    EXPECT_TRUE(lineInUse("Pager service"));
}

// ModemManager is never started here. Entries without a number or a profile still get their own
// message instead of "does not answer", so the entry is judged before the modem is looked for.
TEST_F(PagerTest, WhatKeepsTheCallFromBeingPlaced) {
    nm(kPagerProfile);
    EXPECT_EQ(call("Pager service", "1#"), "ModemManager does not answer.");
    // With no service to ask, the line counts as free; the reason for the failure comes from the
    // call.
    EXPECT_FALSE(lineInUse("Pager service"));
    EXPECT_EQ(call("Office cable", "1#"), "\"Office cable\" is not a mobile broadband connection with a telephone number.");
    EXPECT_EQ(call("Gone", "1#"), "There is no connection named \"Gone\".");
    // No call was placed, yet hangUp must still report that it is done, or this wait fails.
    hangUp();
}

TEST_F(PagerTest, AModemWithoutVoiceCannotCall) {
    nm(kPagerProfile);
    startModemManager(8, false);
    EXPECT_EQ(call("Pager service", "1#"), "The modem of this connection cannot place voice calls.");
}

TEST_F(PagerTest, ACallThatEndsUnansweredIsAnError) {
    nm(kPagerProfile);
    // The last argument makes Start report state 7 instead of 4, so the call ends without having
    // been active.
    startModemManager(8, true, false);
    EXPECT_EQ(call("Pager service", "1#"), "The call ended before it was answered.");
    EXPECT_EQ(callCount("org.freedesktop.ModemManager1", "SendDtmf"), 0);
    hangUp();
    // An unanswered call has still left an object on the modem, and the hang-up has to remove it.
    EXPECT_EQ(callCount("org.freedesktop.ModemManager1", "DeleteCall"), 1);
}

}  // namespace
}  // namespace prv::test
