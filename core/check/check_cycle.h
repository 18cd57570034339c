#pragma once
// The engine of the mail checker: the 300 ms tick that decides when a check
// is due, the walk over the mailboxes with one session at a time on the one
// socket, the time-outs, and the completion with its follow-up of news and
// queued mail on the same socket.
//
// Everything runs on the thread of the event loop; where the program once
// started a short-lived thread or waited, the step is posted to the loop, so
// the order of the steps is kept and no socket event is handled inside
// another.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/private_file.h"
#include "core/check/after_check_task.h"
#include "core/check/mailbox_kinds.h"
#include "core/news/news_fetch.h"
#include "core/pop3/header_cache.h"
#include "core/pop3/pop3_session.h"
#include "core/ports/clock.h"
#include "core/ports/dial_up.h"
#include "core/ports/event_loop.h"
#include "core/ports/main_window_sink.h"
#include "core/ports/program_options.h"
#include "core/ports/socket.h"
#include "core/ports/system_info.h"
#include "core/ports/translator.h"
#include "core/session/check_tally.h"
#include "core/session/header_lines.h"
#include "core/session/header_store.h"
#include "core/session/protocol_log.h"
#include "core/session/session_channel_speed.h"
#include "core/settings/settings_model.h"
#include "core/smtp/smtp_sender.h"

namespace prv {

// What the single socket is used for.
enum class SocketMode { Idle = 0, MailboxCheck = 1, SendingMail = 2, News = 3 };

struct CheckCycleDeps {
    SettingsModel& model;
    Socket& socket;
    EventLoop& loop;
    Clock& clock;
    MainWindowSink& window;
    Translator& tr;
    DialUp& dialUp;
    const SystemInfo& system;
    const ProgramOptions& options;
    const ProtocolLog& log;
    std::string programDir;  // ends in "/": the tray pictures lie here
    // Ends in "/": the status log is written here (the program directory
    // when it is writable).
    std::string dataDir;
    // Saves the settings (the news number, a mailbox kept at STARTTLS); the
    // caller honours FirstRun.
    std::function<void()> saveSettings;
    // The sessions of the other kinds; without one, such a mailbox is
    // listed as not supported. POP3's is the cycle's own.
    MailboxSession* webMailbox = nullptr;
    MailboxSession* exchangeMailbox = nullptr;
    // The voice line for the pager; without one, a pager call reports that
    // no modem can place it.
    PagerLine* pager = nullptr;
    // Hears when the status log cannot be written; the check goes on.
    FileProblemReport reportFileProblem;
};

class CheckCycle : private SocketEvents {
public:
    static constexpr int kTickMilliseconds = 300;

    explicit CheckCycle(CheckCycleDeps deps);
    ~CheckCycle() override;
    CheckCycle(const CheckCycle&) = delete;
    CheckCycle& operator=(const CheckCycle&) = delete;

    // Start-up: the first tray hint and icon, the animation frames, and the
    // first check iWaitMinutes minutes and 2 seconds from now.
    void start();
    // The tick of the 300 ms timer; `ticks` > 1 when the timer slept that
    // many ticks because nothing could happen meanwhile (idleTicks).
    void tick(int ticks = 1);
    // How many ticks from now the tick next can have something to do: 1
    // while it has work on every tick (a check, mail or news on the socket,
    // the mail animation, a requested check, watching the dial-up
    // connection); otherwise the ticks until the next check, daily window or
    // weekday boundary, scheduled slot or repeated sound can fall due, at
    // most kMaxIdleTicks. Changes by the user (suspend, the properties, a
    // request) call for asking again.
    int idleTicks();
    static constexpr int kMaxIdleTicks = 100;  // 30 seconds: a clock set forward is noticed soon

    void checkNow();
    void checkInSeconds(long seconds);
    // The user acknowledged new mail (clicked the tray icon or the notice).
    void acknowledge();

    // The mailbox being checked now; -1 when no session runs.
    int checkingMailbox() const;
    // Ends the session of mailbox m (any mailbox when m is -1) if it is the
    // one being checked, with the reason as its line; stopWalk ends the
    // check after it (suspending the program).
    void endMailboxSession(int m, const std::string& reason, bool stopWalk);
    // The system woke from sleep or its network came back: a running check
    // ends, and a new one falls due a few seconds after the last is over.
    void systemWoke();
    static constexpr long kCheckAfterWakeSeconds = 5;

    // Set by the window: checking suspended from the tray menu, and the
    // properties dialog open (no automatic check starts meanwhile).
    void setSuspended(bool suspended) { suspended_ = suspended; }
    bool suspended() const { return suspended_; }
    void setPropertiesOpen(bool open) { propertiesOpen_ = open; }

