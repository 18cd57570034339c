#pragma once
// The main window TfrmHead: the headers view, the three buttons, the tray
// icon with its menu, the 300 ms tick, and the window states (hidden,
// minimised, acknowledged, suspended). It shows what the check cycle tells
// it and answers the headers view and the notifications.
#include <optional>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/check/check_cycle.h"
#include "core/ports/main_window_sink.h"
#include "ui/headers/headers_host.h"
#include "ui/main_window/tray_menu.h"
#include "ui/notify/desktop_notification.h"
#include "ui/notify/new_messages.h"
#include "ui/notify/notifier.h"
#include "platform/qt/tick_pacer.h"
#include "widgets/ports/properties_port.h"

class QMenuBar;
class QPushButton;

namespace prv {

class ButtonPanel;
class HeadersView;
class TaskIcon;
class TfrmAbout;
class TfrmSendMail;
class TfrmWebMsg;
class WindowLanguage;

struct HeadContext {
    SettingsModel& model;
    CheckCycle& cycle;
    WindowLanguage& language;
    const ProgramOptions& options;
    std::string programDir;  // ends in "/": the tray pictures
    // Saves settings and lists; does nothing while firstRun is set.
    std::function<void()> saveSettings;
    std::function<void()> endProgram;  // the Close command
    PropertiesDialogFactory propertiesFactory;  // empty: Properties does nothing
    PropertiesHost* propertiesHost = nullptr;   // the program as the dialog sees it
    MailClientAccounts* accounts = nullptr;     // may be null
};

class TfrmHead : public QWidget,
                 public MainWindowSink,
                 public HeadersHost,
                 public NotificationHost {
    Q_OBJECT
public:
    explicit TfrmHead(HeadContext context);
    ~TfrmHead() override;

    // Operations of the window.
    void acknowledge() override;     // Acknowledge
    void hideHeadersWin() override;  // HideHeadersWin
    void showHeadersWin() override;  // ShowHeadersWin
    // "Check mailboxes" and the check button: while suspended the request
    // waits for the resume.
    void requestCheck();
    // Stops the video, hides the window when bCloseWindow, starts sEmailProg.
    void startEmailProgram();
    // The e-mail program or the desktop's; says which setting to fill when there is none.
    void startMailProgram(std::string_view command);
    void suspendOrResume();  // SuspendParvolant1
    void properties();       // Properties: check, password, then the dialog
    // Creates the properties dialog once and shows it; false without a factory.
    bool openPropertiesDialog();

    // The 300 ms tick: the deferred hide, then the check cycle. While
    // nothing can happen the tick sleeps; `ticks` says how many passed.
    void tick(int ticks = 1);
    void startTicking();
    // Ticks until the tick can have something to do (see TickPacer).
    int idleTicks();
    const TickPacer& tickPacer() const { return ticker_; }
    bool hideOnNextTick() const { return hideOnNextTick_; }

    // Effects of Apply in the properties dialog.
    void setHeaderListUserDrawn(bool userDrawn);
    void setSizable(bool sizable);
    void setPagerMenuVisible(bool visible);

    // Without a system tray the window stands in for the icon: shown,
    // sizable, with the tray menu in a menu bar; it minimises instead of
    // hiding. The first time in a run a message says why. Docked again, it
    // hides when it was hidden before.
    void setDocked(bool docked);
    bool docked() const { return docked_; }

    TaskIcon& taskIcon() { return *taskIcon_; }
    const TrayMenu& trayMenu() const { return menu_; }
    HeadersView& headersView() { return *lstHeaders_; }
    Notifier& notifier() { return *notifier_; }
    CheckCycle& cycle() { return c_.cycle; }
    PropertiesDialog* propertiesDialog() { return properties_.get(); }

    // MainWindowSink
    void setCaption(const std::string& text) override;
    void setTrayHint(const std::string& text) override;
    void setTrayIcon(const std::string& iconFile) override;
    void refreshHeaderList(int line) override;
    void clearHeaderList() override;
    void setCheckCaption(const std::string& text) override;
    void notify(const NotificationPlan& plan) override;
    void showNews(const std::string& text) override;
    void checkCompleted(const std::string& statusText) override;
    void afterCheckFinished() override;
    // The desktop program asks about the certificate; the status lines
    // here already tell the reason and the fingerprint.
    void certificateRefused(int, const CertificateReport&) override {}

    // HeadersHost
    SettingsModel& model() override { return c_.model; }
    const HeaderLines& lines() const override { return c_.cycle.lines(); }
    HeaderStore& headerStore() override { return c_.cycle.currentStore(); }
    Translator& translator() override;
    const ProgramOptions& options() const override { return c_.options; }
    bool checkRunning() const override { return c_.cycle.running(); }
    bool propertiesOpen() const override { return properties_ != nullptr; }
    void endMailboxSession(int m, const std::string& reason) override;
    void stopVideo() override;
    void startProgram(const std::string& command) override;
    void saveSettings() override;
    void showUpdateCaptions() override;
    void updateMailClientAccount(const MailboxRecord& mailbox,
                                 const std::string& emailProgram) override;

signals:
    // The properties dialog reported that it closed.
    void propertiesClosed();

protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void buildControls();
    void connectMenu();
    void placeControls();
    void storeGeometry();
    void applyBorder();
    void showRestored();  // out of the minimised state too, on top
    void tellOfMissingTray();

    void TaskIconClick();
    void TaskIconDblClick();
    void TaskIconRightClick();
    void FormActivate();
    void cmdCloseClick();
    void cmdParvolantClick();
    void cmdStartClick();
    void pagerClick();
    void sendMailClick();
    void aboutClick();
    void propertiesDialogClosed();

    HeadContext c_;
    HeadersView* lstHeaders_ = nullptr;
    ButtonPanel* Panel1_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QPushButton* cmdParvolant_ = nullptr;
    QPushButton* cmdStart_ = nullptr;
    TrayMenu menu_;
    TaskIcon* taskIcon_ = nullptr;
    std::unique_ptr<Notifier> notifier_;
    // The desktop's notification list, when the user wants it; made on
    // first use, so that nothing talks to the bus while the option is off.
    void showDesktopNotice(const std::string& statusText, const std::vector<LineOwner>& arrived);
    DesktopNotification* desktopNotice_ = nullptr;
    bool newMailToTell_ = false;
    NewMessages newMessages_{c_.model.mailboxes};  // every completed check, told or not
    TickPacer ticker_;
    bool hideOnNextTick_ = false;
    bool sizable_ = false;
    bool docked_ = true;
    // Where the frame last stood on the screen: a window made anew by new
    // flags while hidden knows no frame of its own.
    std::optional<QPoint> shownFramePos_;
    bool toldOfMissingTray_ = false;
    QMenuBar* menuBar_ = nullptr;  // only while undocked

    std::unique_ptr<PropertiesDialog> properties_;
    std::vector<std::unique_ptr<PropertiesDialog>> closedProperties_;  // freed on the next turn
    QPointer<TfrmSendMail> sendMail_;
    QPointer<TfrmAbout> about_;
    QPointer<TfrmWebMsg> news_;
};

}  // namespace prv
