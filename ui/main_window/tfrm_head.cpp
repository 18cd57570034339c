#include "ui/main_window/tfrm_head.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "widgets/language/window_language.h"
#include "core/base/working_set.h"
#include "core/settings/desktop_options.h"
#include "core/text/text_match.h"
#include "widgets/common/display_text.h"
#include "widgets/common/screen_fit.h"
#include "ui/dialogs/tfrm_about.h"
#include "ui/dialogs/tfrm_send_mail.h"
#include "ui/dialogs/tfrm_web_msg.h"
#include "ui/headers/headers_view.h"
#include "ui/main_window/button_panel.h"
#include "ui/main_window/head_geometry.h"
#include "ui/main_window/head_prompts.h"
#include "ui/main_window/task_icon.h"
#include "ui/main_window/tray_presence.h"
#include "ui/notify/new_mail_notice.h"
#include "ui/notify/start_program.h"

namespace prv {
namespace {

const QSize kDesignedSize(480, 300);
constexpr int kTopMargin = 8;
constexpr int kPanelHeight = 33;
constexpr int kBottomMargin = 4;
constexpr int kMinimumHeight = 150;

QPushButton* makeButton(QWidget& panel, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromLatin1(caption), &panel);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Close only hides the window; maximise is offered where the size may change.
Qt::WindowFlags headWindowFlags(bool sizable) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (sizable) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

QRect screenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
}

}  // namespace

TfrmHead::TfrmHead(HeadContext context)
    : QWidget(nullptr, headWindowFlags(context.model.settings.bWinSizable != 0)),
      c_(std::move(context)),
      ticker_([this] { return idleTicks(); }, [this](int ticks) { tick(ticks); }) {
    setObjectName(QStringLiteral("frmHead"));
    setWindowTitle(QStringLiteral("Parvolant 32"));
    SettingsRecord& s = c_.model.settings;

    buildControls();
    menu_ = buildTrayMenu(*this);
    connectMenu();
    menu_.Sy1->setVisible(s.bUsePager != 0);
    menu_.Sy1->setChecked(s.bPagerPaused != 0);
    // Mail to the author needs somewhere to go.
    menu_.Sendmailtoauthor->setVisible(!c_.options.supportAddress.empty());

    taskIcon_ = new TaskIcon(this);
    connect(taskIcon_, &TaskIcon::click, this, &TfrmHead::TaskIconClick);
    connect(taskIcon_, &TaskIcon::doubleClick, this, &TfrmHead::TaskIconDblClick);
    connect(taskIcon_, &TaskIcon::rightClick, this, &TfrmHead::TaskIconRightClick);
    taskIcon_->setMenu(menu_.menu);
    // A tray that shows the menu itself (over D-Bus) may never report the
    // right click: opening the menu is the user's reaction.
    connect(menu_.menu, &QMenu::aboutToShow, this, [this] { acknowledge(); });
    // The window shows the tray's picture, so that it has one of its own and,
    // without a tray, still tells the state.
    connect(taskIcon_, &TaskIcon::iconChanged, this, [this] {
        const QIcon icon = taskIcon_->trayIcon().icon();
        setWindowIcon(icon);
        // The dialogs take the program's first picture.
        if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(icon);
    });

    notifier_ = std::make_unique<Notifier>(*this, c_.model, translator(), &c_.language, this);

    setMinimumSize(kMinimumClientWidth, kMinimumHeight);
    const QRect frame = initialHeadGeometry(s, kDesignedSize, screenArea());
    resize(frame.size());
    // Kept on the screen: a stored place from another screen would leave it unreachable.
    placeFrame(*this, frame.topLeft());
    sizable_ = s.bWinSizable != 0;
    if (!sizable_) setFixedSize(size());
    placeControls();

    if (s.bStartMin) s.bHeadersHidden = 1;

    c_.language.adopt(*this);
}

TfrmHead::~TfrmHead() {
    ticker_.stop();
    // The view calls back into this window; it goes while the window is whole.
    delete lstHeaders_;
    lstHeaders_ = nullptr;
}

