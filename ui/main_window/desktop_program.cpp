#include "ui/main_window/desktop_program.h"

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "core/check/check_cycle.h"
#include "core/check/hang_up_at_end.h"
#include "core/session/auto_reply_record.h"
#include "core/session/mail_queue_file.h"
#include "core/session/protocol_log.h"
#include "platform/dbus/logind/sleep_watcher.h"
#include "platform/dbus/modem_manager/modem_manager_pager_line.h"
#include "platform/dbus/network_manager/network_manager_dial_up.h"
#include "platform/imap/exchange_over_imap.h"
#include "platform/qt/qt_event_loop.h"
#include "platform/qt/qt_socket.h"
#include "platform/system/posix_system_info.h"
#include "ui/dialogs/certificate_dialog.h"
#include "ui/dialogs/tfrm_about.h"
#include "ui/icons/ico_reader.h"
#include "ui/main_window/task_icon.h"
#include "ui/main_window/tfrm_head.h"
#include "ui/main_window/tray_presence.h"
#include "ui/notify/start_program.h"
#include "webmail/mailboxes/web_mailboxes.h"
#include "widgets/common/display_text.h"
#include "widgets/exchange/exchange_profile_chooser.h"
#include "widgets/language/window_language.h"

// Start-up milestones; a benchmark waits for "tray icon shown", or for the
// window that stands in for it.
Q_LOGGING_CATEGORY(startupCategory, "prv.startup")

namespace prv {
namespace {

// A log that cannot be written is said where the program's other warnings go.
void warnAboutFile(const std::string& message) { qWarning().noquote() << displayText(message); }

ProtocolLog protocolLogFor(const DesktopContext& c) {
    if (!c.logAll) return ProtocolLog();
    return ProtocolLog(c.dataDir + "prvln32a.log", &c.clock, warnAboutFile);
}

}  // namespace

// The composition: the check cycle on the Qt socket and loop, and the main
// window it reports to. The cycle's window messages go to the main window
// once it exists.
class DesktopProgram::Impl final : public MainWindowSink, public PropertiesHost {
public:
    explicit Impl(DesktopContext context)
        : c_(std::move(context)),
          language_(c_.library, c_.programDir),
          system_(c_.library),
          log_(protocolLogFor(c_)),
          exchange_(log_, loop_, c_.dataDir),
          cycle_(withPagerAndWarnings(CheckCycleDeps{
              c_.model, socket_, loop_, c_.clock, *this, c_.library, dialUp_, system_, c_.options, log_,
              c_.programDir, c_.dataDir, [this] { saveAutomatically(); }, &web_.session(), &exchange_.session()})),
          head_(std::make_unique<TfrmHead>(HeadContext{
              c_.model, cycle_, language_, c_.options, c_.programDir,
              [this] { saveAutomatically(); }, [this] { endProgram(); }, c_.propertiesFactory, this,
              c_.accounts})) {
        // The dialogs' picture from the start: on a first run they come
        // before the tray's.
        if (QApplication::windowIcon().isNull())
            QApplication::setWindowIcon(icons::iconFromFile(QString::fromStdString(c_.programDir + "nomail.ico"),
                                                            icons::largestShownPicture()));
        exchange_.setProfileChooser([this] {
            return chooseExchangeProfile(exchange_.profilesPath(), c_.library);
        });
        // After sleep, or when the network is back, the tray's state is stale.
        QObject::connect(&sleep_, &SleepWatcher::woke, head_.get(), [this] { cycle_.systemWoke(); });
        QObject::connect(&dialUp_, &NetworkManagerDialUp::networkBack, head_.get(), [this] { cycle_.systemWoke(); });
    }

    ~Impl() override {
        tray_.reset();
        // Mail written since the last check goes with the next run.
        if (started_) mailQueue_.save(cycle_.replyQueue());
        if (!c_.model.firstRun) hangUpAtShutdown();
        head_.reset();
    }

    void start() {
        // On a first run the properties come first and the tray icon waits
        // for them. The dialog opens from the event loop, so that its own
        // questions run there and a quit (Cancel, a termination signal)
        // ends the program even while one of them is open.
        if (c_.model.firstRun && c_.propertiesFactory) {
            QTimer::singleShot(0, head_.get(), [this] { openFirstRunProperties(); });
            return;
        }
        finishStart();
    }

    TfrmHead& window() { return *head_; }

    void bringForward() {
        qCInfo(startupCategory) << "asked to show the header window";
        // Before the first-run dialog was saved, an activated main window would end the program.
        if (started_ && !c_.model.firstRun) head_->showHeadersWin();
        if (PropertiesDialog* dialog = head_->propertiesDialog()) dialog->showDialog();
    }