    bool running() const { return running_; }
    bool sendingMail() const { return sendingMail_; }
    bool acknowledged() const { return acknowledged_; }
    SocketMode socketMode() const { return mode_; }
    const HeaderLines& lines() const { return lines_; }
    HeaderStore& currentStore() { return currentStore_; }
    // What TOP told about each message, kept from check to check (on by
    // default; a program that checks once has no use for it).
    HeaderCache& headerCache() { return headerCache_; }
    void keepHeaders(bool on) { pop3_.useHeaderCache(on ? &headerCache_ : nullptr); }
    const CheckTally& tally() const { return tally_; }
    // The important count of the check before, for a program that keeps it
    // from one run to the next (the headless checker).
    void setPreviousImportantCount(int count) { previousImportantCount_ = count; }
    const ReplyQueue& replyQueue() const { return replies_; }
    ReplyQueue& replyQueue() { return replies_; }
    // The status of the last check, with what kept its mail from going.
    const std::string& statusText() const { return statusText_; }
    // The lines that told it, one each (empty when all mail went).
    const std::vector<std::string>& sendingFailures() const { return sendingFailures_; }
    bool importantChanged() const { return importantChanged_; }
    const std::string& trayIcon() const { return trayIcon_; }
    int checkingFrames() const { return checkingFrames_; }
    int mailFrames() const { return mailFrames_; }

private:
    class Channel;

    // SocketEvents
    void onConnected() override;
    void onDataAvailable(std::string data) override;
    void onClosed() override;
    void onError(int code, const std::string& text) override;
    void onEncrypted(const TlsSessionInfo& info) override;
    void onTlsFailed(const CertificateReport& report) override;

    void runSchedulerDecision();
    // The check is asked for, or its socket work is over: decide at once
    // rather than on the next tick.
    void decideSoon();
    bool decisionBlocked() const;
    long long millisecondsUntilDecisionCanChange();
    void beginCheck();
    void beginWalk();
    void startNextMailbox();
    void handOver(int mailbox);
    // The session for mailbox m's kind; none for a kind nobody checks.
    MailboxSession* sessionOf(int mailbox) const;
    MailboxSession* checkingSession() const { return sessionOf(currentMailbox_); }
    SessionEnd timedOut() const;
    void abortSession(const SessionEnd& end);
    // False when no session was running.
    bool abortRunningSession(const SessionEnd& end);
    void complete();
    void followUpOnSocket();
    void startNewsFetch();
    void finishNews();
    void followUpAfterNews();
    void startSending();
    // The conversation is over: what did not go is told.
    void finishSending();
    void showSendingFailures(std::vector<std::string> lines);
    void finishAfterCheck();
    void dialled(const std::string& errorText);

    int countFrames(const std::string& prefix) const;
    void showInfo(const std::string& text);
    void showIcon(const std::string& icon);
    bool dialUpOnline();
    bool currentMailboxValid() const;

    CheckCycleDeps d_;
    std::unique_ptr<Channel> channel_;
    HeaderLines lines_;
    HeaderStore currentStore_;
    HeaderStore previousStore_;
    CheckTally tally_;
    ReplyQueue replies_;
    SessionEnv env_;
    HeaderCache headerCache_;
    Pop3Session pop3_;
    std::array<MailboxSession*, kMailboxProtocols> sessions_;  // by MailboxProtocol
    SmtpSender smtp_;
    NewsFetch news_;
    NoPagerLine noPager_;
    AfterCheckTask afterCheck_;
    // Callbacks of the dial-up facility outlive nothing: they hold this weakly.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    bool running_ = false;
    bool checkRequested_ = false;
    bool finishing_ = false;
    bool stopAfterMailbox_ = false;
    bool sendingMail_ = false;
    bool newsFetched_ = false;
    bool suspended_ = false;
    bool propertiesOpen_ = false;
    bool acknowledged_ = true;
    bool wasDialUpOnline_ = false;
    bool checkAfterWake_ = false;
    bool dialUpOnlineSeen_ = false;  // by the last tick, for idleTicks
    DateTime lastCheckTime_ = 0.0;
    int idleCounter_ = 0;  // tenths of seconds since the last socket event
    // Tenths of seconds since the current mailbox, news or mail began: a
    // server that drips a byte now and then still meets its deadline.
    int socketWork_ = 0;
    LowSpeedRule lowSpeed_;  // of the reply being received
    int soundCounter_ = 0;
    SocketMode mode_ = SocketMode::Idle;
    TlsPeer tlsPeer_;  // whom the current connection must prove to be
    bool connectionStood_ = false;  // the current connection was made: a failure now breaks it
    SecuritySettings securityAtWalk_;  // as the walk began: a change is saved at its end
    int currentMailbox_ = -2;  // -1 before the first mailbox, -2 after the last
    int previousImportantCount_ = 0;
    bool importantChanged_ = false;  // read by the pager call after the check
    std::vector<std::string> lastSounds_;  // repeated until acknowledged
    int lastClosedSocket_ = -1;
    std::string completionTime_;
    std::string statusText_;
    std::vector<std::string> sendingFailures_;
    std::string trayIcon_;
    int checkingFrames_ = 0;
    int mailFrames_ = 0;
    int checkingFrame_ = 0;
    int mailFrame_ = 0;
};

}  // namespace prv