void TfrmHead::buildControls() {
    lstHeaders_ = new HeadersView(*this, this);
    lstHeaders_->setObjectName(QStringLiteral("lstHeaders"));
    lstHeaders_->setUserDrawn(c_.model.settings.bUserDrawn != 0);

    Panel1_ = new ButtonPanel(this);
    Panel1_->setObjectName(QStringLiteral("Panel1"));
    cmdClose_ = makeButton(*Panel1_, "cmdClose", "&Close");
    cmdParvolant_ = makeButton(*Panel1_, "cmdParvolant", "Check &Mailboxes");
    cmdStart_ = makeButton(*Panel1_, "cmdStart", "&Start default E-mail program");
    // Enter and Esc both reach cmdClose through keyPressEvent.
    cmdClose_->setDefault(true);
    connect(cmdClose_, &QPushButton::clicked, this, &TfrmHead::cmdCloseClick);
    connect(cmdParvolant_, &QPushButton::clicked, this, &TfrmHead::cmdParvolantClick);
    connect(cmdStart_, &QPushButton::clicked, this, &TfrmHead::cmdStartClick);
}

void TfrmHead::connectMenu() {
    connect(menu_.Parvolantboxes, &QAction::triggered, this, [this] { requestCheck(); });
    connect(menu_.ShowHeaders, &QAction::triggered, this, [this] { showHeadersWin(); });
    connect(menu_.Startemailprog, &QAction::triggered, this, [this] { startEmailProgram(); });
    connect(menu_.Sendmailtoauthor, &QAction::triggered, this, [this] { sendMailClick(); });
    connect(menu_.AboutParvolant1, &QAction::triggered, this, [this] { aboutClick(); });
    connect(menu_.Help1, &QAction::triggered, this, [this] { c_.language.showHelp(1, this); });
    connect(menu_.Sy1, &QAction::triggered, this, [this] { pagerClick(); });
    connect(menu_.SuspendParvolant1, &QAction::triggered, this, [this] { suspendOrResume(); });
    connect(menu_.CloseParvolant, &QAction::triggered, this, [this] {
        if (c_.endProgram) c_.endProgram();
    });
    connect(menu_.Properties, &QAction::triggered, this, [this] { properties(); });
}

void TfrmHead::placeControls() {
    const int w = width();
    const int h = height();
    const int panelTop = h - kPanelHeight - kBottomMargin;
    int top = kTopMargin;
    if (menuBar_) {
        const int barHeight = menuBar_->sizeHint().height();
        menuBar_->setGeometry(0, 0, w, barHeight);
        top += barHeight;
    }
    lstHeaders_->setGeometry(kHeadersSideMargin, top, w - 2 * kHeadersSideMargin, std::max(0, panelTop - top));
    Panel1_->setGeometry(buttonPanelLeft(w), panelTop, kButtonPanelWidth, kPanelHeight);
}

// Window states ---------------------------------------------------------------

void TfrmHead::acknowledge() {
    // The cycle knows the waiting count and picks the picture.
    c_.cycle.acknowledge();
    if (desktopNotice_) desktopNotice_->withdraw();
}

void TfrmHead::storeGeometry() {
    SettingsRecord& s = c_.model.settings;
    s.iHeadTop = pos().y();
    s.iHeadLeft = pos().x();
    s.iHeadHeight = height();
    s.iHeadWidth = width();
}

void TfrmHead::hideHeadersWin() {
    c_.model.settings.bHeadersHidden = 1;
    // Without a tray a hidden window could not be reached again.
    if (docked_) {
        hide();
    } else {
        showMinimized();
    }
    storeGeometry();
    saveSettings();
    trimWorkingSet();
}

void TfrmHead::showRestored() {
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
}

void TfrmHead::showHeadersWin() {
    c_.model.settings.bHeadersHidden = 0;
    showRestored();
    activateWindow();
    storeGeometry();
    saveSettings();
}

void TfrmHead::FormActivate() {
    if (c_.model.firstRun) {
        // The first-run properties were left without saving.
        if (c_.endProgram) c_.endProgram();
        return;
    }
    if (c_.model.settings.bHeadersHidden && docked_) {
        hideHeadersWin();
        hideOnNextTick_ = true;
    }
}

void TfrmHead::tick(int ticks) {
    if (hideOnNextTick_) {
        hideOnNextTick_ = false;
        hide();
    }
    c_.cycle.tick(ticks);
}

void TfrmHead::startTicking() {
    ticker_.start();
}

int TfrmHead::idleTicks() {
    return hideOnNextTick_ ? 1 : c_.cycle.idleTicks();
}

bool TfrmHead::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) FormActivate();
    return QWidget::event(e);
}

