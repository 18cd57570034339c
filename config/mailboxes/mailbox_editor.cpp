#include "config/mailboxes/mailbox_editor.h"

#include <QComboBox>
#include <QListView>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/mailboxes/folder_list.h"
#include "core/exchange/exchange_session.h"
#include "core/exchange/folder_listing.h"
#include "core/settings/mailbox_id.h"
#include "widgets/common/display_text.h"
#include "widgets/exchange/off_thread.h"

namespace prv {

namespace {

constexpr const char* kCaption = "Parvolant32";

struct KindEntry {
    const char* text;
    const char* suffix;  // kept out of the translation
    bool translated;
    char code;
};

constexpr KindEntry kKinds[] = {
    {"E-mail", " (POP3)", true, kind::Pop3},
    {"Secure E-mail", " (APOP)", true, kind::Apop},
    {"Exchange (MAPI)", "", false, kind::Exchange},
    {"Hotmail", "", false, kind::Hotmail},
    {"Yahoo", "", false, kind::Yahoo},
    {"NetAddress (USA NET)", "", false, kind::NetAddress},
};

bool isWebKind(char code) {
    return code == kind::Hotmail || code == kind::Yahoo || code == kind::NetAddress;
}

QLineEdit* lineEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QPushButton* pushButton(const char* name, const char* text, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel* label(const char* name, const char* text, QWidget* parent) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

}  // namespace

class MailboxEditor::Impl : public QObject {
public:
    Impl(MailboxEditor& page, PropertiesHost& host) : page_(page), host_(host) {}

    MailboxEditor& page_;
    void build();
    void fillKindList();
    void fillMailboxList();
    void selectMailbox(int index);
    void showSelected();
    void storeEnabledFlags();
    void add();
    void copy();
    void remove();
    void relabel();
    void storeFolderSelection();
    void releaseFolderList();
    void exchangeButton(bool askProfile, bool confirm);
    bool eventFilter(QObject* watched, QEvent* event) override;

    PropertiesHost& host_;
    MessageHandler message_;
    QuestionHandler question_;
    FileChooser chooser_ = chooseFileWithDialog;
    NoExchangeSessions noSessions_;
    ExchangeSessions* sessions_ = &noSessions_;

private:
    MailboxRecord* selected();
    int selectedIndex() const;
    char kindCode() const;
    std::string translated(const char* english) { return host_.translator().translate(english); }
    QString qtr(const char* english) { return QString::fromStdString(translated(english)); }
    void tell(const QString& text);
    void setFieldTexts(const std::string& name, const std::string& user, const std::string& pass,
                       const std::string& server, const std::string& prog, const std::string& wave,
                       const std::string& avi);
    void appendMailbox(MailboxRecord record);
    void bindField(QLineEdit* edit, FixedText<256> MailboxRecord::*field);
    void bindBrowse(QPushButton* button, QLineEdit* edit, BrowseFilter filter);
    void storeName();
    void setSelectionButtons(bool enabled);
    void showSecurity(const MailboxRecord& record);
    void storeSecurity();

    bool quiet_ = false;  // the page itself is changing the controls

