/*
 * Lets a test drive a real CheckCycle by hand, with no network, threads or timers. What the cycle
 * asks for lands in fakes that record it, the test answers through the SocketEvents the socket was
 * given, and posted tasks wait until the loop is drained. CycleHarness owns the settings, the
 * fakes and the cycle, which is built by the first call of cycle(), so whatever selects a facility
 * has to be set before that. Its helpers play a whole POP3 conversation and drain the loop after
 * each answer.
 */
#pragma once
// A check cycle wired to fakes: a socket the test speaks for, an event loop
// the test runs, a window that records, and a clock that stands still.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/check/check_cycle.h"

namespace prv::test {

class FakeSocket final : public Socket {
public:
    void setEvents(SocketEvents* e) override { events = e; }
    void connectTo(const std::string& host, int port) override {
        // Each connection gets its own number, starting at 1, so number() tells a new connection
        // from the one before it.
        ++connection;
        open = true;
        connects.push_back(host + ":" + std::to_string(port));
    }
    void connectEncrypted(const std::string& host, int port, const TlsPeer& peer) override {
        // Going through connectTo puts an encrypted connection in connects as well as in
        // encryptedConnects; a test for a plain one has to look at both.
        connectTo(host, port);
        encryptedConnects.push_back(host + ":" + std::to_string(port));
        peers.push_back(peer);
    }
    void startTls(const TlsPeer& peer) override { peers.push_back(peer); ++tlsStarts; }
    void send(std::string_view bytes) override { sent.emplace_back(bytes); }
    // Unlike close(), this does not set closePending, so an abort alone gives confirmClose()
    // nothing to report.
    void abort() override { open = false; }
    void close() override {
        // Closing a socket that is not open must not set closePending, or the session would get an
        // onClosed for a connection that had already ended.
        if (!open) return;
        open = false;
        closePending = true;
    }
    bool isOpen() const override { return open; }
    int number() const override { return connection; }

    // Lines sent since the last call, without their CR LF.
    std::vector<std::string> takeLines() {
        std::vector<std::string> out;
        // There is one entry for each send(), and only the line ends at its tail are cut:
        // "A\r\nB\r\n" sent in one call comes back as "A\r\nB".
        for (std::string s : sent) {
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
            out.push_back(s);
        }
        sent.clear();
        return out;
    }

    SocketEvents* events = nullptr;
    std::vector<std::string> connects;
    std::vector<std::string> encryptedConnects;
    std::vector<TlsPeer> peers;
    int tlsStarts = 0;
    std::vector<std::string> sent;
    bool open = false;
    bool closePending = false;  // an orderly close waits for the test to confirm it
    int connection = 0;
};

class ManualLoop final : public EventLoop {
public:
    void post(std::function<void()> task) override { tasks.push_back(std::move(task)); }
    void postDelayed(int milliseconds, std::function<void()> task) override {
        // The delay is recorded, not waited for: the task joins the same queue and runs in posting
        // order. Tests judge timing by delays, not by when a task ran.
        delays.push_back(milliseconds);
        tasks.push_back(std::move(task));
    }
    void runAll() {
        while (!tasks.empty()) {
            // The task is taken off the queue before it runs, because it may post others. Those
            // run in the same call, so a task that always posts itself again would keep runAll()
            // from returning.
            auto t = std::move(tasks.front());
            tasks.pop_front();
            t();
        }
    }
    std::deque<std::function<void()>> tasks;
    std::vector<int> delays;  // of every postDelayed, in order
};

class RecordingWindow final : public MainWindowSink {
public:
    void setCaption(const std::string& t) override { caption = t; }
    void setTrayHint(const std::string& t) override { hint = t; }
    void setTrayIcon(const std::string& i) override { icons.push_back(i); }
    void refreshHeaderList(int) override {}
    void clearHeaderList() override {}
    void setCheckCaption(const std::string& t) override { checkCaption = t; }
    void notify(const NotificationPlan& p) override { plans.push_back(p); }
    void showNews(const std::string& t) override { news.push_back(t); }
    void checkCompleted(const std::string& s) override { statuses.push_back(s); }
    void afterCheckFinished() override { ++finished; }
    void certificateRefused(int m, const CertificateReport& r) override {
        refusedCertificates.emplace_back(m, r);
    }
    std::vector<std::pair<int, CertificateReport>> refusedCertificates;