void TfrmHead::changeEvent(QEvent* e) {
    if (e->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(e);
        if (isMinimized()) {
            // AppMin: a minimised program keeps only its tray icon, no
            // task-bar entry. The window is withdrawn once the state change
            // is through; a tray click restores it.
            c_.model.settings.bHeadersHidden = 1;
            QTimer::singleShot(0, this, [this] {
                if (isMinimized() && docked_) hide();
            });
        } else if (change->oldState() & Qt::WindowMinimized) {
            c_.model.settings.bHeadersHidden = 0;  // AppRes
        }
    }
    QWidget::changeEvent(e);
}

void TfrmHead::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int snapped = snappedClientWidth(width());
    if (snapped != width()) {
        resize(snapped, height());
        return;
    }
    placeControls();
}

void TfrmHead::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            cmdClose_->click();
            return;
        default:
            QWidget::keyPressEvent(e);
    }
}

void TfrmHead::closeEvent(QCloseEvent* e) {
    // Closing the window only hides it; the program runs on. Closes that
    // come from quitting are accepted without a save.
    if (e->spontaneous() && !docked_) {
        e->ignore();  // minimised instead, since nothing else could show it again
        acknowledge();
        hideHeadersWin();
        return;
    }
    e->accept();
    if (e->spontaneous()) {
        acknowledge();
        hideHeadersWin();
    }
}

// Commands --------------------------------------------------------------------

void TfrmHead::requestCheck() {
    // Suspended, or with the properties open (they edit the mailbox list),
    // the request waits for the schedule to allow it again.
    if (c_.cycle.suspended() || properties_) {
        c_.cycle.checkInSeconds(0);
    } else {
        c_.cycle.checkNow();
    }
}

void TfrmHead::startEmailProgram() {
    stopVideo();
    if (c_.model.settings.bCloseWindow) hideHeadersWin();
    startMailProgram(c_.model.settings.sEmailProg.view());
}

void TfrmHead::suspendOrResume() {
    Translator& tr = translator();
    CheckCycle& cycle = c_.cycle;
    if (cycle.suspended()) {
        cycle.setSuspended(false);
        setTrayHint(tr.translate("Your mailbox hasn't been checked yet") + "!");
        setTrayIcon("nomail.ico");
    } else {
        const std::string suspended = tr.translate("Parvolant is suspended!");
        cycle.setSuspended(true);
        cycle.endMailboxSession(-1, suspended, true);
        setTrayHint(suspended);
        setTrayIcon("disabled.ico");
    }
    menu_.SuspendParvolant1->setChecked(cycle.suspended());
}

void TfrmHead::pagerClick() {
    SettingsRecord& s = c_.model.settings;
    s.bPagerPaused = s.bPagerPaused ? 0 : 1;
    menu_.Sy1->setChecked(s.bPagerPaused != 0);
}

void TfrmHead::properties() {
    Translator& tr = translator();
    const auto refusedWhileChecking = [&] {
        if (!c_.cycle.running()) return false;
        showHeadMessage(this, displayText(tr.translate("Can't configure when checking for mail")));
        return true;
    };
    if (refusedWhileChecking()) return;
    if (!properties_) {
        const std::string stored = c_.model.settings.sPassword.str();
        if (!trimBlanks(stored).empty()) {
            const std::optional<QString> entry = askPropertiesPassword(this, tr);
            // Exact and case-sensitive, against the untrimmed value.
            if (!entry || *entry != displayText(stored)) return;
            // The tick runs on while the prompt is open: a check may have begun.
            if (refusedWhileChecking()) return;
        }
    }
    if (isMinimized()) showNormal();
    openPropertiesDialog();
}

bool TfrmHead::openPropertiesDialog() {
    if (!c_.propertiesFactory || !c_.propertiesHost) return false;
    if (!properties_) {
        properties_ = c_.propertiesFactory(*c_.propertiesHost, [this] { propertiesDialogClosed(); });
        if (!properties_) return false;
    }
    properties_->showDialog();
    return true;
}

void TfrmHead::propertiesDialogClosed() {
    if (!properties_) return;
    // The dialog is still inside its own handler: it goes on the next turn.
    closedProperties_.push_back(std::move(properties_));
    QTimer::singleShot(0, this, [this] { closedProperties_.clear(); });
    emit propertiesClosed();
}