    QListWidget* users_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* delete_ = nullptr;
    QGroupBox* group_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* kind_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* pass_ = nullptr;
    QLineEdit* server_ = nullptr;
    QLabel* securityLabel_ = nullptr;
    QComboBox* security_ = nullptr;
    QLineEdit* prog_ = nullptr;
    QLineEdit* wave_ = nullptr;
    QLineEdit* avi_ = nullptr;
    QLabel* userLabel_ = nullptr;
    QLabel* serverLabel_ = nullptr;
    QLabel* foldersLabel_ = nullptr;
    QListWidget* folders_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QPushButton* profileTest_ = nullptr;
    QPushButton* profileBrowse_ = nullptr;
};

void MailboxEditor::Impl::build() {
    auto* outer = new QHBoxLayout(&page_);
    auto* left = new QVBoxLayout;
    left->addWidget(label("lblMailboxes", "Mailboxes to check", &page_));
    users_ = new QListWidget(&page_);
    users_->setObjectName(QStringLiteral("lstUser"));
    users_->setSelectionMode(QAbstractItemView::SingleSelection);
    left->addWidget(users_, 1);
    foldersLabel_ = label("lblMAPIFolders", "Exchange folders to check", &page_);
    left->addWidget(foldersLabel_);
    folders_ = new QListWidget(&page_);
    folders_->setObjectName(QStringLiteral("MAPIFolders"));
    left->addWidget(folders_, 1);
    refresh_ = pushButton("MAPIRefresh", "Refresh", &page_);
    left->addWidget(refresh_);
    auto* listButtons = new QHBoxLayout;
    add_ = pushButton("cmdAdd", "&Add", &page_);
    copy_ = pushButton("cmdCopy", "&Copy", &page_);
    delete_ = pushButton("cmdDel", "&Delete", &page_);
    listButtons->addWidget(add_);
    listButtons->addWidget(copy_);
    listButtons->addWidget(delete_);
    left->addLayout(listButtons);
    outer->addLayout(left, 1);

    group_ = new QGroupBox(QStringLiteral(" Selected Mailbox "), &page_);
    group_->setObjectName(QStringLiteral("grpSelectedMailbox"));
    auto* grid = new QGridLayout(group_);
    name_ = lineEdit("edsName", group_);
    name_->setToolTip(QStringLiteral("The name of the mailbox (totally up to you)."));
    kind_ = new QComboBox(group_);
    kind_->setObjectName(QStringLiteral("Mailboxtype"));
    user_ = lineEdit("edsUser", group_);
    pass_ = lineEdit("edsPass", group_);
    pass_->setEchoMode(QLineEdit::Password);
    server_ = lineEdit("edsServer", group_);
    security_ = new QComboBox(group_);
    security_->setObjectName(QStringLiteral("cmbSecurity"));
    // Automatic is offered only to a mailbox that has it from before.
    for (const auto& [text, security] :
         {std::pair{"STARTTLS", ConnectionSecurity::StartTls}, std::pair{"TLS", ConnectionSecurity::Tls},
          std::pair{"None (password in the clear)", ConnectionSecurity::None},
          std::pair{"Automatic (STARTTLS when offered)", ConnectionSecurity::Automatic}}) {
        security_->addItem(QString::fromLatin1(text), static_cast<int>(security));
    }
    securityLabel_ = label("lblSecurity", "Connection security", group_);
    prog_ = lineEdit("EdsUserEmailProg", group_);
    wave_ = lineEdit("edsUserWave", group_);
    avi_ = lineEdit("edsUserAvi", group_);
    userLabel_ = label("lblUser", "User name", group_);
    serverLabel_ = label("lblServer", "POP3 (incoming mail) Server", group_);
    profileTest_ = pushButton("Button2", "&Test", group_);
    profileBrowse_ = pushButton("Button1", "&Browse...", group_);
    auto* progTest = pushButton("cmdUserEmailProgTest", "&Test", group_);
    auto* progBrowse = pushButton("cmdEEmailBrowse", "&Browse...", group_);
    auto* waveTest = pushButton("cmdUserWaveTest", "&Test", group_);
    auto* waveBrowse = pushButton("cmdUWaveBrowsr", "&Browse...", group_);
    auto* aviTest = pushButton("cmdTestUserAvi", "&Test", group_);
    auto* aviBrowse = pushButton("cmdUAVIbrowsr", "&Browse...", group_);

    int row = 0;
    auto addRow = [&](QLabel* caption, QWidget* field, QWidget* first = nullptr, QWidget* second = nullptr) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(field, row, 1);
        if (first) grid->addWidget(first, row, 2);
        if (second) grid->addWidget(second, row, 3);
        ++row;
    };
    addRow(label("lblName", "Mailbox name", group_), name_);
    addRow(label("lblType", "Mailbox type", group_), kind_);
    addRow(userLabel_, user_, profileTest_, profileBrowse_);
    addRow(label("lblPass", "Password", group_), pass_);
    addRow(serverLabel_, server_);
    addRow(securityLabel_, security_);
    addRow(label("lblEmailProg", "E-mail program", group_), prog_, progTest, progBrowse);
    addRow(label("lblWave", "Wave file to play", group_), wave_, waveTest, waveBrowse);
    addRow(label("lblAvi", "AVI file to play", group_), avi_, aviTest, aviBrowse);
    grid->setRowStretch(row, 1);
    outer->addWidget(group_, 2);
    group_->setEnabled(false);
    setSelectionButtons(false);