    std::string caption, hint, checkCaption;
    std::vector<std::string> icons, news, statuses;
    std::vector<NotificationPlan> plans;
    int finished = 0;
};

// A dial-up facility the test sets: a failure text, a connection already up.
class FakeDialUp final : public DialUp {
public:
    bool load() override { return true; }
    void connect(const std::string& entry, const std::string& password, DialDone done) override {
        dials.push_back(entry + "|" + password);
        // A line that was already up keeps ours as it was, so dialledByUs() stays false for a
        // connection the test made. The answer comes before connect() returns.
        if (failWith.empty() && !online) online = ours = true;
        done(failWith);
    }
    bool isOnline() override { return online; }
    bool dialledByUs() const override { return ours; }
    void hangUp(HangUpDone done) override {
        ++hangUps;
        // Only a line dialled through connect() goes down. One that was up beforehand stays
        // online, though the call still counts in hangUps.
        if (ours) online = ours = false;
        if (holdHangUp) {
            // The line is down already and just the answer is kept back; the test calls heldHangUp
            // when the cycle should learn of it.
            heldHangUp = std::move(done);
            return;
        }
        done(hangUpResult);
    }
    std::vector<std::string> listEntries() override { return {}; }

    std::string failWith;
    std::string hangUpResult = " ";
    bool online = false;
    bool ours = false;
    std::vector<std::string> dials;
    int hangUps = 0;
    bool holdHangUp = false;  // the answer waits for the test
    HangUpDone heldHangUp;
};

// Answers each request before the call returns and writes all three kinds into one list, so a test
// can compare their order.
class FakePagerLine final : public PagerLine {
public:
    void checkLine(const std::string& entry, LineChecked done) override {
        events.push_back("line " + entry);
        done(inUse);
    }
    void call(const std::string& entry, const std::string& digits, CallDone done) override {
        events.push_back("call " + entry + " " + digits);
        done(callError);
    }
    void hangUp(std::function<void()> done) override {
        events.push_back("hang up");
        done();
    }

    bool inUse = false;
    std::string callError;
    std::vector<std::string> events;
};

class NullSystem final : public SystemInfo {
public:
    std::string localHostName() const override { return "desk.example"; }
    std::string versionText() const override { return "Linux ver 6.1"; }
};

struct CycleHarness {
    // The end hour of 24 and the weekends switched on keep the daily window from closing a check
    // out late in the day or on a Saturday. Tests narrow these settings where a rule matters to
    // them.
    explicit CycleHarness(DateTime now = makeDateTime({2026, 12, 30, 10, 0, 0, 0}))
        : clock(now) {
        model.settings.iCheckTime = 60;
        model.settings.iTimeOut = 30;
        model.settings.iEndTime = 24;
        model.settings.bWeekends = 1;
        model.settings.bGetHeaders = 1;
        model.settings.bShowTo = model.settings.bShowFrom = 1;
        model.settings.bShowSubject = model.settings.bShowDate = 1;
        model.settings.bShowDeleted = 1;
        for (auto& d : model.settings.abScheduleDays) d = 1;
    }

    // The choice between the fakes and systemDialUp or systemPager is made once, when the cycle is
    // built. Setting those pointers after the first call has no effect, and start() is not
    // repeated.
    CheckCycle& cycle() {
        if (!cycle_) {
            cycle_ = std::make_unique<CheckCycle>(CheckCycleDeps{
                model, socket, loop, clock, window, tr, systemDialUp ? *systemDialUp : dialUp, system, options, log,
                programDir, dataDir, [this] { ++saves; }, webMailbox, exchangeMailbox,
                systemPager ? systemPager : &pager});
            cycle_->start();
        }
        return *cycle_;
    }

