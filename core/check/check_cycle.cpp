/*
 * Drives a mail check from the decision to its follow-ups. A tick or a request leads to a
 * scheduler decision, then an optional dial-up, the walk over the mailboxes, completion, and after
 * that news, queued mail, hang-up and pager. One socket is shared, and mode_ says whose it is: the
 * socket events are routed by it to the POP3, web mailbox, SMTP or news code. running_ spans
 * decision to completion, while mode_, sendingMail_ and the after-check task hold off the next
 * check during the follow-ups.
 */
#include "core/check/check_cycle.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "core/base/host_port.h"
#include "core/base/working_set.h"
#include "core/check/completion.h"
#include "core/check/scheduler.h"
#include "core/check/status_log.h"
#include "core/session/line_mailbox.h"
#include "core/settings/effective_values.h"
#include "core/smtp/sending_report.h"
#include "core/text/text_match.h"
#include "core/text/visible_text.h"

namespace prv {
namespace {

// The idle counter wraps here (tenths of seconds).
constexpr int kIdleWrap = 30000;
constexpr int kSmtpTimeOut = 500;  // 50 seconds without socket activity
constexpr int kNewsTimeOut = 200;  // 20 seconds
// Overall deadlines in tenths of seconds: a mailbox gets 20 time-outs.
constexpr int kMailboxDeadlineTimeOuts = 20;
constexpr int kSmtpDeadline = 3000;  // 5 minutes
constexpr int kNewsDeadline = 1200;  // 2 minutes
// socketWork_ also grows while nothing is going on; the cap keeps it from overflowing, as one tick
// adds 90000 at most to 2^30.
constexpr int kSocketWorkCap = 1 << 30;
constexpr int kIgnoredSocketError = 10038;
constexpr int kDefaultPop3Port = 110;

const char* unsupportedKindText(char k) {
    switch (k) {
        case kind::Hotmail: return "Checking Hotmail mailboxes is not supported yet.";
        case kind::Yahoo: return "Checking Yahoo mailboxes is not supported yet.";
        default: return "Checking Exchange mailboxes is not supported yet.";
    }
}

std::string viewHeadersCaption(Translator& tr, const std::string& state) {
    return tr.translate("View Headers") + " ( " + state + " )";
}

}  // namespace

// The socket as the sessions see it: command lines with their log entries,
// the two ways of closing, and the hand-over to the next mailbox.
class CheckCycle::Channel final : public SessionChannel {
public:
    explicit Channel(CheckCycle& cycle) : cycle_(cycle) {}

    // A refused line is not sent at all. The line end is added here, so sessions pass their
    // commands without one.
    bool sendLine(std::string_view line) override {
        if (!isSingleLine(line)) return false;
        std::string wire(line);
        wire += "\r\n";
        send(wire);
        if (cycle_.d_.log.enabled()) cycle_.d_.log.log("SND", socketNumber(), maskedForLog(line));
        return true;
    }
    // The lines are all checked before the first byte goes out, so a bad one in the middle leaves
    // nothing half sent. They go out in one send but are logged one by one.
    bool sendLines(const std::vector<std::string>& lines) override {
        std::string wire;
        for (const std::string& line : lines) {
            if (!isSingleLine(line)) return false;
            wire.append(line).append("\r\n");
        }
        send(wire);
        if (cycle_.d_.log.enabled()) {
            for (const std::string& line : lines) {
                cycle_.d_.log.log("SND", socketNumber(), maskedForLog(line));
            }
        }
        return true;
    }
    // The log gets a fixed mask, so that not even the secret's length shows.
    bool sendSecretLine(std::string_view line) override {
        if (!isSingleLine(line)) return false;
        send(std::string(line) + "\r\n");
        if (cycle_.d_.log.enabled()) cycle_.d_.log.log("SND", socketNumber(), "xxxxxx");
        return true;
    }
    void sendRaw(std::string_view bytes) override {
        send(bytes);
        if (cycle_.d_.log.enabled()) cycle_.d_.log.log("SND", socketNumber(), bytes);
    }
    void connectTo(const std::string& host, int port) override {
        // Until the new connection stands, an error counts as a refusal and not as a lost
        // connection.
        cycle_.connectionStood_ = false;
        cycle_.d_.socket.connectTo(host, port);
    }
    // Relies on tlsPeer_, which handOver or startSending set before the conversation began.
    void startTls() override { cycle_.d_.socket.startTls(cycle_.tlsPeer_); }
    void closeNow() override { cycle_.d_.socket.abort(); }
    void closeOrderly() override { cycle_.d_.socket.close(); }
    bool isOpen() const override { return cycle_.d_.socket.isOpen(); }
    void startNextMailbox() override {
        // Posted, so that the session calling this has returned before the next mailbox takes over
        // the socket.
        cycle_.d_.loop.post([this] { cycle_.startNextMailbox(); });
    }
    int socketNumber() const override { return cycle_.d_.socket.number(); }

private:
    // What the server sends next is the reply to this.
    void send(std::string_view bytes) {
        cycle_.lowSpeed_.restart();
        cycle_.d_.socket.send(bytes);
    }

