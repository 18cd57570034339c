#include "config/properties/addresses_page.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "config/properties/page_controls.h"
#include "widgets/common/display_text.h"

namespace prv {

namespace {

void addTitled(QVBoxLayout* layout, QLabel* label, QLayout* row) {
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addSpacing(6);
}

QComboBox* newCombo(QWidget* owner, const char* name) {
    auto* combo = new QComboBox(owner);
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
}

constexpr const char* kOwnLogIn = "own";

void enableOwnLogIn(const AddressesPage& p) {
    const bool own = p.cmbSMTPLogin->currentData().toString() == QLatin1String(kOwnLogIn);
    p.edsSMTPUser->setEnabled(own);
    p.edsSMTPPass->setEnabled(own);
}

}  // namespace

AddressesPage buildAddressesPage(QWidget* parent) {
    AddressesPage p;
    p.page = new QWidget(parent);
    p.page->setObjectName(QStringLiteral("tabAddresses"));
    QWidget* w = p.page;

    p.edsEmail = newPathField(w, "edsEmail");
    p.edsSMTP = newPathField(w, "edsSMTP");
    p.cmbSMTPSecurity = newCombo(w, "cmbSMTPSecurity");
    for (const auto& [text, security] :
         {std::pair{"Automatic (TLS on port 465, else STARTTLS when offered)", ConnectionSecurity::Automatic},
          std::pair{"STARTTLS", ConnectionSecurity::StartTls}, std::pair{"TLS", ConnectionSecurity::Tls},
          std::pair{"None (password in the clear)", ConnectionSecurity::None}}) {
        p.cmbSMTPSecurity->addItem(QString::fromLatin1(text), static_cast<int>(security));
    }
    p.cmbSMTPLogin = newCombo(w, "cmbSMTPLogin");
    p.edsSMTPUser = newPathField(w, "edsSMTPUser");
    p.edsSMTPPass = newPathField(w, "edsSMTPPass");
    p.edsSMTPPass->setEchoMode(QLineEdit::Password);
    QObject::connect(p.cmbSMTPLogin, &QComboBox::currentIndexChanged, p.page, [p] { enableOwnLogIn(p); });
    p.edsEmailProg = newPathField(w, "edsEmailProg");
    p.cmdTestEmailM = newButton(w, "cmdTestEmailM", "&Test");
    p.cmdBrowseEmailM = newButton(w, "cmdBrowseEmailM", "&Browse...");
    p.edsWavefile = newPathField(w, "edsWavefile");
    p.cmdTestWaveM = newButton(w, "cmdTestWaveM", "&Test");
    p.cmdBrowseWaveM = newButton(w, "cmdBrowseWaveM", "&Browse...");
    p.edsAVIfile = newPathField(w, "edsAVIfile");
    p.cmdTestAVIM = newButton(w, "cmdTestAVIM", "&Test");
    p.cmdBrowseAVIM = newButton(w, "cmdBrowseAVIM", "&Browse...");

    auto* layout = new QVBoxLayout(w);
    auto single = [](QLineEdit* field) {
        auto* row = new QVBoxLayout;
        row->addWidget(field);
        return row;
    };
    addTitled(layout, newLabel(w, "lblEmail", "Your main e-mail address"), single(p.edsEmail));
    addTitled(layout, newLabel(w, "lblSMTP", "The address to your SMTP (outgoing mail) server"), single(p.edsSMTP));
    auto* submission = new QGridLayout;
    submission->addWidget(newLabel(w, "lblSMTPSecurity", "Security"), 0, 0);
    submission->addWidget(p.cmbSMTPSecurity, 0, 1);
    submission->addWidget(newLabel(w, "lblSMTPLogin", "Log-in"), 1, 0);
    submission->addWidget(p.cmbSMTPLogin, 1, 1);
    submission->addWidget(newLabel(w, "lblSMTPUser", "User name"), 2, 0);
    submission->addWidget(p.edsSMTPUser, 2, 1);
    submission->addWidget(newLabel(w, "lblSMTPPass", "Password"), 3, 0);
    submission->addWidget(p.edsSMTPPass, 3, 1);
    layout->addLayout(submission);
    layout->addSpacing(6);
    addTitled(layout, newLabel(w, "lblEmailProg", "Default E-mail program"),
              fileRow(p.edsEmailProg, p.cmdTestEmailM, p.cmdBrowseEmailM));
    addTitled(layout, newLabel(w, "lblWavefile", "Default Wave file to play"),
              fileRow(p.edsWavefile, p.cmdTestWaveM, p.cmdBrowseWaveM));
    addTitled(layout, newLabel(w, "lblAVIfile", "Default AVI file to play"),
              fileRow(p.edsAVIfile, p.cmdTestAVIM, p.cmdBrowseAVIM));
    layout->addStretch(1);
    return p;
}

void loadAddressesPage(const AddressesPage& p, const SettingsRecord& s) {
    showText(p.edsEmail, s.sEmailAddress);
    showText(p.edsSMTP, s.sSMTPServer);
    showText(p.edsEmailProg, s.sEmailProg);
    showText(p.edsWavefile, s.sWave);
    showText(p.edsAVIfile, s.sAVI);
}

void storeAddressesPage(const AddressesPage& p, SettingsRecord& s) {
    storeText(p.edsEmail, s.sEmailAddress);
    storeText(p.edsSMTP, s.sSMTPServer);
    storeText(p.edsEmailProg, s.sEmailProg);
    storeText(p.edsWavefile, s.sWave);
    storeText(p.edsAVIfile, s.sAVI);
}

void loadSubmissionControls(const AddressesPage& p, const SettingsModel& model) {
    const SubmissionSecurity& s = model.security.submission;
    p.cmbSMTPSecurity->setCurrentIndex(p.cmbSMTPSecurity->findData(static_cast<int>(s.security)));
    p.cmbSMTPLogin->clear();
    p.cmbSMTPLogin->addItem(QStringLiteral("None"), QString());
    p.cmbSMTPLogin->addItem(QStringLiteral("Its own (below)"), QString::fromLatin1(kOwnLogIn));
    for (const MailboxRecord& box : model.mailboxes) {
        if (box.sMailboxId.empty()) continue;
        p.cmbSMTPLogin->addItem(QStringLiteral("That of the mailbox ") + displayText(box.sName.str()),
                                QString::fromStdString(box.sMailboxId.str()));
    }
    int chosen = 0;
    if (s.login == SubmissionLogin::Own) chosen = 1;
    if (s.login == SubmissionLogin::Mailbox) {
        chosen = std::max(0, p.cmbSMTPLogin->findData(QString::fromStdString(s.loginMailbox)));
    }
    p.cmbSMTPLogin->setCurrentIndex(chosen);
    p.edsSMTPUser->setText(displayText(s.user));
    p.edsSMTPPass->setText(displayText(s.password));
    enableOwnLogIn(p);
}

void storeSubmissionControls(const AddressesPage& p, SubmissionSecurity& submission) {
    submission.security = static_cast<ConnectionSecurity>(p.cmbSMTPSecurity->currentData().toInt());
    const QString login = p.cmbSMTPLogin->currentData().toString();
    submission.login = login.isEmpty()                      ? SubmissionLogin::None
                       : login == QLatin1String(kOwnLogIn) ? SubmissionLogin::Own
                                                           : SubmissionLogin::Mailbox;
    submission.loginMailbox = submission.login == SubmissionLogin::Mailbox ? login.toStdString() : "";
    submission.user = storedText(p.edsSMTPUser->text());
    submission.password = storedText(p.edsSMTPPass->text());
}

bool isMainAddressAccepted(const std::string& address) {
    return address.find('.') != std::string::npos && address.find('@') != std::string::npos;
}

}  // namespace prv