    // MainWindowSink: the cycle reports to the window.
    void setCaption(const std::string& text) override {
        if (head_) head_->setCaption(text);
    }
    void setTrayHint(const std::string& text) override {
        if (head_) head_->setTrayHint(text);
    }
    void setTrayIcon(const std::string& iconFile) override {
        if (head_) head_->setTrayIcon(iconFile);
    }
    void refreshHeaderList(int line) override {
        if (head_) head_->refreshHeaderList(line);
    }
    void clearHeaderList() override {
        if (head_) head_->clearHeaderList();
    }
    void setCheckCaption(const std::string& text) override {
        if (head_) head_->setCheckCaption(text);
    }
    void notify(const NotificationPlan& plan) override {
        if (head_) head_->notify(plan);
    }
    void showNews(const std::string& text) override {
        if (head_) head_->showNews(text);
    }
    void checkCompleted(const std::string& statusText) override {
        if (head_) head_->checkCompleted(statusText);
    }
    void afterCheckFinished() override {
        repliedRecord_.save(cycle_.replyQueue().autoRepliedOn);
        mailQueue_.save(cycle_.replyQueue());
        if (head_) head_->afterCheckFinished();
    }
    void certificateRefused(int mailbox, const CertificateReport& report) override {
        offerCertificate(mailbox, report);
    }

    // PropertiesHost
    SettingsModel& model() override { return c_.model; }
    void saveSettings() override {
        const SettingsResult saved = c_.store.save(c_.model);
        if (saved.ok()) return;
        QStringList texts;
        for (const std::string& message : saved.messages) texts << displayText(message);
        QMessageBox::warning(head_ ? head_.get() : nullptr, QStringLiteral("Parvolant 32"),
                             texts.join(QLatin1Char('\n')));
    }
    Translator& translator() override { return c_.library; }
    WindowLanguage& language() override { return language_; }
    Registry& registry() override { return c_.registry; }
    DialUp& dialUp() override { return dialUp_; }
    const ProgramOptions& options() const override { return c_.options; }
    const std::string& programDir() const override { return c_.programDir; }
    const std::string& programPath() const override { return c_.programPath; }
    const std::string& dataDir() const override { return c_.dataDir; }
    Clock& clock() override { return c_.clock; }
    void setPropertiesOpen(bool open) override { cycle_.setPropertiesOpen(open); }
    void startProgram(const std::string& command) override { prv::startProgram(command); }
    void playSoundOnce(const std::string& file) override { head_->notifier().playSounds({file}); }
    void playVideo(const std::string& file) override { head_->notifier().playVideo(file); }
    void showAboutModal() override {
        QPointer<TfrmAbout> about =
            new TfrmAbout(c_.options, language_, [this] { return c_.model.firstRun; }, head_.get());
        about->exec();
        delete about.data();  // null when the box deleted itself on closing
    }
    void setHeaderListUserDrawn(bool userDrawn) override { head_->setHeaderListUserDrawn(userDrawn); }
    void setMainWindowSizable(bool sizable) override { head_->setSizable(sizable); }
    void setPagerMenuVisible(bool visible) override { head_->setPagerMenuVisible(visible); }
    void endProgram() override {
        endRequested_ = true;
        QCoreApplication::quit();
    }
    QWidget* mainWindow() override { return head_.get(); }
    ExchangeSessions* exchangeSessions() override { return &exchange_.sessions(); }

private:
    // Asked after the socket event that reported it, one dialog at a time;
    // the check goes on meanwhile.
    void offerCertificate(int mailbox, const CertificateReport& report) {
        if (report.fingerprint.empty() || certificateDialog_) return;
        const bool known = mailbox >= 0 && static_cast<std::size_t>(mailbox) < c_.model.mailboxes.size();
        if (mailbox >= 0 && !known) return;
        const MailboxRecord* box = known ? &c_.model.mailboxes[static_cast<std::size_t>(mailbox)] : nullptr;
        const QString server = box ? displayText(box->sName.str()) : QStringLiteral("the mail server");
        certificateDialog_ = new CertificateDialog(server, report, head_.get());
        certificateDialog_->setAttribute(Qt::WA_DeleteOnClose);
        // Kept by identifier: the mailbox may move while the dialog is open.
        // Accepted for the server that showed it, and taken from no other.
        QObject::connect(certificateDialog_, &QDialog::accepted, certificateDialog_,
                         [this, id = box ? box->sMailboxId.str() : std::string(),
                          fingerprint = report.fingerprint, server = HostPort{report.host, report.port}] {
                             acceptCertificate(c_.model.security, id, fingerprint, server);
                             saveAutomatically();
                         });
        certificateDialog_->open();
    }