    connect(users_, &QListWidget::itemSelectionChanged, this, [this] {
        if (!quiet_) showSelected();
    });
    connect(add_, &QPushButton::clicked, this, [this] { add(); });
    connect(copy_, &QPushButton::clicked, this, [this] { copy(); });
    connect(delete_, &QPushButton::clicked, this, [this] { remove(); });

    name_->installEventFilter(this);
    connect(name_, &QLineEdit::textEdited, this, [this] { storeName(); });
    bindField(user_, &MailboxRecord::sUser);
    bindField(pass_, &MailboxRecord::sPass);
    bindField(server_, &MailboxRecord::sServer);
    bindField(prog_, &MailboxRecord::sEmailProg);
    bindField(wave_, &MailboxRecord::sWave);
    bindField(avi_, &MailboxRecord::sAVI);
    connect(security_, &QComboBox::currentIndexChanged, this, [this] {
        if (!quiet_) storeSecurity();
    });
    connect(kind_, &QComboBox::currentIndexChanged, this, [this] {
        if (quiet_) return;
        if (MailboxRecord* record = selected()) record->cKind = kindCode();
        relabel();
    });

    connect(progTest, &QPushButton::clicked, this, [this] { host_.startProgram(storedText(prog_->text())); });
    connect(waveTest, &QPushButton::clicked, this, [this] { host_.playSoundOnce(storedText(wave_->text())); });
    connect(aviTest, &QPushButton::clicked, this, [this] { host_.playVideo(storedText(avi_->text())); });
    bindBrowse(progBrowse, prog_, BrowseFilter::Programs);
    bindBrowse(waveBrowse, wave_, BrowseFilter::Sounds);
    bindBrowse(aviBrowse, avi_, BrowseFilter::Movies);

    folders_->installEventFilter(this);
    connect(folders_, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { passTickToSubfolders(*folders_, *item); });
    connect(profileTest_, &QPushButton::clicked, this, [this] { exchangeButton(false, true); });
    connect(profileBrowse_, &QPushButton::clicked, this, [this] { exchangeButton(true, false); });
    connect(refresh_, &QPushButton::clicked, this, [this] { exchangeButton(false, false); });
    relabel();
}

void MailboxEditor::Impl::bindField(QLineEdit* edit, FixedText<256> MailboxRecord::*field) {
    connect(edit, &QLineEdit::textChanged, this, [this, edit, field] {
        if (quiet_) return;
        if (MailboxRecord* record = selected()) (record->*field).assign(storedText(edit->text()));
    });
}

void MailboxEditor::Impl::bindBrowse(QPushButton* button, QLineEdit* edit, BrowseFilter filter) {
    connect(button, &QPushButton::clicked, this, [this, edit, filter] {
        const std::string before = storedText(edit->text());
        const std::string after = browseForFile(chooser_, &page_, filter, before);
        if (after != before) edit->setText(displayText(after));
    });
}

bool MailboxEditor::Impl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == name_ && event->type() == QEvent::KeyRelease) storeName();
    if (watched == folders_ && event->type() == QEvent::FocusOut) storeFolderSelection();
    return false;
}

int MailboxEditor::Impl::selectedIndex() const {
    const auto items = users_->selectedItems();
    if (items.isEmpty()) return -1;
    const int row = users_->row(items.front());
    const auto count = static_cast<int>(host_.model().mailboxes.size());
    return row < count ? row : -1;
}

MailboxRecord* MailboxEditor::Impl::selected() {
    const int index = selectedIndex();
    return index < 0 ? nullptr : &host_.model().mailboxes[static_cast<std::size_t>(index)];
}

char MailboxEditor::Impl::kindCode() const {
    const QString code = kind_->currentData().toString();
    return code.isEmpty() ? kind::Pop3 : code.front().toLatin1();
}

void MailboxEditor::Impl::tell(const QString& text) {
    if (message_) {
        message_(text);
    } else {
        QMessageBox::information(&page_, QString::fromLatin1(kCaption), text);
    }
}

void MailboxEditor::Impl::setSelectionButtons(bool enabled) {
    delete_->setEnabled(enabled);
    copy_->setEnabled(enabled);
}

void MailboxEditor::Impl::storeName() {
    MailboxRecord* record = selected();
    if (!record) return;
    record->sName.assign(storedText(name_->text()));
    users_->item(selectedIndex())->setText(displayText(record->sName.view()));
}

