#include "config/properties/tfrm_settings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "widgets/language/window_language.h"
#include "config/mail_clients/mail_client_import.h"
#include "config/mail_clients/thunderbird_import.h"
#include "config/mailboxes/mailbox_editor.h"
#include "config/properties/default_settings_file.h"
#include "config/properties/enable_rules.h"
#include "config/properties/field_choice.h"
#include "config/properties/page_controls.h"
#include "config/properties/reply_text_parts.h"
#include "config/properties/uninstall_registration.h"
#include "config/schedule/schedule_lists.h"
#include "core/settings/desktop_options.h"
#include "platform/ini/ini_file.h"
#include "platform/progman/autostart_entry.h"
#include "widgets/common/display_text.h"
#include "widgets/common/screen_fit.h"

namespace prv {

namespace {

constexpr char kProgramCaption[] = "Parvolant 32";

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Fills an entry list and selects the stored name; false when it is not
// among the entries.
bool fillEntries(QListWidget* list, const std::vector<std::string>& entries, std::string_view stored) {
    list->clear();
    bool selected = false;
    for (const std::string& entry : entries) {
        list->addItem(displayText(entry));
        if (!selected && !stored.empty() && entry == stored) {
            list->setCurrentRow(list->count() - 1);
            selected = true;
        }
    }
    if (!selected) list->clearSelection();
    return selected;
}

std::string selectedEntry(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? std::string() : storedText(items.front()->text());
}

// The memo shows line feeds; the reply keeps CR LF.
QString bodyForDisplay(const std::string& body) {
    QString text = displayText(body);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

std::string bodyForStore(const QPlainTextEdit* memo) {
    QString text = memo->toPlainText();
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return storedText(text);
}

}  // namespace

TfrmSettings::TfrmSettings(PropertiesHost& host, std::function<void()> closed,
                           std::unique_ptr<PropertiesPrompts> prompts)
    : QDialog(nullptr),
      host_(host),
      closed_(std::move(closed)),
      prompts_(std::move(prompts)),
      connections_(std::make_unique<QObject>()) {
    if (!prompts_) prompts_ = windowPrompts(*this, host_.language());
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Properties"));
    setModal(false);
    buildWindow();
    connectEnableRules(pages_, *connections_);
    connectCommands();
    create();
}

TfrmSettings::~TfrmSettings() {
    // No handler may run while the controls go; hiding the window as it
    // goes must not store the folder list through the prompts, gone by then.
    connections_.reset();
    pages_.mailboxes->releaseFolderList();
}

void TfrmSettings::buildWindow() {
    pages_.tabs = new QTabWidget(this);
    pages_.tabs->setObjectName(QStringLiteral("PageControl1"));
    QTabWidget* tabs = pages_.tabs;
    // A row of tabs wider than the window scrolls, so that the window is as
    // wide as its widest page and fits a small screen.
    tabs->setUsesScrollButtons(true);
    tabs->setElideMode(Qt::ElideNone);

    pages_.mailboxes = new MailboxEditor(host_, tabs);
    pages_.notifications = buildNotificationsPage(tabs);
    pages_.checking = buildCheckingPage(tabs, host_.translator());
    pages_.addresses = buildAddressesPage(tabs);
    pages_.misc = buildMiscPage(tabs);
    pages_.display = buildDisplayPage(tabs);
    pages_.reject = buildRejectPage(tabs);
    pages_.important = buildImportantPage(tabs);
    pages_.dialUp = buildDialUpPage(tabs);
    pages_.pager = buildPagerPage(tabs);

    tabs->addTab(pages_.mailboxes, QStringLiteral("Mailboxes"));
    tabs->addTab(pages_.notifications.page, QStringLiteral("Notifications"));
    tabs->addTab(pages_.checking.page, QStringLiteral("Checking"));
    tabs->addTab(pages_.addresses.page, QStringLiteral("Addresses / Paths"));
    tabs->addTab(pages_.misc.page, QStringLiteral("Misc"));
    tabs->addTab(pages_.display.page, QStringLiteral("Display options"));
    tabs->addTab(pages_.reject.page, QStringLiteral("Reject Mail"));
    tabs->addTab(pages_.important.page, QStringLiteral("Important Mail"));
    tabs->addTab(pages_.dialUp.page, QStringLiteral("DialUp"));
    tabs->addTab(pages_.pager.page, QStringLiteral("Pager"));

    cmdOk_ = newButton(this, "cmdOk", "&Ok");
    cmdOk_->setDefault(true);
    cmdOk_->setAutoDefault(true);
    cmdCancel_ = newButton(this, "cmdCancel", "&Cancel");
    cmdHelp_ = newButton(this, "cmdHelp", "&Help");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk_);
    buttons->addWidget(cmdCancel_);
    buttons->addWidget(cmdHelp_);

