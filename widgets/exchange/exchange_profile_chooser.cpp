#include "widgets/exchange/exchange_profile_chooser.h"

#include "platform/imap/imap_exchange_session.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "widgets/common/display_text.h"
#include "widgets/exchange/off_thread.h"

namespace prv {
namespace {

constexpr ImapSecurity kSecurities[] = {ImapSecurity::Tls, ImapSecurity::StartTls, ImapSecurity::None};

QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

ExchangeProfileEditor::ExchangeProfileEditor(const ImapProfile& profile, Translator& tr, QWidget* parent)
    : QDialog(parent) {
    const auto t = [&tr](const char* english) { return displayText(tr.translate(english)); };
    setObjectName(QStringLiteral("ExchangeProfileEditor"));
    setWindowTitle(t("IMAP profile"));
    auto* form = new QFormLayout(this);
    name_ = new QLineEdit(displayText(profile.name), this);
    name_->setObjectName(QStringLiteral("edsProfileName"));
    host_ = new QLineEdit(displayText(profile.host), this);
    host_->setObjectName(QStringLiteral("edsProfileHost"));
    port_ = new QSpinBox(this);
    port_->setObjectName(QStringLiteral("edsProfilePort"));
    port_->setRange(1, 65535);
    port_->setValue(profile.port);
    security_ = new QComboBox(this);
    security_->setObjectName(QStringLiteral("cbProfileSecurity"));
    for (ImapSecurity s : kSecurities) {
        security_->addItem(QString::fromLatin1(securityName(s).data(), static_cast<int>(securityName(s).size())));
        if (s == profile.security) security_->setCurrentIndex(security_->count() - 1);
    }
    // A change of security suggests that security's usual port.
    connect(security_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (port_->value() == 993 || port_->value() == 143) port_->setValue(defaultImapPort(kSecurities[i]));
    });
    login_ = new QLineEdit(displayText(profile.login), this);
    login_->setObjectName(QStringLiteral("edsProfileLogin"));
    form->addRow(t("Profile name"), name_);
    form->addRow(t("IMAP server"), host_);
    form->addRow(t("Port"), port_);
    form->addRow(t("Security"), security_);
    form->addRow(t("Login name"), login_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

ImapProfile ExchangeProfileEditor::profile() const {
    return {storedText(name_->text().trimmed()), storedText(host_->text().trimmed()), port_->value(),
            kSecurities[std::max(0, security_->currentIndex())], storedText(login_->text())};
}

ExchangeProfileChooser::ExchangeProfileChooser(std::string profilesPath, Translator& tr,
                                               QWidget* parent)
    : QDialog(parent), path_(std::move(profilesPath)), translator_(tr) {
    setObjectName(QStringLiteral("ExchangeProfileChooser"));
    setWindowTitle(this->tr("Choose a profile"));
    prompt_ = [this](const ImapProfile& start) -> std::optional<ImapProfile> {
        ExchangeProfileEditor editor(start, translator_, this);
        if (editor.exec() != QDialog::Accepted) return std::nullopt;
        return editor.profile();
    };
    tell_ = [this](const QString& text) { QMessageBox::information(this, QStringLiteral("Parvolant32"), text); };

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(this->tr("Profiles"), this));
    auto* row = new QHBoxLayout;
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstProfiles"));
    row->addWidget(list_);
    auto* side = new QVBoxLayout;
    auto* add = button("cmdProfileNew", this->tr("&New..."), this);
    edit_ = button("cmdProfileEdit", this->tr("&Edit..."), this);
    delete_ = button("cmdProfileDelete", this->tr("&Delete"), this);
    test_ = button("cmdProfileTest", this->tr("&Test"), this);
    for (QPushButton* b : {add, edit_, delete_, test_}) side->addWidget(b);
    side->addStretch();
    row->addLayout(side);
    outer->addLayout(row);
    auto* passRow = new QHBoxLayout;
    passRow->addWidget(new QLabel(this->tr("Password"), this));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("edsProfilePass"));
    password_->setEchoMode(QLineEdit::Password);
    passRow->addWidget(password_);
    outer->addLayout(passRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName(QStringLiteral("cmdOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    outer->addWidget(buttons);

    connect(add, &QPushButton::clicked, this, [this] { newProfile(); });
    connect(edit_, &QPushButton::clicked, this, [this] { editProfile(); });
    connect(delete_, &QPushButton::clicked, this, [this] { deleteProfile(); });
    connect(test_, &QPushButton::clicked, this, [this] { test(); });
    connect(list_, &QListWidget::currentRowChanged, this, [this] { enableButtons(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { editProfile(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    fill({});
}

QString ExchangeProfileChooser::tr(const char* english) const { return displayText(translator_.translate(english)); }

void ExchangeProfileChooser::fill(const std::string& select) {
    profiles_ = readImapProfiles(path_);
    list_->clear();
    for (const ImapProfile& p : profiles_) {
        auto* item = new QListWidgetItem(displayText(p.name + "  (" + p.login + "@" + p.host + ")"), list_);
        if (p.name == select) list_->setCurrentItem(item);
    }
    if (!list_->currentItem() && list_->count() > 0) list_->setCurrentRow(0);
    enableButtons();
}

const ImapProfile* ExchangeProfileChooser::current() const {
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(profiles_.size())) return nullptr;
    return &profiles_[static_cast<std::size_t>(row)];
}

void ExchangeProfileChooser::enableButtons() {
    const bool one = current() != nullptr;
    for (QPushButton* b : {edit_, delete_, test_, ok_}) b->setEnabled(one);
}

bool ExchangeProfileChooser::save(std::vector<ImapProfile> profiles, const std::string& select) {
    const ImapProfilesSaved saved = saveImapProfiles(path_, profiles);
    if (!saved.ok) {
        tell_(tr("Cannot save the profiles") + QStringLiteral(": ") + displayText(saved.error));
        return false;
    }
    fill(select);
    return true;
}

void ExchangeProfileChooser::newProfile() {
    ImapProfile start;
    start.port = defaultImapPort(start.security);
    // A refused profile opens again with what was typed.
    for (auto fields = prompt_(start); fields; fields = prompt_(*fields)) {
        std::vector<ImapProfile> profiles = profiles_;
        profiles.push_back(*fields);
        if (save(std::move(profiles), fields->name)) return;
    }
}

void ExchangeProfileChooser::editProfile() {
    const ImapProfile* p = current();
    if (!p) return;
    const std::size_t index = static_cast<std::size_t>(list_->currentRow());
    for (auto fields = prompt_(*p); fields; fields = prompt_(*fields)) {
        std::vector<ImapProfile> profiles = profiles_;
        profiles[index] = *fields;
        if (save(std::move(profiles), fields->name)) return;
    }
}

void ExchangeProfileChooser::deleteProfile() {
    if (!current()) return;
    std::vector<ImapProfile> profiles = profiles_;
    profiles.erase(profiles.begin() + list_->currentRow());
    save(std::move(profiles), {});
}

void ExchangeProfileChooser::test() {
    const ImapProfile* p = current();
    if (!p) return;
    const ImapProfile profile = *p;
    const std::string password = storedText(password_->text());
    // The log-in waits on the server: off this thread, so that the windows
    // go on painting.
    const ImapLogInTest outcome = waitOffThread([&] { return testImapLogIn(profile, password); });
    switch (outcome.outcome) {
        case ImapLogInTest::Done: tell_(tr("The profile and the password are correct") + u'!'); break;
        case ImapLogInTest::Refused: tell_(tr("Wrong profile name or password")); break;
        case ImapLogInTest::Failed:
            tell_(tr("Couldn't connect to server.") + QStringLiteral(" ") + displayText(outcome.error));
            break;
    }
}

std::optional<ImapChosenProfile> ExchangeProfileChooser::chosen() const {
    const ImapProfile* p = current();
    if (result() != QDialog::Accepted || !p) return std::nullopt;
    return ImapChosenProfile{p->name, storedText(password_->text())};
}

std::optional<ImapChosenProfile> chooseExchangeProfile(const std::string& profilesPath,
                                                       Translator& tr) {
    ExchangeProfileChooser chooser(profilesPath, tr, QApplication::activeWindow());
    chooser.exec();
    return chooser.chosen();
}

}  // namespace prv