void MailboxEditor::Impl::fillKindList() {
    const bool wasQuiet = std::exchange(quiet_, true);
    kind_->clear();
    for (const KindEntry& entry : kKinds) {
        const std::string text = (entry.translated ? translated(entry.text) : std::string(entry.text)) + entry.suffix;
        kind_->addItem(displayText(text), QString(QLatin1Char(entry.code)));
    }
    quiet_ = wasQuiet;
    relabel();
}

void MailboxEditor::Impl::fillMailboxList() {
    const bool wasQuiet = std::exchange(quiet_, true);
    users_->clear();
    for (const MailboxRecord& record : host_.model().mailboxes) {
        auto* item = new QListWidgetItem(displayText(record.sName.view()), users_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(record.bDisabled ? Qt::Unchecked : Qt::Checked);
    }
    users_->clearSelection();
    users_->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    quiet_ = wasQuiet;
    setSelectionButtons(false);
}

void MailboxEditor::Impl::selectMailbox(int index) {
    if (index < 0 || index >= users_->count()) {
        users_->clearSelection();
        return;
    }
    users_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void MailboxEditor::Impl::setFieldTexts(const std::string& name, const std::string& user, const std::string& pass,
                                        const std::string& server, const std::string& prog,
                                        const std::string& wave, const std::string& avi) {
    name_->setText(displayText(name));
    user_->setText(displayText(user));
    pass_->setText(displayText(pass));
    server_->setText(displayText(server));
    prog_->setText(displayText(prog));
    wave_->setText(displayText(wave));
    avi_->setText(displayText(avi));
}

void MailboxEditor::Impl::showSelected() {
    const MailboxRecord* record = selected();
    if (!record) {
        setSelectionButtons(false);
        return;
    }
    group_->setEnabled(true);
    const bool wasQuiet = std::exchange(quiet_, true);
    setFieldTexts(record->sName.str(), record->sUser.str(), record->sPass.str(), record->sServer.str(),
                  record->sEmailProg.str(), record->sWave.str(), record->sAVI.str());
    const int kindIndex = kind_->findData(QString(QLatin1Char(record->cKind)));
    if (kindIndex >= 0) kind_->setCurrentIndex(kindIndex);
    showFolderEntries(*folders_, readFolderSelection(host_.dataDir(), record->sMailboxId.view()));
    showSecurity(*record);
    quiet_ = wasQuiet;
    relabel();
    setSelectionButtons(true);
}

void MailboxEditor::Impl::showSecurity(const MailboxRecord& record) {
    const ConnectionSecurity security = host_.model().security.forMailbox(record.sMailboxId.view()).security;
    const int automatic = security_->findData(static_cast<int>(ConnectionSecurity::Automatic));
    qobject_cast<QListView*>(security_->view())->setRowHidden(automatic, security != ConnectionSecurity::Automatic);
    security_->setCurrentIndex(security_->findData(static_cast<int>(security)));
}

void MailboxEditor::Impl::storeSecurity() {
    const MailboxRecord* record = selected();
    if (!record) return;
    SecuritySettings& settings = host_.model().security;
    MailboxSecurity entry = settings.forMailbox(record->sMailboxId.view());
    entry.security = static_cast<ConnectionSecurity>(security_->currentData().toInt());
    settings.setForMailbox(record->sMailboxId.str(), entry);
}

void MailboxEditor::Impl::appendMailbox(MailboxRecord record) {
    host_.model().mailboxes.push_back(record);
    auto* item = new QListWidgetItem(displayText(record.sName.view()), users_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    users_->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
}

void MailboxEditor::Impl::add() {
    const bool wasQuiet = std::exchange(quiet_, true);
    group_->setEnabled(true);
    users_->clearSelection();
    kind_->setCurrentIndex(0);
    MailboxRecord record{};
    record.sMailboxId.assign(makeMailboxId(host_.clock()));
    record.cKind = kind::Pop3;
    record.bDisabled = 0;
    // A blank program, wave and movie stand for the defaults.
    record.sEmailProg.assign(" ");
    record.sWave.assign(" ");
    record.sAVI.assign(" ");
    appendMailbox(record);
    // A new mailbox is reached over TLS unless the user chooses otherwise.
    host_.model().security.setForMailbox(record.sMailboxId.str(), {ConnectionSecurity::StartTls, ""});
    setFieldTexts("", "", "", "", " ", " ", " ");
    showFolderEntries(*folders_, {});
    showSecurity(record);
    quiet_ = wasQuiet;
    relabel();
    name_->setFocus();
    setSelectionButtons(true);
}

void MailboxEditor::Impl::copy() {
    if (!selected()) return;
    const std::vector<FolderInfo> shownFolders = folderEntries(*folders_);
    const bool wasQuiet = std::exchange(quiet_, true);
    MailboxRecord record{};
    record.sName.assign(storedText(name_->text()));
    record.sUser.assign(storedText(user_->text()));
    record.sPass.assign(storedText(pass_->text()));
    record.sServer.assign(storedText(server_->text()));
    record.sEmailProg.assign(storedText(prog_->text()));
    record.sWave.assign(storedText(wave_->text()));
    record.sAVI.assign(storedText(avi_->text()));
    record.cKind = kindCode();
    record.bDisabled = 0;
    const std::string sourceId = selected()->sMailboxId.str();
    record.sMailboxId.assign(makeMailboxId(host_.clock()));
    group_->setEnabled(true);
    users_->clearSelection();
    SecuritySettings& security = host_.model().security;
    security.setForMailbox(record.sMailboxId.str(), {security.forMailbox(sourceId).security, ""});
    appendMailbox(record);
    quiet_ = wasQuiet;
    const FolderSaveResult saved = saveFolderSelection(host_.dataDir(), record.sMailboxId.view(), shownFolders);
    if (!saved.ok) tell(qtr("Cannot save the Exchange folders to check") + QStringLiteral(": ") + displayText(saved.error));
    relabel();
    name_->setFocus();
    setSelectionButtons(true);
}

void MailboxEditor::Impl::remove() {
    const int index = selectedIndex();
    if (index < 0) return;
    if (!host_.model().settings.bAutoConfirm) {
        const QString caption = QString::fromLatin1(kCaption);
        const QString text = qtr("Are you sure you want to delete?");
        const bool yes = question_ ? question_(caption, text)
                                   : QMessageBox::question(&page_, caption, text, QMessageBox::Yes | QMessageBox::No) ==
                                         QMessageBox::Yes;
        if (!yes) return;
    }
    const bool wasQuiet = std::exchange(quiet_, true);
    auto& mailboxes = host_.model().mailboxes;
    mailboxes.erase(mailboxes.begin() + index);
    delete users_->takeItem(index);
    users_->clearSelection();
    users_->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    setSelectionButtons(false);
    setFieldTexts("", "", "", "", "", "", "");
    group_->setEnabled(false);
    quiet_ = wasQuiet;
}

void MailboxEditor::Impl::relabel() {
    const char code = kindCode();
    const bool exchange = code == kind::Exchange;
    userLabel_->setText(qtr(exchange ? "Profile name" : "User name"));
    for (QWidget* w : std::initializer_list<QWidget*>{foldersLabel_, folders_, refresh_, profileTest_, profileBrowse_}) {
        w->setVisible(exchange);
    }
    serverLabel_->setVisible(!exchange);
    server_->setVisible(!exchange);
    const bool pop3 = isPop3Kind(code);
    securityLabel_->setVisible(pop3);
    security_->setVisible(pop3);
    if (!exchange) {
        serverLabel_->setText(qtr(isWebKind(code) ? "Proxy Server" : "POP3 (incoming mail) Server"));
    }
}

void MailboxEditor::Impl::storeFolderSelection() {
    const MailboxRecord* record = selected();
    if (!record) return;
    const FolderSaveResult saved =
        saveFolderSelection(host_.dataDir(), record->sMailboxId.view(), folderEntries(*folders_));
    if (!saved.ok) tell(qtr("Cannot save the Exchange folders to check") + QStringLiteral(": ") + displayText(saved.error));
}

void MailboxEditor::Impl::releaseFolderList() {
    // Closing the dialog leaves the list as a change of focus does; the
    // focus change that follows the close must not store the emptied list.
    if (folders_->hasFocus()) storeFolderSelection();
    folders_->removeEventFilter(this);
    folders_->clear();
}

void MailboxEditor::Impl::exchangeButton(bool askProfile, bool confirm) {
    std::unique_ptr<ExchangeSession> session = sessions_->create();
    if (!session) {
        tell(qtr("You don't have MAPI installed") + u'!');
        return;
    }
    // The session waits on the server: off this thread, so that the windows
    // go on painting. Choosing a profile is a window, so it stays here.
    struct Outcome {
        bool loggedOn = false;
        std::optional<std::string> user;
        std::optional<std::vector<FolderInfo>> listing;
        std::vector<std::string> errors;
    };
    const auto logOnAndList = [&session](std::optional<std::pair<std::string, std::string>> account) {
        Outcome o;
        o.loggedOn = account ? session->logOn(account->first, account->second) : true;
        o.user = o.loggedOn ? session->currentUserName() : std::nullopt;
        if (!o.user || o.user->empty()) return o;
        o.listing = listAllFolders(*session, [&o](const std::string& message) { o.errors.push_back(message); });
        return o;
    };
    Outcome outcome;
    if (askProfile) {
        if (session->logOnChoosingProfile()) outcome = waitOffThread([&] { return logOnAndList(std::nullopt); });
    } else {
        const std::pair<std::string, std::string> account{storedText(user_->text()), storedText(pass_->text())};
        outcome = waitOffThread([&] { return logOnAndList(account); });
    }
    for (const std::string& message : outcome.errors) tell(displayText(message));
    const auto logOff = [&session] { waitOffThread([&session] { session->logOff(); return 0; }); };
    if (!outcome.user) {
        if (outcome.loggedOn) logOff();
        tell(qtr("Wrong profile name or password"));
        return;
    }
    if (outcome.user->empty()) {
        logOff();
        return;
    }
    if (askProfile) {
        user_->setText(displayText(*outcome.user));
        pass_->clear();
    }
    if (!outcome.listing) {
        logOff();
        tell(qtr("Wrong profile name or password"));
        return;
    }
    const MailboxRecord* record = selected();
    const std::vector<FolderInfo> saved =
        record ? readFolderSelection(host_.dataDir(), record->sMailboxId.view()) : std::vector<FolderInfo>{};
    showFolderEntries(*folders_, mergeSavedTicks(*outcome.listing, saved));
    storeFolderSelection();
    logOff();
    if (confirm) tell(qtr("The profile and the password are correct") + u'!');
}

void MailboxEditor::Impl::storeEnabledFlags() {
    auto& mailboxes = host_.model().mailboxes;
    for (int row = 0; row < users_->count() && row < static_cast<int>(mailboxes.size()); ++row) {
        mailboxes[static_cast<std::size_t>(row)].bDisabled = users_->item(row)->checkState() == Qt::Checked ? 0 : 1;
    }
    if (const MailboxRecord* record = selected(); record && record->cKind == kind::Exchange) {
        storeFolderSelection();
    }
}

MailboxEditor::MailboxEditor(PropertiesHost& host, QWidget* parent)
    : QWidget(parent), impl_(std::make_unique<Impl>(*this, host)) {
    setObjectName(QStringLiteral("MailboxEditor"));
    impl_->build();
    if (ExchangeSessions* sessions = host.exchangeSessions()) impl_->sessions_ = sessions;
}

MailboxEditor::~MailboxEditor() = default;

void MailboxEditor::fillKindList() { impl_->fillKindList(); }
void MailboxEditor::fillMailboxList() { impl_->fillMailboxList(); }
void MailboxEditor::selectMailbox(int index) { impl_->selectMailbox(index); }
void MailboxEditor::focusPassword() { findChild<QLineEdit*>(QStringLiteral("edsPass"))->setFocus(); }
void MailboxEditor::storeEnabledFlags() { impl_->storeEnabledFlags(); }
void MailboxEditor::releaseFolderList() { impl_->releaseFolderList(); }
void MailboxEditor::setMessageHandler(MessageHandler handler) { impl_->message_ = std::move(handler); }
void MailboxEditor::setQuestionHandler(QuestionHandler handler) { impl_->question_ = std::move(handler); }
void MailboxEditor::setFileChooser(FileChooser chooser) { impl_->chooser_ = std::move(chooser); }
void MailboxEditor::setExchangeSessions(ExchangeSessions& sessions) { impl_->sessions_ = &sessions; }

}  // namespace prv