    // On a screen smaller than the pages they scroll, and the buttons stay in reach.
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("scrPages"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(tabs);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroller, 1);
    layout->addLayout(buttons);
}

QSize TfrmSettings::naturalSize() const {
    // The widest and the tallest page under the tab row; the row itself scrolls.
    const QTabWidget* tabs = pages_.tabs;
    QSize page;
    for (int i = 0; i < tabs->count(); ++i) page = page.expandedTo(tabs->widget(i)->sizeHint());
    const int frame = 2 * tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4;
    const QSize pages(page.width() + frame, tabs->tabBar()->sizeHint().height() + page.height() + frame);
    const QMargins m = layout()->contentsMargins();
    return QSize(pages.width() + m.left() + m.right(),
                 pages.height() + layout()->spacing() + cmdOk_->sizeHint().height() + m.top() + m.bottom());
}

void TfrmSettings::connectCommands() {
    QObject* c = connections_.get();
    connect(cmdOk_, &QPushButton::clicked, c, [this] { cmdOkClick(); });
    connect(cmdCancel_, &QPushButton::clicked, c, [this] { cmdCancelClick(); });
    connect(cmdHelp_, &QPushButton::clicked, c, [this] { cmdHelpClick(); });
    connect(pages_.reject.lstRejField, &QListWidget::currentRowChanged, c,
            [this](int row) { rejectFieldClick(row); });
    connect(pages_.important.lstImpField, &QListWidget::currentRowChanged, c,
            [this](int row) { importantFieldClick(row); });
    connect(pages_.misc.comboLanguages, &QComboBox::currentIndexChanged, c,
            [this](int index) { languageChange(index); });

    const AddressesPage& a = pages_.addresses;
    const ImportantPage& i = pages_.important;
    auto program = [this](QLineEdit* field) { return [this, field] { host_.startProgram(bytesOf(field)); }; };
    auto sound = [this](QLineEdit* field) { return [this, field] { host_.playSoundOnce(bytesOf(field)); }; };
    auto movie = [this](QLineEdit* field) { return [this, field] { host_.playVideo(bytesOf(field)); }; };
    auto chooser = [this](QLineEdit* field, BrowseFilter filter) {
        return [this, field, filter] { browse(field, filter); };
    };
    connect(a.cmdTestEmailM, &QPushButton::clicked, c, program(a.edsEmailProg));
    connect(a.cmdBrowseEmailM, &QPushButton::clicked, c, chooser(a.edsEmailProg, BrowseFilter::Programs));
    connect(a.cmdTestWaveM, &QPushButton::clicked, c, sound(a.edsWavefile));
    connect(a.cmdBrowseWaveM, &QPushButton::clicked, c, chooser(a.edsWavefile, BrowseFilter::Sounds));
    connect(a.cmdTestAVIM, &QPushButton::clicked, c, movie(a.edsAVIfile));
    connect(a.cmdBrowseAVIM, &QPushButton::clicked, c, chooser(a.edsAVIfile, BrowseFilter::Movies));
    connect(i.edsImpWaveTest, &QPushButton::clicked, c, sound(i.edsImpWave));
    connect(i.edsImpWaveBrowse, &QPushButton::clicked, c, chooser(i.edsImpWave, BrowseFilter::Sounds));
    connect(i.edsImpAVITest, &QPushButton::clicked, c, movie(i.edsImpAVI));
    connect(i.edsImpAVIBrowse, &QPushButton::clicked, c, chooser(i.edsImpAVI, BrowseFilter::Movies));

    MailboxEditor* editor = pages_.mailboxes;
    editor->setMessageHandler([this](const QString& text) { prompts_->inform(storedText(text)); });
    editor->setQuestionHandler([this](const QString& caption, const QString& text) {
        return prompts_->askYesNo(storedText(caption), storedText(text));
    });
    editor->setFileChooser([this](QWidget*, BrowseFilter filter, const std::string& startFile) {
        return prompts_->chooseFile(filter, startFile);
    });
}

// Creation, in the order the rest of the program relies on.
void TfrmSettings::create() {
    filling_ = true;
    SettingsModel& model = host_.model();
    SettingsRecord& s = model.settings;
    Translator& tr = host_.translator();

    pages_.tabs->setCurrentIndex(0);
    host_.language().adopt(*this);

    pages_.checking.schedule->fillDays();

    pages_.mailboxes->fillKindList();
    fillFieldChoices(pages_.important.lstImpField, tr);
    fillFieldChoices(pages_.reject.lstRejField, tr);

    languages_ = listLanguages(host_.programDir());
    for (const std::string& name : languages_.displayNames) pages_.misc.comboLanguages->addItem(displayText(name));

    registerForRemoval(host_.registry(), host_.programDir(), host_.programPath());

    if (model.firstRun) runFirstRunSetup();

    fillEntryLists();

    host_.setPropertiesOpen(true);
    pages_.mailboxes->fillMailboxList();

    selectStoredLanguage();

    loadControls();

    resize(naturalSize());
    // The first run's place centres a dialog of the old, smaller size: this
    // one is centred at its own.
    if (model.firstRun) {
        centreOnParentOrScreen(*this);
    } else {
        placeFrame(*this, QPoint(s.iSettingsLeft, s.iSettingsTop));
    }

    pages_.checking.schedule->load(s);

    loadFilterLists();

    const ReplyTextParts reply = splitReplyText(model.rejectReplyText);
    showBytes(pages_.reject.txtSubject, reply.subject);
    pages_.reject.lstRejText->setPlainText(bodyForDisplay(reply.body));

    applyEnableRules(pages_);

    if (model.firstRun && !model.mailboxes.empty()) {
        pages_.mailboxes->selectMailbox(0);
        pages_.mailboxes->focusPassword();
    }
    filling_ = false;
}

void TfrmSettings::runFirstRunSetup() {
    SettingsModel& model = host_.model();
    Translator& tr = host_.translator();
    host_.showAboutModal();
    const IniFile defaults =
        IniFile::load(host_.programDir() + std::string(kDefaultSettingsFileName));
    if (!presetsNews(defaults)) {
        const bool yes = prompts_->askYesNo(
            kProgramCaption, tr.translate("Do you want Parvolant to automatically retreive news? This causes "
                                          "Parvolant to do a request to the web site."));
        model.settings.bNews = yes ? 1 : 0;
    }
    const MailClientSources sources{host_.registry(), defaultThunderbirdDir()};
    for (const std::string& message : importMailClientAccounts(model, sources, host_.clock())) {
        prompts_->inform(tr.translate(message));
    }
    host_.language().switchLanguage(model.settings.sLanguageDll.str());
    applyDefaultSettings(defaults, model.settings);
}

// A stored entry that the system no longer has switches its use off.
void TfrmSettings::fillEntryLists() {
    SettingsRecord& s = host_.model().settings;
    const std::vector<std::string> entries = host_.dialUp().listEntries();
    if (!fillEntries(pages_.dialUp.lstEntries, entries, s.sDialUpEntry.view())) s.bUseDialup = 0;
    pages_.dialUp.chkDialup->setEnabled(!pages_.dialUp.lstEntries->selectedItems().isEmpty());
    if (!fillEntries(pages_.pager.lstPager, entries, s.sPagerEntry.view())) s.bUsePager = 0;
    pages_.pager.chkPager->setEnabled(!pages_.pager.lstPager->selectedItems().isEmpty());
}

void TfrmSettings::selectStoredLanguage() {
    QComboBox* combo = pages_.misc.comboLanguages;
    combo->setCurrentIndex(0);
    const std::string_view stored = host_.model().settings.sLanguageDll.view();
    for (std::size_t i = 0; i < languages_.fileNames.size(); ++i) {
        if (equalsIgnoringCase(languages_.fileNames[i], stored)) {
            combo->setCurrentIndex(static_cast<int>(i));
            break;
        }
    }
}

void TfrmSettings::loadControls() {
    const SettingsRecord& s = host_.model().settings;
    loadNotificationsPage(pages_.notifications, s);
    pages_.notifications.chkDesktopNotif->setChecked(loadDesktopOptions(host_.registry()).desktopNotification);
    loadCheckingPage(pages_.checking, s);
    loadAddressesPage(pages_.addresses, s);
    loadSubmissionControls(pages_.addresses, host_.model());
    loadMiscPage(pages_.misc, s);
    loadDisplayPage(pages_.display, s);
    pages_.display.chkStartAtLogIn->setChecked(progman::startsAtLogIn());
    loadRejectPage(pages_.reject, s);
    loadImportantPage(pages_.important, s);
    loadDialUpPage(pages_.dialUp, s);
    showFlag(pages_.dialUp.chkDialup, s.bUseDialup);
    loadPagerPage(pages_.pager, s);
    showFlag(pages_.pager.chkPager, s.bUsePager);
    QCheckBox* userDrawn = pages_.display.chkUserDrawn;
    if (flagOf(userDrawn) != s.bUserDrawn) {
        showFlag(userDrawn, s.bUserDrawn);
        host_.setHeaderListUserDrawn(s.bUserDrawn != 0);
    }
}

void TfrmSettings::loadFilterLists() {
    const SettingsModel& model = host_.model();
    pages_.reject.lstRejField->setCurrentRow(0);
    showMemoLines(pages_.reject.lstRejected,
                  rejectLists_.load(model.rejectFromList, model.rejectToList, model.rejectSubjectList));
    pages_.important.lstImpField->setCurrentRow(0);
    showMemoLines(pages_.important.lstImportant,
                  importantLists_.load(model.importantFromList, model.importantToList, model.importantSubjectList));
}

void TfrmSettings::rejectFieldClick(int field) {
    if (filling_ || field < 0) return;
    QPlainTextEdit* editor = pages_.reject.lstRejected;
    showMemoLines(editor, rejectLists_.switchTo(field, memoLines(editor)));
}

void TfrmSettings::importantFieldClick(int field) {
    if (filling_ || field < 0) return;
    QPlainTextEdit* editor = pages_.important.lstImportant;
    showMemoLines(editor, importantLists_.switchTo(field, memoLines(editor)));
}

// Choosing a language shows it at once; Cancel goes back to the stored one.
void TfrmSettings::languageChange(int index) {
    if (filling_ || index < 0 || static_cast<std::size_t>(index) >= languages_.fileNames.size()) return;
    host_.language().switchLanguage(languages_.fileNames[static_cast<std::size_t>(index)]);
}

void TfrmSettings::browse(QLineEdit* field, BrowseFilter filter) {
    const FileChooser chooser = [this](QWidget*, BrowseFilter f, const std::string& startFile) {
        return prompts_->chooseFile(f, startFile);
    };
    showBytes(field, browseForFile(chooser, this, filter, bytesOf(field)));
}

bool TfrmSettings::apply() {
    SettingsModel& model = host_.model();
    SettingsRecord& s = model.settings;
    Translator& tr = host_.translator();

    // A refusal shows the field it is about: its page in front, the field
    // focused with its text selected.
    const auto refuse = [&](const char* message, QLineEdit* field) {
        prompts_->inform(tr.translate(message));
        for (int page = 0; page < pages_.tabs->count(); ++page) {
            if (pages_.tabs->widget(page)->isAncestorOf(field)) pages_.tabs->setCurrentIndex(page);
        }
        field->setFocus();
        field->selectAll();
        return false;
    };
    if (!isMainAddressAccepted(bytesOf(pages_.addresses.edsEmail)))
        return refuse("You must enter your main e-mail address!", pages_.addresses.edsEmail);
    // An empty or mistyped number would be stored as 0.
    if (QLineEdit* field = firstFieldNotANumber(this)) return refuse("You must enter a number!", field);
    const Flag wasSizable = s.bWinSizable;
    const Flag wasUserDrawn = s.bUserDrawn;

    storeDialUpPage(pages_.dialUp, s);
    storePagerPage(pages_.pager, s);
    s.bUsePager = flagOf(pages_.pager.chkPager);
    s.bUseDialup = flagOf(pages_.dialUp.chkDialup);
    s.sPagerEntry = selectedEntry(pages_.pager.lstPager);
    s.sDialUpEntry = selectedEntry(pages_.dialUp.lstEntries);

    storeNotificationsPage(pages_.notifications, s);
    storeDesktopOptions(host_.registry(), {.desktopNotification = pages_.notifications.chkDesktopNotif->isChecked()});
    storeCheckingPage(pages_.checking, s);
    storeMiscPage(pages_.misc, s);
    storeDisplayPage(pages_.display, s);
    storeRejectPage(pages_.reject, s);
    storeImportantPage(pages_.important, s);
    s.bUserDrawn = flagOf(pages_.display.chkUserDrawn);

    pages_.mailboxes->storeEnabledFlags();

    if (pages_.addresses.edsSMTP->text().isEmpty()) showBytes(pages_.addresses.edsSMTP, host_.options().defaultSmtpHost);
    storeAddressesPage(pages_.addresses, s);
    storeSubmissionControls(pages_.addresses, host_.model().security.submission);

    const int language = pages_.misc.comboLanguages->currentIndex();
    if (language >= 0 && static_cast<std::size_t>(language) < languages_.fileNames.size()) {
        s.sLanguageDll = languages_.fileNames[static_cast<std::size_t>(language)];
    }

    const Flag sizable = flagOf(pages_.display.chkSizable);
    if (sizable != wasSizable) {
        s.bWinSizable = sizable;
        host_.setMainWindowSizable(sizable != 0);
    }
    if (s.bUserDrawn != wasUserDrawn) host_.setHeaderListUserDrawn(s.bUserDrawn != 0);

    rejectLists_.store(memoLines(pages_.reject.lstRejected), model.rejectFromList, model.rejectToList,
                       model.rejectSubjectList);
    importantLists_.store(memoLines(pages_.important.lstImportant), model.importantFromList,
                          model.importantToList, model.importantSubjectList);

    pages_.checking.schedule->store(s);

    model.rejectReplyText =
        joinReplyText(bytesOf(pages_.reject.txtSubject), bodyForStore(pages_.reject.lstRejText));

    model.firstRun = false;
    host_.saveSettings();
    host_.setPagerMenuVisible(s.bUsePager != 0);
    const progman::AutostartChange autostart =
        progman::setStartAtLogIn(pages_.display.chkStartAtLogIn->isChecked(), host_.programPath());
    if (!autostart.ok) prompts_->inform(tr.translate("Start at log-in could not be changed: ") + autostart.error);
    return true;
}

int TfrmSettings::currentHelpContext() const { return pageHelpContext(pages_.tabs->currentIndex()); }

void TfrmSettings::showDialog() {
    show();
    raise();
    activateWindow();
}

void TfrmSettings::cmdOkClick() {
    if (!apply()) return;
    closing_ = true;
    close();
}

void TfrmSettings::cmdCancelClick() {
    const bool firstRun = host_.model().firstRun;
    hide();
    restoreStoredLanguage();
    closing_ = true;
    close();
    finishClose();
    if (firstRun) host_.endProgram();
}

void TfrmSettings::reject() { cmdCancelClick(); }

void TfrmSettings::cmdHelpClick() { prompts_->showHelp(currentHelpContext()); }

void TfrmSettings::restoreStoredLanguage() {
    host_.language().switchLanguage(host_.model().settings.sLanguageDll.str());
}

void TfrmSettings::closeEvent(QCloseEvent* e) {
    // Closed by its frame: a language chosen but not applied is undone as
    // by Cancel.
    if (!closing_) restoreStoredLanguage();
    closing_ = true;
    finishClose();
    e->accept();
}

void TfrmSettings::finishClose() {
    if (closed_reported_) return;
    closed_reported_ = true;
    pages_.mailboxes->releaseFolderList();
    host_.setPropertiesOpen(false);
    SettingsRecord& s = host_.model().settings;
    s.iSettingsLeft = x();
    s.iSettingsTop = y();
    // The program destroys the dialog when told; not while the dialog is
    // still inside its own close. A dialog destroyed before then is not
    // reported.
    if (!closed_) return;
    QTimer::singleShot(0, qApp, [alive = QPointer<QObject>(connections_.get()), closed = closed_] {
        if (alive) closed();
    });
}

}  // namespace prv