    // Set further fields through the returned reference at once, as in addMailbox("Off").bDisabled
    // = 1; adding another mailbox may move the records.
    MailboxRecord& addMailbox(const std::string& name, char kindCode = kind::Pop3,
                              const std::string& server = "pop.example:1110") {
        MailboxRecord box{};
        box.sName = name;
        box.cKind = kindCode;
        box.sUser = "user";
        box.sPass = "secret";
        box.sServer = server;
        model.mailboxes.push_back(box);
        return model.mailboxes.back();
    }

    // "Check mailboxes" and the tick that starts it.
    void beginCheck() {
        cycle().checkNow();
        cycle().tick();
        loop.runAll();
    }

    // Runs ticks (and what they post) until completion or the limit.
    int tickUntilIdle(int maxTicks = 50) {
        for (int i = 0; i < maxTicks; ++i) {
            cycle().tick();
            loop.runAll();
            // The statuses are not cleared between checks, so after an earlier check this test
            // rests on running() alone. A result of maxTicks can mean completion on the last tick
            // or none at all.
            if (!cycle().running() && window.statuses.size() > 0) return i + 1;
        }
        return maxTicks;
    }

    // The server of the one mailbox has these senders' messages waiting.
    void serveMailbox(const std::vector<std::string>& froms) {
        // The check must already have asked for its connection, as it has after beginCheck(). The
        // answers follow the order of the session's commands, so a change in that order has to be
        // repeated here.
        socket.events->onConnected();
        serverSays("+OK ready\r\n");
        serverSays("-ERR\r\n");  // CAPA
        serverSays("+OK\r\n");   // USER
        serverSays("+OK\r\n");   // PASS
        serverSays("+OK " + std::to_string(froms.size()) + " 900\r\n");
        // Two senders give "+OK 2 900", a list of "1 300" and "2 300", then two messages. With no
        // senders the answer is "+OK 0 900", and the next one already belongs to QUIT.
        if (!froms.empty()) {
            std::string list = "+OK\r\n";
            for (std::size_t i = 0; i < froms.size(); ++i) list += std::to_string(i + 1) + " 300\r\n";
            serverSays(list + ".\r\n");
            for (const std::string& from : froms) serverSays("+OK\r\nFrom: " + from + "\r\nSubject: s\r\n\r\nbody\r\n.\r\n");
        }
        serverSays("+OK bye\r\n");
        confirmClose();
        // Throws away the commands of this check, so the next takeLines() starts with those of the
        // following one.
        socket.takeLines();
    }

    void serverSays(std::string_view text) {
        std::string data(text);
        socket.events->onDataAvailable(data);
        loop.runAll();
    }
    void confirmClose() {
        if (socket.closePending) {
            // Cleared before the event, because the handler may go on to another connection and
            // close that one too, which sets the flag again.
            socket.closePending = false;
            socket.events->onClosed();
            loop.runAll();
        }
    }

    SettingsModel model;
    FakeSocket socket;
    ManualLoop loop;
    ManualClock clock;
    RecordingWindow window;
    IdentityTranslator tr;
    FakeDialUp dialUp;
    FakePagerLine pager;
    NullSystem system;
    ProgramOptions options;
    ProtocolLog log;
    // Points nowhere, so that files on the machine running the tests cannot change a result.
    std::string programDir = "/nonexistent/";
    std::string dataDir = "/nonexistent/";
    int saves = 0;
    MailboxSession* webMailbox = nullptr;
    MailboxSession* exchangeMailbox = nullptr;
    // The system's facilities in place of the fakes above.
    DialUp* systemDialUp = nullptr;
    PagerLine* systemPager = nullptr;

private:
    // Declared last and so destroyed first, while the socket, loop, window and other fakes it was
    // given still exist.
    std::unique_ptr<CheckCycle> cycle_;
};

}  // namespace prv::test
