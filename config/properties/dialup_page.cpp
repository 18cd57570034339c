#include "config/properties/dialup_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "config/properties/page_controls.h"

namespace prv {

DialUpPage buildDialUpPage(QWidget* parent) {
    DialUpPage p;
    p.page = new QWidget(parent);
    p.page->setObjectName(QStringLiteral("tabDialUp"));
    QWidget* w = p.page;

    p.chkPauseDialUp = newCheck(w, "chkPauseDialUp", "Suspend Parvolant if no DialUp connection is active");
    p.chkDialup = newCheck(w, "chkDialup", "Use dialup connection");
    p.lstEntries = newList(w, "lstEntries");
    p.lstEntries->setSelectionMode(QAbstractItemView::SingleSelection);

    p.details = new QWidget(w);
    p.details->setObjectName(QStringLiteral("pnlDialDetails"));
    QWidget* d = p.details;
    p.edsDialPassword = newEdit(d, "edsDialPassword");
    p.edsDialPassword->setEchoMode(QLineEdit::Password);
    p.edsDialPassword->setMaxLength(32);
    p.ediDialTime = newNumber(d, "ediDialTime", "120");
    p.ediDelay = newNumber(d, "ediDelay", "0");
    p.ediRedialTime = newNumber(d, "ediRedialTime", "120");

    auto* times = new QGridLayout;
    auto addTime = [&](int row, const char* label, QLineEdit* field, const char* unitName, const char* unit) {
        times->addWidget(newLabel(d, (std::string("lbl") + field->objectName().toStdString()).c_str(), label), row, 0);
        times->addWidget(field, row, 1);
        times->addWidget(newLabel(d, unitName, unit), row, 2);
    };
    addTime(0, "Time between dial ups:", p.ediDialTime, "lblDialTimeUnit", "minutes");
    addTime(1, "Delay before Parvolant starts checking:", p.ediDelay, "lblDelayUnit", "seconds");
    addTime(2, "Time between redial attempts:", p.ediRedialTime, "lblRedialTimeUnit", "minutes");
    times->setColumnStretch(3, 1);

    QGroupBox* hangUp = newGroup(d, "grpHangUp", "Hang up");
    p.rbAlways = newRadio(hangUp, "rbAlways", "Always disconnect");
    p.rbNever = newRadio(hangUp, "rbNever", "Never disconnect");
    p.rbNew = newRadio(hangUp, "rbNew", "Disconnect if there is no new mail");
    p.rbNew->setChecked(true);
    auto* hangUpLayout = new QVBoxLayout(hangUp);
    hangUpLayout->addWidget(p.rbAlways);
    hangUpLayout->addWidget(p.rbNever);
    hangUpLayout->addWidget(p.rbNew);

    auto* detailsLayout = new QVBoxLayout(d);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    detailsLayout->addWidget(newLabel(d, "lblDialPassword", "Password (only needed if Windows doesn't save it)"));
    detailsLayout->addWidget(p.edsDialPassword);
    detailsLayout->addLayout(times);
    detailsLayout->addWidget(hangUp);

    auto* layout = new QVBoxLayout(w);
    layout->addWidget(p.chkPauseDialUp);
    layout->addWidget(p.chkDialup);
    layout->addWidget(newLabel(w, "lblEntries", "Use this dialup entry"));
    layout->addWidget(p.lstEntries, 1);
    layout->addWidget(d);
    return p;
}

void loadDialUpPage(const DialUpPage& p, const SettingsRecord& s) {
    showFlag(p.chkPauseDialUp, s.bSuspendNoDial);
    showText(p.edsDialPassword, s.sDialUpPassword);
    showNumber(p.ediDialTime, s.iDialTime);
    showNumber(p.ediDelay, s.iWaitTime);
    showNumber(p.ediRedialTime, s.iReDialTime);
    (s.iDisconnect == 1 ? p.rbAlways : s.iDisconnect == 2 ? p.rbNever : p.rbNew)->setChecked(true);
}

void storeDialUpPage(const DialUpPage& p, SettingsRecord& s) {
    s.iDisconnect = p.rbAlways->isChecked() ? 1 : p.rbNever->isChecked() ? 2 : 0;
    s.bSuspendNoDial = flagOf(p.chkPauseDialUp);
    storeText(p.edsDialPassword, s.sDialUpPassword);
    s.iDialTime = std::clamp(numberOf(p.ediDialTime), 0, 1439);
    s.iWaitTime = numberOf(p.ediDelay);
    s.iReDialTime = numberOf(p.ediRedialTime);
}

}  // namespace prv