void TfrmHead::sendMailClick() {
    if (c_.options.supportAddress.empty()) return;
    if (!sendMail_) sendMail_ = new TfrmSendMail(c_.cycle.replyQueue(), c_.options, c_.language, this);
    sendMail_->show();
    sendMail_->raise();
    sendMail_->activateWindow();
}

void TfrmHead::aboutClick() {
    if (!about_) {
        about_ = new TfrmAbout(c_.options, c_.language, [this] { return c_.model.firstRun; }, this);
    }
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void TfrmHead::setHeaderListUserDrawn(bool userDrawn) {
    lstHeaders_->setUserDrawn(userDrawn);
}

void TfrmHead::setSizable(bool sizable) {
    const bool was = sizable_;
    sizable_ = sizable;
    applyBorder();
    const SettingsRecord& s = c_.model.settings;
    if (sizable && !was && s.iHeadWidth > 0 && s.iHeadHeight > 0) resize(s.iHeadWidth, s.iHeadHeight);
}

void TfrmHead::hideEvent(QHideEvent* e) {
    if (!e->spontaneous()) shownFramePos_ = frameGeometry().topLeft();
    QWidget::hideEvent(e);
}

void TfrmHead::applyBorder() {
    const bool sizable = sizable_ || !docked_;
    const bool visible = isVisible();
    const Qt::WindowFlags flags = headWindowFlags(sizable);
    // New flags take the window off the screen; it comes back as it was,
    // its frame where the frame was (the new native window would otherwise
    // put the client there, the frame's height lower or higher each time).
    if (windowFlags() != flags) {
        if (visible) shownFramePos_ = frameGeometry().topLeft();
        const QPoint framePos = shownFramePos_.value_or(frameGeometry().topLeft());
        setWindowFlags(flags);
        placeFrame(*this, framePos);
    }
    if (sizable) {
        setMinimumSize(kMinimumClientWidth, kMinimumHeight);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(size());
    }
    if (visible && !isVisible()) show();
}

void TfrmHead::setDocked(bool docked) {
    if (docked == docked_) return;
    docked_ = docked;
    if (!docked) {
        menuBar_ = new QMenuBar(this);
        menuBar_->setObjectName(QStringLiteral("mnuTray"));
        menu_.menu->setTitle(QStringLiteral("Parvolant 32"));
        menuBar_->addMenu(menu_.menu);
        // The tip goes beside the menu, as the tray would show it.
        auto* tip = new QLabel(taskIcon_->tip(), menuBar_);
        tip->setObjectName(QStringLiteral("lblTrayTip"));
        tip->setTextFormat(Qt::PlainText);
        menuBar_->setCornerWidget(tip);
        menuBar_->show();
        applyBorder();
        placeControls();
        showRestored();
        tellOfMissingTray();
        return;
    }
    delete menuBar_;
    menuBar_ = nullptr;
    // Its reason is gone with the tray's return.
    if (auto* message = findChild<QMessageBox*>(QStringLiteral("msgNoTray"))) message->close();
    applyBorder();
    placeControls();
    // The icon is offered to the new tray afresh.
    if (taskIcon_->enabled()) {
        taskIcon_->setEnabled(false);
        taskIcon_->setEnabled(true);
    }
    if (c_.model.settings.bHeadersHidden) hide();
}

void TfrmHead::tellOfMissingTray() {
    if (toldOfMissingTray_) return;
    toldOfMissingTray_ = true;
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Parvolant 32"),
                                displayText(translator().translate(kNoTrayText)), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("msgNoTray"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Not modal: the checks go on while it is open.
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void TfrmHead::setPagerMenuVisible(bool visible) {
    menu_.Sy1->setVisible(visible);
}

// Tray icon -------------------------------------------------------------------

void TfrmHead::TaskIconClick() {
    acknowledge();
    showHeadersWin();
    if (properties_) properties_->showDialog();
}

void TfrmHead::TaskIconDblClick() {
    acknowledge();
    stopVideo();
    if (c_.model.settings.iDoubleClickAction == 1) {
        // Forced: runs outside the schedule and while suspended; the next
        // tick starts it.
        c_.cycle.checkNow();
        return;
    }
    if (c_.model.settings.bCloseWindow) hideHeadersWin();
    startMailProgram(c_.model.settings.sEmailProg.view());
}

void TfrmHead::TaskIconRightClick() {
    acknowledge();
    // An XEmbed tray has popped the menu up already.
    if (menu_.menu->isVisible()) return;
    if (isVisible()) {
        // The menu closes when the focus leaves it.
        raise();
        activateWindow();
    }
    menu_.menu->popup(QCursor::pos());
}

void TfrmHead::cmdCloseClick() {
    acknowledge();
    hideHeadersWin();
}

void TfrmHead::cmdParvolantClick() {
    acknowledge();
    requestCheck();
}

void TfrmHead::cmdStartClick() {
    acknowledge();
    startEmailProgram();
}

// MainWindowSink --------------------------------------------------------------

void TfrmHead::setCaption(const std::string& text) {
    setWindowTitle(displayText(text));
}

void TfrmHead::setTrayHint(const std::string& text) {
    taskIcon_->setTip(displayText(text));
    if (menuBar_) {
        if (auto* tip = qobject_cast<QLabel*>(menuBar_->cornerWidget())) tip->setText(taskIcon_->tip());
    }
}

void TfrmHead::setTrayIcon(const std::string& iconFile) {
    taskIcon_->setIconFile(c_.programDir + iconFile);
}

void TfrmHead::refreshHeaderList(int line) {
    lstHeaders_->refreshLine(line);
}

void TfrmHead::clearHeaderList() {
    lstHeaders_->clearLines();
}

void TfrmHead::setCheckCaption(const std::string& text) {
    cmdParvolant_->setText(displayText(text));
    menu_.Parvolantboxes->setText(displayText(translator().translate("Check mailboxes")));
}

void TfrmHead::showUpdateCaptions() {
    Translator& tr = translator();
    cmdParvolant_->setText(displayText(tr.translate("Update &Mailboxes")));
    menu_.Parvolantboxes->setText(displayText(tr.translate("Update Mailbo&xes")));
}

void TfrmHead::notify(const NotificationPlan& plan) {
    notifier_->carryOut(plan);
    // Told once the check is complete, with its status text.
    if (plan.markUnacknowledged) newMailToTell_ = true;
}

void TfrmHead::showNews(const std::string& text) {
    if (!news_) news_ = new TfrmWebMsg(c_.language, this);
    news_->setNewsText(text);
    news_->show();
    news_->raise();
}

void TfrmHead::checkCompleted(const std::string& statusText) {
    lstHeaders_->repaintLines();
    const std::vector<LineOwner> arrived = newMessages_.takeCheck(c_.cycle.currentStore(), c_.cycle.lines());
    if (newMailToTell_) showDesktopNotice(statusText, arrived);
    newMailToTell_ = false;
}

void TfrmHead::showDesktopNotice(const std::string& statusText, const std::vector<LineOwner>& arrived) {
    if (!c_.propertiesHost || !loadDesktopOptions(c_.propertiesHost->registry()).desktopNotification) return;
    if (!desktopNotice_) {
        desktopNotice_ = new DesktopNotification(QDBusConnection::sessionBus(), this);
        connect(desktopNotice_, &DesktopNotification::showHeadersRequested, this, [this] {
            acknowledge();
            showHeadersWin();
        });
        connect(desktopNotice_, &DesktopNotification::startMailProgramRequested, this, [this] {
            acknowledge();
            startEmailProgram();
        });
    }
    const NewMailNotice notice = newMailNotice(statusText, c_.cycle.lines(), arrived, translator());
    desktopNotice_->show(notice.summary, notice.body);
}

void TfrmHead::afterCheckFinished() {}

// HeadersHost -----------------------------------------------------------------

Translator& TfrmHead::translator() {
    return c_.language.translator();
}

void TfrmHead::endMailboxSession(int m, const std::string& reason) {
    c_.cycle.endMailboxSession(m, reason, false);
}

void TfrmHead::stopVideo() {
    notifier_->stopVideo();
}

void TfrmHead::startMailProgram(std::string_view command) {
    prv::startEmailProgram(command, this, [this] {
        showHeadMessage(this, displayText(translator().translate(kNoEmailProgramText)));
    });
}

void TfrmHead::startProgram(const std::string& command) {
    // A mailbox line without a program of its own or a default one.
    if (!parseProgramCommand(command)) {
        startMailProgram(command);
        return;
    }
    prv::startProgram(command);
}

void TfrmHead::saveSettings() {
    if (c_.saveSettings) c_.saveSettings();
}

void TfrmHead::updateMailClientAccount(const MailboxRecord& mailbox, const std::string& emailProgram) {
    if (c_.accounts) c_.accounts->updateAccount(mailbox, emailProgram);
}

}  // namespace prv