    CheckCycle& cycle_;
};

// deps has been moved from after the first initialiser, so the others read d_, which therefore has
// to be declared before them. noPager_ stands in when no pager line is given.
CheckCycle::CheckCycle(CheckCycleDeps deps)
    : d_(std::move(deps)),
      channel_(std::make_unique<Channel>(*this)),
      env_{d_.model, tally_, currentStore_, previousStore_, lines_, replies_, d_.log, d_.tr},
      pop3_(env_, *channel_),
      smtp_(*channel_, d_.model.settings, replies_, d_.system, d_.options, d_.clock),
      news_(),
      afterCheck_(AfterCheckDeps{d_.model.settings, d_.dialUp, d_.pager ? *d_.pager : noPager_, d_.loop,
                                 d_.tr, [this](const std::string& line) { lines_.post(line, 0); },
                                 [this](const std::string& line) { showInfo(line); }}) {
    lines_.setSink(&d_.window);
    pop3_.useHeaderCache(&headerCache_);
    d_.socket.setEvents(this);
}

// The socket must stop reporting here first; resetting alive_ then makes a late dial-up answer do
// nothing.
CheckCycle::~CheckCycle() {
    d_.socket.setEvents(nullptr);
    alive_.reset();
}

void CheckCycle::start() {
    d_.window.setTrayHint(d_.tr.translate("Your mailbox hasn't been checked yet"));
    if (!d_.model.firstRun) showIcon("nomail.ico");
    checkingFrames_ = countFrames("prvlant");
    mailFrames_ = countFrames("gotmail");
    // With 5 minutes set, the first check is planned 302 seconds after the start.
    checkInSeconds(static_cast<long>(d_.model.settings.iWaitMinutes) * 60 + 2);
}

// Gives the highest number found from 0 to 9, not how many icons exist: with 1 and 3 present it is
// 3. The animations run from 1 to that number, so an icon numbered 0 alone means no animation. A
// file system error counts as not found.
int CheckCycle::countFrames(const std::string& prefix) const {
    int frames = 0;
    for (int n = 0; n <= 9; ++n) {
        std::error_code ec;
        if (std::filesystem::exists(d_.programDir + prefix + std::to_string(n) + ".ico", ec)) {
            frames = n;
        }
    }
    return frames;
}

bool CheckCycle::dialUpOnline() {
    return d_.model.settings.bUseDialup && d_.dialUp.isOnline();
}

// The request flag lets the decision pass a suspension or an open properties window, and it stays
// set until a check starts. decideSoon saves waiting for the next tick.
void CheckCycle::checkNow() {
    checkInSeconds(0);
    checkRequested_ = true;
    decideSoon();
}

// A check is planned by setting lastCheckTime_, which the tick compares with the interval; there
// is no timer of its own. complete sets lastCheckTime_ as well, so a plan made before it is lost.
void CheckCycle::checkInSeconds(long seconds) {
    const long interval = currentIntervalSeconds(d_.model.settings, dialUpOnline());
    lastCheckTime_ = lastCheckForCheckIn(d_.clock.now(), interval, seconds);
}

// The counters are in tenths of a second and a tick is worth three, so a call with 10 ticks, after
// a longer sleep, adds 3 seconds.
void CheckCycle::tick(int ticks) {
    const SettingsRecord& s = d_.model.settings;
    ticks = std::clamp(ticks, 1, kIdleWrap);
    idleCounter_ += 3 * ticks;
    if (idleCounter_ > kIdleWrap) idleCounter_ = 0;
    socketWork_ = std::min(socketWork_ + 3 * ticks, kSocketWorkCap);
    // A reply that grows slower than the low-speed rule asks, over a window
    // of the protocol's time-out, ends as a time-out does.
    const int window = mode_ == SocketMode::SendingMail ? kSmtpTimeOut
                       : mode_ == SocketMode::News      ? kNewsTimeOut
                                                        : timeOutSeconds(s) * 10;
    const bool tooSlow = mode_ != SocketMode::Idle && lowSpeed_.tooSlow(3 * ticks, window);

    if (running_) {
        if (checkingFrames_ > 0) {
            checkingFrame_ = checkingFrame_ % checkingFrames_ + 1;
            showIcon("prvlant" + std::to_string(checkingFrame_) + ".ico");
        }
        // A time-out of 0 would end every session at once.
        const int timeOut = timeOutSeconds(s);
        // With a time-out of 30 seconds this is reached at 300 tenths without activity. While the
        // ISP is being dialled running_ is set but mode_ is still Idle, so the time-out is logged
        // and nothing is aborted.
        if (idleCounter_ >= timeOut * 10 || (tooSlow && mode_ == SocketMode::MailboxCheck)) {
            idleCounter_ = 0;
            const SessionEnd end = timedOut();
            if (d_.log.enabled()) d_.log.log("ERR", d_.socket.number(), end.text);
            if (mode_ == SocketMode::MailboxCheck) abortSession(end);
        }
        // A server that keeps sending a little resets idleCounter_ each time, so the mailbox also
        // has an overall limit: 30 seconds give 30 * 10 * 20 = 6000 tenths, or 10 minutes.
        // handOver starts this count anew for each mailbox.
        if (mode_ == SocketMode::MailboxCheck && socketWork_ >= timeOut * 10 * kMailboxDeadlineTimeOuts) {
            socketWork_ = 0;
            const SessionEnd end = timedOut();
            if (d_.log.enabled()) d_.log.log("ERR", d_.socket.number(), end.text);
            abortSession(end);
        }
        if (finishing_) complete();
    } else {
        dialUpOnlineSeen_ = dialUpOnline();
        const long interval = currentIntervalSeconds(s, dialUpOnlineSeen_);
        // With a schedule the decision is made at each tick, and isCheckDue settles whether the
        // moment has come.
        if (intervalElapsed(lastCheckTime_, d_.clock.now(), interval) || checkRequested_ ||
            s.bScheduled) {
            runSchedulerDecision();
        }
        // Only the change from offline to online triggers a decision here, so the state seen has
        // to be stored at each tick.
        if (s.bSuspendNoDial) {
            const bool online = d_.dialUp.isOnline();
            if (online && !wasDialUpOnline_) runSchedulerDecision();
            wasDialUpOnline_ = online;
        }
        // The sound repeats until the user acknowledges the mail. lastSounds_ is what the last
        // completed check queued; a beep takes its place when bBeep is set.
        if (s.bLoopWav && !acknowledged_) {
            soundCounter_ += 3 * ticks;
            if (soundCounter_ >= static_cast<long long>(soundRepeatSeconds(s)) * 10) {
                soundCounter_ = 0;
                NotificationPlan again;
                again.beep = s.bBeep;
                if (!s.bBeep) again.soundQueue = lastSounds_;
                d_.window.notify(again);
            }
        }
        if (!acknowledged_ && s.bAnimatedIcons && !suspended_ && mailFrames_ > 0) {
            mailFrame_ = mailFrame_ % mailFrames_ + 1;
            showIcon("gotmail" + std::to_string(mailFrame_) + ".ico");
        }
    }

    // Stands outside the branch for a running check, because mail is sent after complete has
    // cleared running_.
    if (sendingMail_ && (idleCounter_ >= kSmtpTimeOut || socketWork_ >= kSmtpDeadline ||
                         (tooSlow && mode_ == SocketMode::SendingMail))) {
        idleCounter_ = 0;
        socketWork_ = 0;
        smtp_.timeOut();
    }
    if (mode_ == SocketMode::News &&
        (idleCounter_ >= kNewsTimeOut || socketWork_ >= kNewsDeadline || tooSlow)) {
        idleCounter_ = 0;
        socketWork_ = 0;
        // mode_ stays at News here: it is the close event that leads on, through finishNews, to
        // the queued mail.
        news_.drop();
        d_.socket.close();
    }
}

// Tells how many ticks may pass in one sleep. The answer is 1 while a session, an animation or a
// pending request needs the steady pace, and with bSuspendNoDial, since the tick has to notice the
// connection coming up.
int CheckCycle::idleTicks() {
    const SettingsRecord& s = d_.model.settings;
    if (running_ || finishing_ || sendingMail_ || mode_ != SocketMode::Idle || checkRequested_ ||
        s.bSuspendNoDial) {
        return 1;
    }
    if (!acknowledged_ && s.bAnimatedIcons && !suspended_ && mailFrames_ > 0) return 1;
    long long ticks = kMaxIdleTicks;
    if (s.bLoopWav && !acknowledged_) {
        const long long left = static_cast<long long>(soundRepeatSeconds(s)) * 10 - soundCounter_;
        // Rounded up, so the sound is due on waking: 100 tenths left give 102 / 3 = 34 ticks.
        ticks = std::min(ticks, left > 3 ? (left + 2) / 3 : 1LL);
    }
    const long long until = millisecondsUntilDecisionCanChange();
    // Rounded down, so that the sleep ends before the decision is due rather than after it; the
    // last stretch then goes tick by tick.
    if (until >= 0) ticks = std::min(ticks, std::max(1LL, until / kTickMilliseconds));
    return static_cast<int>(ticks);
}

// What the tick's decision step would find: -1 when it can find nothing due
// until something other than the time changes.
long long CheckCycle::millisecondsUntilDecisionCanChange() {
    if (decisionBlocked()) return -1;
    const SettingsRecord& s = d_.model.settings;
    const DateTime now = d_.clock.now();
    if (s.bScheduled) return millisecondsUntilSlot(s, now);
    // The interval in use depends on the dial-up connection, which changes
    // unannounced: as the last tick saw it, read again at the latest after
    // kMaxIdleTicks.
    const long long until = millisecondsUntilIntervalElapsed(
        lastCheckTime_, now, currentIntervalSeconds(s, dialUpOnlineSeen_));
    if (until > 0) return until;
    // With the interval over and the window open, 0 makes the next tick decide. With the window
    // shut, the next hour is the earliest time worth looking again.
    return intervalWindowOpen(s, now) ? 0 : millisecondsUntilNextHour(now);
}

// checkRequested_ and mode_ are not tested here, since idleTicks has already returned 1 for them.
bool CheckCycle::decisionBlocked() const {
    return finishing_ || suspended_ || running_ || d_.model.mailboxes.empty() || propertiesOpen_ ||
           sendingMail_;
}

void CheckCycle::decideSoon() {
    d_.loop.post([this] {
        // Tested again when the posted call runs, as a check may have started or the socket been
        // taken in between. The request is then kept, not dropped.
        if (!running_ && checkRequested_ && mode_ == SocketMode::Idle) runSchedulerDecision();
    });
}

void CheckCycle::runSchedulerDecision() {
    // News or mail on the one socket: a requested check waits for it
    // (finishAfterCheck asks again) rather than taking the socket away.
    if (finishing_ || mode_ != SocketMode::Idle || sendingMail_) return;
    // A request skips these conditions, even the one for an empty mailbox list. One made during a
    // check does not: it falls through to the test of running_ and waits.
    if (!(checkRequested_ && !running_)) {
        const bool dialOk = !d_.model.settings.bSuspendNoDial || d_.dialUp.isOnline();
        if (suspended_ || running_ || d_.model.mailboxes.empty() || propertiesOpen_ ||
            sendingMail_ || !dialOk) {
            return;
        }
    }
    // The hang-up and the pager of the last check come first; a request waits.
    if (afterCheck_.running()) return;
    const DateTime now = d_.clock.now();
    if (!isCheckDue(d_.model.settings, now, checkRequested_)) return;
    d_.model.settings.dLastCheck = now;
    checkRequested_ = false;
    // Set before beginCheck is posted, so that a second decision in between starts nothing.
    running_ = true;
    d_.loop.post([this] { beginCheck(); });
}

void CheckCycle::beginCheck() {
    SettingsRecord& s = d_.model.settings;
    d_.window.setCheckCaption(d_.tr.translate("Check &Mailboxes"));
    tally_.clear();
    lines_.clear();
    d_.window.clearHeaderList();

    if (s.bUseDialup) {
        const std::string dialing = d_.tr.translate("Establishing ISP connection...");
        d_.window.setCaption(viewHeadersCaption(d_.tr, dialing));
        d_.window.setTrayHint(dialing);
        showInfo(d_.tr.translate("Dialing your ISP..."));
        // Dialling may outlast this object, so the answer looks at alive before it touches
        // anything here.
        std::weak_ptr<bool> alive = alive_;
        d_.dialUp.connect(s.sDialUpEntry.str(), trimBlanks(s.sDialUpPassword.view()),
                          [this, alive](const std::string& errorText) {
                              if (!alive.expired()) dialled(errorText);
                          });
        return;
    }
    beginWalk();
}

// An empty text means the connection stands. On failure no mailbox is visited, but the check is
// completed like any other, so that the status, the log and the notifications follow.
void CheckCycle::dialled(const std::string& errorText) {
    const SettingsRecord& s = d_.model.settings;
    if (!errorText.empty()) {
        ++tally_.serversTried;  // the servers could not be reached: "no server answered"
        lines_.post(errorText, 0);
        const std::string failed = d_.tr.translate("Couldn't establish ISP connection!") + "  (" +
                                   formatHourMinute(d_.clock.now()) + ") )";
        d_.window.setCaption(d_.tr.translate("View Headers") + " ( " + failed);
        d_.window.setTrayHint(failed);
        showIcon("nonet.ico");
        complete();
        // Has to come after complete, which sets lastCheckTime_ to now. A value of 5 plans the
        // next attempt in 300 seconds.
        if (s.iReDialTime > 0) checkInSeconds(static_cast<long>(s.iReDialTime) * 60);
        return;
    }
    showInfo(d_.tr.translate("Connect."));
    d_.loop.postDelayed(s.iWaitTime * 1000, [this] { beginWalk(); });
}

void CheckCycle::beginWalk() {
    const std::string checking = d_.tr.translate("Checking for mail...");
    d_.window.setCaption(viewHeadersCaption(d_.tr, checking));
    d_.window.setTrayHint(checking);
    mode_ = SocketMode::MailboxCheck;
    idleCounter_ = 0;
    // startNextMailbox counts up before it looks, so -1 makes it begin with mailbox 0.
    currentMailbox_ = -1;
    stopAfterMailbox_ = false;
    // The last walk's entries follow their mailboxes to where the properties
    // put them since; those of a mailbox that is gone are dropped.
    previousStore_ = lines_.walkMailboxCount() > 0
                         ? currentStore_.remapped(mailboxIndexMap(lines_, d_.model.mailboxes))
                         : currentStore_;
    currentStore_.clear();
    // complete compares with this copy and saves the settings only if the sessions changed
    // something.
    securityAtWalk_ = d_.model.security;
    std::vector<std::string> ids;
    std::unordered_set<std::string> cacheKeys;
    for (const MailboxRecord& box : d_.model.mailboxes) {
        ids.push_back(box.sMailboxId.str());
        cacheKeys.insert(HeaderCache::mailboxKey(box));
    }
    lines_.setMailboxIds(std::move(ids));
    // The headers of a mailbox that is gone or was edited are never asked for again.
    headerCache_.keepMailboxes(cacheKeys);
    startNextMailbox();
}

bool CheckCycle::currentMailboxValid() const {
    return currentMailbox_ >= 0 && currentMailbox_ < static_cast<int>(d_.model.mailboxes.size());
}

// currentMailbox_ is -1 before the first mailbox, an index during the walk and -2 once it is over.
// A late call at -2 returns at once, so the walk cannot end twice.
void CheckCycle::startNextMailbox() {
    if (currentMailbox_ == -2) return;
    ++currentMailbox_;
    if (stopAfterMailbox_ || currentMailbox_ >= static_cast<int>(d_.model.mailboxes.size())) {
        previousStore_.clear();
        finishing_ = true;
        currentMailbox_ = -2;
        stopAfterMailbox_ = true;
        // Completion follows at once; the tick runs it only if this has not.
        d_.loop.post([this] {
            if (running_ && finishing_) complete();
        });
        return;
    }
    handOver(currentMailbox_);
}

// Starts one mailbox with fresh limits; whoever takes the session is responsible for the step to
// the next one.
void CheckCycle::handOver(int m) {
    MailboxRecord& box = d_.model.mailboxes[static_cast<std::size_t>(m)];
    socketWork_ = 0;
    lowSpeed_.restart();
    const int code = mailboxLineCode(m);
    if (box.bDisabled) {
        lines_.post(box.sName.str() + "  ( " + d_.tr.translate("Disabled") + " )", code);
        lines_.post(" ", code);
        lines_.post(" ", code);
        // Posted and not called, so that a long row of disabled mailboxes does not nest one call
        // inside another.
        d_.loop.post([this] { startNextMailbox(); });
        return;
    }
    lines_.post(box.sName.str() + "  ( " + d_.tr.translate("Logging in...") + " )", code);

    if (!isPop3Kind(box.cKind)) {
        handOverToOtherKind(m);
        return;
    }

    HostPort server = splitHostPort(box.sServer.view(), kDefaultPop3Port);
    // An entry such as ":995" has an empty host, and the default server then replaces the port as
    // well.
    if (box.cKind == kind::NetAddress && server.host.empty()) {
        server = splitHostPort(d_.options.netAddressPop3Host, kDefaultPop3Port);
    }
    const ConnectionSecurity security = pop3Security(d_.model.security, box, server.port);
    const MailboxSecurity stored = d_.model.security.forMailbox(box.sMailboxId.view());
    // Kept in a member because a connection that starts in plain text needs it later, when the
    // session asks for startTls.
    tlsPeer_ = TlsPeer{server.host,
                       acceptedFingerprint(stored.acceptedCertificate, stored.certificateServer, server)};
    // The session is prepared before connecting, so it is ready for whatever event comes first.
    pop3_.begin(m, security);
    ++tally_.serversTried;
    connectionStood_ = false;
    if (security == ConnectionSecurity::Tls) {
        d_.socket.connectEncrypted(server.host, server.port, tlsPeer_);
    } else {
        d_.socket.connectTo(server.host, server.port);
    }
    if (d_.log.enabled()) {
        d_.log.log("PCO", d_.socket.number(), server.host + ":" + std::to_string(server.port));
    }
}

void CheckCycle::handOverToOtherKind(int m) {
    const MailboxRecord& box = d_.model.mailboxes[static_cast<std::size_t>(m)];
    const int code = mailboxLineCode(m);
    if (box.cKind == kind::Exchange && d_.exchangeMailbox) {
        ++tally_.serversTried;
        // This check reports its activity through the callback, which resets idleCounter_ as
        // received data does for the others. socketWork_ is not reset, so the overall limit still
        // holds. A result of Abandoned does not move the walk on.
        d_.exchangeMailbox->check(m,
                                  ExchangeCheckContext{env_, [this] { idleCounter_ = 0; },
                                                       [this, m](const CertificateReport& report) {
                                                           d_.window.certificateRefused(m, report);
                                                       }},
                                  [this](ExchangeMailboxCheck::Result result) {
            if (result != ExchangeMailboxCheck::Result::Abandoned) startNextMailbox();
        });
        return;
    }
    if (box.cKind != kind::Exchange && d_.webMailbox) {
        ++tally_.serversTried;
        // Gets the shared channel, so its connection, data and close events arrive through the
        // handlers below.
        d_.webMailbox->start(m, env_, *channel_);
        return;
    }
    const std::string unsupported = d_.tr.translate(unsupportedKindText(box.cKind));
    lines_.post(" ", code);
    lines_.post(unsupported, code);
    lines_.post(" ", code);
    // Noted as a failure although no server was tried, which is why serversTried is not raised on
    // this path.
    noteMailboxFailure(env_, m, unsupported);
    d_.loop.post([this] { startNextMailbox(); });
}

char CheckCycle::currentKind() const {
    return currentMailboxValid() ? d_.model.mailboxes[static_cast<std::size_t>(currentMailbox_)].cKind
                                 : kind::Pop3;
}

int CheckCycle::checkingMailbox() const {
    return running_ && mode_ == SocketMode::MailboxCheck && currentMailboxValid() ? currentMailbox_ : -1;
}

// A negative m means whichever mailbox is being checked; another index is ignored unless it is the
// current one. Outside a walk the call does nothing.
void CheckCycle::endMailboxSession(int m, const std::string& reason, bool stopWalk) {
    const int current = checkingMailbox();
    if (current < 0 || (m >= 0 && m != current)) return;
    // Set before the abort, since the session may ask for the next mailbox as it ends.
    if (stopWalk) stopAfterMailbox_ = true;
    // The mailbox may have been disabled a moment ago; its session still runs.
    abortRunningSession(SessionEnd{SessionEndReason::Aborted, reason});
}

SessionEnd CheckCycle::timedOut() const {
    return SessionEnd{SessionEndReason::TimedOut,
                      d_.tr.translate(sessionEndText(SessionEndReason::TimedOut))};
}

// The way out for time-outs and socket errors. Unlike endMailboxSession it also notes the mailbox
// as failed, provided abortRunningSession returns true.
void CheckCycle::abortSession(const SessionEnd& end) {
    if (!currentMailboxValid()) return;  // the walk is over
    if (d_.model.mailboxes[static_cast<std::size_t>(currentMailbox_)].bDisabled) return;
    if (abortRunningSession(end)) noteMailboxFailure(env_, currentMailbox_, end.text);
}

// For POP3 the session's own answer is passed on. For the other kinds the reason is posted here
// and the result is always true.
bool CheckCycle::abortRunningSession(const SessionEnd& end) {
    const char k = currentKind();
    if (isPop3Kind(k)) return pop3_.abort(end);
    lines_.post(end.text, mailboxLineCode(currentMailbox_));
    if (k == kind::Exchange) {
        if (d_.exchangeMailbox) d_.exchangeMailbox->abort();
    } else if (d_.webMailbox) {
        d_.webMailbox->abort(end);
    }
    return true;
}

// Socket events --------------------------------------------------------------

void CheckCycle::onConnected() {
    idleCounter_ = 0;
    connectionStood_ = true;
    lowSpeed_.restart();
    if (d_.log.enabled()) d_.log.log("CON", d_.socket.number(), "");
    // The news request goes out as soon as the connection stands. POP3 and SMTP have no step here,
    // because in both protocols the server speaks first.
    if (mode_ == SocketMode::News) channel_->sendLine(NewsFetch::kRequestLine);
    if (mode_ == SocketMode::MailboxCheck && !isPop3Kind(currentKind()) && d_.webMailbox) {
        d_.webMailbox->onConnected();
    }
}

void CheckCycle::onDataAvailable(std::string data) {
    if (d_.log.enabled()) d_.log.log("REC", d_.socket.number(), data);
    idleCounter_ = 0;
    lowSpeed_.received(data.size());
    switch (mode_) {
        case SocketMode::MailboxCheck:
            // Data that arrives after the walk has ended belongs to no mailbox and is dropped.
            if (!currentMailboxValid()) return;
            if (isPop3Kind(currentKind())) {
                pop3_.receive(data);
            } else if (d_.webMailbox) {
                d_.webMailbox->receive(data);
            }
            break;
        case SocketMode::SendingMail:
            smtp_.receive(data);
            break;
        case SocketMode::News:
            if (!news_.append(data)) {
                // Endless: no news this time.
                news_.drop();
                d_.socket.close();
            }
            break;
        case SocketMode::Idle:
            break;
    }
}

void CheckCycle::onClosed() {
    const int number = d_.socket.number();
    // A second close event for the same socket number is ignored; otherwise finishNews or
    // finishSending could run twice for one connection.
    if (number == lastClosedSocket_) return;
    if (d_.log.enabled()) {
        d_.log.log("CLO", number, "Last: " + std::to_string(lastClosedSocket_));
    }
    lastClosedSocket_ = number;
    switch (mode_) {
        case SocketMode::MailboxCheck:
            if (!currentMailboxValid()) break;
            if (isPop3Kind(currentKind())) {
                pop3_.sessionClosed();
            } else if (d_.webMailbox) {
                d_.webMailbox->onClosed();
            }
            break;
        case SocketMode::SendingMail:
            d_.socket.abort();
            smtp_.connectionEnded(d_.tr.translate("The server closed the connection."));
            finishSending();
            break;
        case SocketMode::News:
            // The close is the normal end of the news: what has been gathered by then is
            // evaluated.
            finishNews();
            break;
        case SocketMode::Idle:
            break;
    }
}

void CheckCycle::onError(int code, const std::string& text) {
    if (code == kIgnoredSocketError) return;
    if (d_.log.enabled()) d_.log.log("ERR", d_.socket.number(), text);
    switch (mode_) {
        case SocketMode::MailboxCheck:
            // connectionStood_ tells a server that could not be reached from one that was lost
            // during the conversation.
            abortSession(SessionEnd{connectionStood_ ? SessionEndReason::Closed : SessionEndReason::Refused, text});
            break;
        case SocketMode::News:
            news_.drop();
            mode_ = SocketMode::Idle;
            showInfo(d_.tr.translate("Unable to retreive news."));
            // Queued mail does not depend on the news, so a failed fetch still leads on to
            // sending.
            followUpAfterNews();
            break;
        case SocketMode::SendingMail:
            // The conversation cannot go on; what was not sent stays queued.
            smtp_.connectionEnded(text);
            finishSending();
            break;
        case SocketMode::Idle:
            break;
    }
}

void CheckCycle::onEncrypted(const TlsSessionInfo& info) {
    idleCounter_ = 0;
    // The time the handshake took must not count against the reply that follows.
    lowSpeed_.restart();
    if (d_.log.enabled()) {
        d_.log.log("TLS", d_.socket.number(), "Secure connection: " + info.protocol + ", " + info.cipher);
    }
    switch (mode_) {
        case SocketMode::MailboxCheck:
            if (currentMailboxValid() && isPop3Kind(currentKind())) pop3_.tlsStarted(info);
            break;
        case SocketMode::SendingMail:
            smtp_.tlsStarted(info);
            break;
        default:
            break;
    }
}

void CheckCycle::onTlsFailed(const CertificateReport& report) {
    idleCounter_ = 0;
    if (d_.log.enabled()) {
        std::string text = "No secure connection: " + report.reason;
        if (!report.fingerprint.empty()) text += " (SHA-256 " + report.fingerprint + ")";
        d_.log.log("TLS", d_.socket.number(), text);
    }
    switch (mode_) {
        case SocketMode::MailboxCheck:
            if (!currentMailboxValid() || !isPop3Kind(currentKind())) break;
            if (pop3_.tlsFailed(report)) d_.window.certificateRefused(currentMailbox_, report);
            break;
        case SocketMode::SendingMail:
            // -1 stands for the outgoing server, where the mailbox case passes an index. Sending
            // ends here in either case, whether or not the window is told.
            if (smtp_.tlsFailed(report)) d_.window.certificateRefused(-1, report);
            finishSending();
            break;
        default:
            break;
    }
}

// Completion -------------------------------------------------------------------

void CheckCycle::complete() {
    const SettingsRecord& s = d_.model.settings;
    completionTime_ = formatHourMinute(d_.clock.now());
    // Both flags are cleared first, so that a completion posted by the walk and one run by the
    // tick cannot both happen.
    finishing_ = false;
    running_ = false;

    const CheckStatus status = checkStatus(tally_, suspended_, d_.tr);
    if (s.bCheckingLoggFile) {
        const std::string path = d_.dataDir + "prvln32.log";
        const PrivateFileResult written = appendStatusLog(path, d_.clock.now(), status.text);
        if (!written.ok && d_.reportFileProblem) {
            d_.reportFileProblem("The status log " + path + " is not written: " + written.error);
        }
    }
    statusText_ = status.text + " (" + completionTime_ + ")";
    sendingFailures_.clear();
    // After 2 important messages, 3 count as a change and 3 again do not; a drop to 0 never does.
    // The previous count is replaced further down, because the notification mail needs it too.
    importantChanged_ =
        tally_.importantCount > 0 && tally_.importantCount != previousImportantCount_;

    const NotificationPlan plan = planNotifications(d_.model, tally_, statusText_, d_.tr);
    if (plan.markUnacknowledged) acknowledged_ = false;
    lastSounds_ = plan.soundQueue;

    if (const auto text =
            emailNotificationText(s, tally_, previousImportantCount_, statusText_)) {
        // Joins the queue of replies, and so has to be added before followUpOnSocket looks whether
        // there is mail to send.
        replies_.add(s.sEmailNotify.str(), *text);
    }

    d_.window.notify(plan);
    soundCounter_ = 0;
    previousImportantCount_ = tally_.importantCount;
    lastCheckTime_ = d_.clock.now();
    // Comes after lastCheckTime_ was set, which would otherwise undo the earlier check planned
    // here.
    if (checkAfterWake_) {
        checkAfterWake_ = false;
        checkInSeconds(kCheckAfterWakeSeconds);
    }

    if (suspended_) {
        d_.window.setTrayHint(d_.tr.translate("Parvolant is suspended!"));
        showIcon("disabled.ico");
    } else {
        d_.window.setTrayHint(statusText_);
        showIcon(status.icon);
    }
    d_.window.setCaption(viewHeadersCaption(d_.tr, statusText_));
    // A mailbox whose server offered STLS is kept at STARTTLS.
    if (d_.model.security != securityAtWalk_ && d_.saveSettings) d_.saveSettings();
    d_.window.checkCompleted(statusText_);
    trimWorkingSet();

    followUpOnSocket();
}

void CheckCycle::followUpOnSocket() {
    if (!tally_.serverAnswered) {
        // Also after a check that reached no server at all: news and mail
        // wait for a check that did.
        finishAfterCheck();
    } else if (!d_.model.settings.bNews || newsFetched_) {
        if (!replies_.empty()) {
            d_.loop.post([this] { startSending(); });
        } else {
            finishAfterCheck();
        }
    } else {
        // Claims the socket before the fetch is posted, so that a decision made in between leaves
        // it alone.
        mode_ = SocketMode::News;
        d_.loop.post([this] { startNewsFetch(); });
    }
}

void CheckCycle::startNewsFetch() {
    showInfo(d_.tr.translate("Retreiving news..."));
    // Set before connecting, so a fetch that fails is not repeated after the next check.
    newsFetched_ = true;
    news_.begin();
    idleCounter_ = 0;
    socketWork_ = 0;
    lowSpeed_.restart();
    const HostPort host = NewsFetch::newsServer(d_.options);
    d_.socket.connectTo(host.host, host.port);
}

void CheckCycle::finishNews() {
    mode_ = SocketMode::Idle;
    d_.socket.abort();
    showInfo(d_.tr.translate("News retreived."));
    // The stored number goes in for comparison, and the new one is saved when the news is shown.
    const NewsResult news = news_.finish(d_.model.settings.iLastNews);
    if (news.show) {
        d_.model.settings.iLastNews = news.number;
        if (d_.saveSettings) d_.saveSettings();
        d_.window.showNews(visibleText(news.text));
    }
    news_.drop();
    followUpAfterNews();
}

void CheckCycle::followUpAfterNews() {
    if (!replies_.empty()) {
        d_.loop.post([this] { startSending(); });
    } else {
        finishAfterCheck();
    }
}

void CheckCycle::startSending() {
    const HostPort server = SmtpSender::smtpServer(d_.model.settings);
    if (server.host.empty()) {
        // Nowhere to send: the queue would only grow with every check.
        replies_.dropMail();
        showSendingFailures({d_.tr.translate("Couldn't send mail: no SMTP server is set.")});
        finishAfterCheck();
        return;
    }
    mode_ = SocketMode::SendingMail;
    // mode_ routes the socket events to smtp_, while sendingMail_ starts the time-outs in tick and
    // blocks a new check.
    sendingMail_ = true;
    idleCounter_ = 0;
    socketWork_ = 0;
    lowSpeed_.restart();
    const SubmissionPlan plan = SmtpSender::submissionPlan(d_.model, server.port);
    const SubmissionSecurity& stored = d_.model.security.submission;
    tlsPeer_ = TlsPeer{server.host,
                       acceptedFingerprint(stored.acceptedCertificate, stored.certificateServer, server)};
    // Given the plan before connecting, since the server's greeting is the first thing the sender
    // receives.
    smtp_.begin(plan);
    if (plan.security == ConnectionSecurity::Tls) {
        d_.socket.connectEncrypted(server.host, server.port, tlsPeer_);
    } else {
        d_.socket.connectTo(server.host, server.port);
    }
}

// Reached when the connection closes, fails or gets no TLS. The report is read from smtp_ and may
// be empty, in which case nothing is shown.
void CheckCycle::finishSending() {
    sendingMail_ = false;
    showSendingFailures(sendingReport(smtp_, SmtpSender::smtpServer(d_.model.settings), d_.tr));
    finishAfterCheck();
}

void CheckCycle::showSendingFailures(std::vector<std::string> lines) {
    if (lines.empty()) return;
    // Shown as a failed mailbox is: a line each, and in the status.
    for (const std::string& line : lines) {
        lines_.post(line, 0);
        // Added to the status of the finished check, so the hint and the caption name both; the
        // next complete builds the text anew.
        statusText_ += " " + line;
    }
    if (!suspended_) d_.window.setTrayHint(statusText_);
    d_.window.setCaption(viewHeadersCaption(d_.tr, statusText_));
    sendingFailures_ = std::move(lines);
}

// The last step of each follow-up path. The socket is released first, then the hang-up and the
// pager run, during which runSchedulerDecision still holds back.
void CheckCycle::finishAfterCheck() {
    mode_ = SocketMode::Idle;
    const AfterCheckFacts facts{tally_.newMail, tally_.totalCount, importantChanged_};
    afterCheck_.run(facts, [this] {
        d_.window.afterCheckFinished();
        // A check asked for meanwhile waited for the socket and the task.
        if (checkRequested_) decideSoon();
    });
}

void CheckCycle::systemWoke() {
    if (running_) {
        // Ended like a suspension: the session's line tells why, and completion follows.
        endMailboxSession(-1, d_.tr.translate("Interrupted: the system slept or its network changed."), true);
        // A plan made now would be overwritten by complete, so the flag asks it to plan the check
        // itself. That also covers a wake-up while the ISP is still being dialled, when there is
        // no session to end.
        checkAfterWake_ = true;
        return;
    }
    checkInSeconds(kCheckAfterWakeSeconds);
}

// Ends the animation and the repeated sound, which tick keeps up while acknowledged_ is false. The
// icon goes back to "no mail" if the settings ask for it or no message is waiting.
void CheckCycle::acknowledge() {
    if (acknowledged_) return;
    acknowledged_ = true;
    const bool reset = d_.model.settings.bResetIcon || tally_.totalCount == 0;
    showIcon(reset ? "nomail.ico" : "gotmail.ico");
    soundCounter_ = 0;
}

void CheckCycle::showInfo(const std::string& text) {
    if (d_.model.settings.bShowInfo) lines_.post(text, 0);
}

void CheckCycle::showIcon(const std::string& icon) {
    trayIcon_ = icon;
    d_.window.setTrayIcon(icon);
}

}  // namespace prv
