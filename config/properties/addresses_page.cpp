#include "config/properties/addresses_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/properties/page_controls.h"

namespace prv {

namespace {

void addTitled(QVBoxLayout* layout, QLabel* label, QLayout* row) {
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addSpacing(6);
}

}  // namespace

AddressesPage buildAddressesPage(QWidget* parent) {
    AddressesPage p;
    p.page = new QWidget(parent);
    p.page->setObjectName(QStringLiteral("tabAddresses"));
    QWidget* w = p.page;

    p.edsEmail = newPathField(w, "edsEmail");
    p.edsSMTP = newPathField(w, "edsSMTP");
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

bool isMainAddressAccepted(const std::string& address) {
    return address.find('.') != std::string::npos && address.find('@') != std::string::npos;
}

}  // namespace prv