    CheckCycleDeps withPagerAndWarnings(CheckCycleDeps deps) {
        deps.pager = &pager_;
        deps.reportFileProblem = warnAboutFile;
        return deps;
    }

    // The event loop is over; the hang-up's answer is waited for here.
    void hangUpAtShutdown() {
        static constexpr int kLongestWaitMs = 10000;
        QEventLoop wait;
        QPointer<QEventLoop> waiting(&wait);
        auto over = std::make_shared<bool>(false);
        const AskYesNo ask = [](const std::string& question, const std::string& caption) {
            return QMessageBox::question(nullptr, displayText(caption), displayText(question),
                                         QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        };
        hangUpAtEnd(dialUp_, c_.library, ask, [over, waiting](const std::string&) {
            *over = true;
            if (waiting) waiting->quit();
        });
        if (*over) return;
        QTimer::singleShot(kLongestWaitMs, &wait, &QEventLoop::quit);
        wait.exec();
    }

    void openFirstRunProperties() {
        QObject::connect(head_.get(), &TfrmHead::propertiesClosed, head_.get(),
                         [this] { firstRunPropertiesClosed(); }, Qt::SingleShotConnection);
        if (endRequested_) return;
        if (!head_->openPropertiesDialog()) finishStart();
    }

    void firstRunPropertiesClosed() {
        if (endRequested_ || c_.model.firstRun) {
            // Left without saving: nothing to run on.
            QCoreApplication::quit();
            return;
        }
        finishStart();
    }

    void finishStart() {
        if (started_) return;
        started_ = true;
        repliedRecord_.load(cycle_.replyQueue().autoRepliedOn);
        mailQueue_.load(cycle_.replyQueue());
        cycle_.start();
        // The cycle leaves the picture to the first-run dialog; without one
        // the icon still needs a picture.
        if (head_->taskIcon().iconFile().empty()) head_->setTrayIcon("nomail.ico");
        head_->taskIcon().setEnabled(true);
        // A window shown while the first run goes on would end the program
        // as soon as it is activated.
        if (!c_.model.settings.bHeadersHidden && !c_.model.firstRun) head_->show();
        tray_ = c_.trayAvailable ? std::make_unique<TrayPresence>(c_.trayAvailable, c_.trayRecheckMs)
                                 : std::make_unique<TrayPresence>();
        QObject::connect(tray_.get(), &TrayPresence::changed, head_.get(), [this](bool present) { dock(present); });
        dock(tray_->present());
        head_->startTicking();
    }

    void dock(bool trayPresent) {
        // Said once the tray's presence is known, and again when it changes.
        if (trayPresent) {
            qCInfo(startupCategory) << "tray icon shown";
        } else {
            qCInfo(startupCategory) << "no system tray: the header window stands in for the icon";
        }
        head_->setDocked(trayPresent);
    }

    // The saves nobody asked for (window states, news number, headers
    // commands) leave a first run's missing or damaged files alone.
    void saveAutomatically() {
        if (c_.model.firstRun) return;
        saveSettings();
    }

    DesktopContext c_;
    WindowLanguage language_;
    PosixSystemInfo system_;
    // Without a system bus, or without the services on it, nothing is
    // dialled or paged and no message says so.
    QDBusConnection systemBus_ = QDBusConnection::systemBus();
    NetworkManagerDialUp dialUp_{systemBus_};
    ModemManagerPagerLine pager_{systemBus_, &dialUp_};
    SleepWatcher sleep_{systemBus_};
    ProtocolLog log_;
    QtSocket socket_;
    QtEventLoop loop_;
    WebMailboxes web_{c_.options};
    ExchangeOverImap exchange_;
    CheckCycle cycle_;
    AutoReplyRecordFile repliedRecord_{c_.store.directory(), c_.clock};
    MailQueueFile mailQueue_{c_.store.directory()};
    std::unique_ptr<TfrmHead> head_;
    std::unique_ptr<TrayPresence> tray_;
    bool endRequested_ = false;
    bool started_ = false;
    QPointer<CertificateDialog> certificateDialog_;
};

DesktopProgram::DesktopProgram(DesktopContext context)
    : impl_(std::make_unique<Impl>(std::move(context))) {}

DesktopProgram::~DesktopProgram() = default;

void DesktopProgram::start() {
    impl_->start();
}

void DesktopProgram::bringForward() {
    impl_->bringForward();
}

TfrmHead& DesktopProgram::window() {
    return impl_->window();
}

}  // namespace prv
