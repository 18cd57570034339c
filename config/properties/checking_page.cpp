#include "config/properties/checking_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "config/properties/page_controls.h"
#include "config/schedule/schedule_lists.h"

namespace prv {

CheckingPage buildCheckingPage(QWidget* parent, Translator& tr) {
    CheckingPage p;
    p.page = new QWidget(parent);
    p.page->setObjectName(QStringLiteral("tabChecking"));
    QWidget* w = p.page;

    p.CheckingInterval = newRadio(w, "CheckingInterval", "Checking interval");
    p.CheckingInterval->setChecked(true);
    p.grpInterval = newGroup(w, "grpInterval", "");
    p.edsMin = newNumber(p.grpInterval, "edsMin", "5");
    p.ediStartTime = newNumber(p.grpInterval, "ediStartTime", "00");
    p.ediEndTime = newNumber(p.grpInterval, "ediEndTime", "24");
    p.chkCheckWeekends = newCheck(p.grpInterval, "chkCheckWeekends", "Check for mail on weekends");
    auto* intervalLayout = new QVBoxLayout(p.grpInterval);
    intervalLayout->addLayout(numberRow(newLabel(p.grpInterval, "lblMin", "Check for mail every "), p.edsMin,
                                        newLabel(p.grpInterval, "lblMinutes", "minutes")));
    auto* hours = numberRow(newLabel(p.grpInterval, "lblBetween", "Only check for mail between"), p.ediStartTime,
                            newLabel(p.grpInterval, "lblAnd", "and"));
    hours->insertWidget(3, p.ediEndTime);
    intervalLayout->addLayout(hours);
    intervalLayout->addWidget(p.chkCheckWeekends);

    p.CheckingScheduled = newRadio(w, "CheckingScheduled", "Scheduled checking");
    p.schedule = new ScheduleLists(tr, w);

    p.ediMinutes = newNumber(w, "ediMinutes", "0");
    p.CheckingLoggFile = newCheck(w, "CheckingLoggFile", "Add mailbox checking status to logfile");

    auto* layout = new QVBoxLayout(w);
    layout->addWidget(p.CheckingInterval);
    layout->addWidget(p.grpInterval);
    layout->addWidget(p.CheckingScheduled);
    layout->addWidget(p.schedule, 1);
    layout->addLayout(numberRow(newLabel(w, "lblWait", "Wait "), p.ediMinutes,
                                newLabel(w, "lblWaitMinutes", "minutes before first check")));
    layout->addWidget(p.CheckingLoggFile);
    return p;
}

void loadCheckingPage(const CheckingPage& p, const SettingsRecord& s) {
    showFlag(p.CheckingLoggFile, s.bCheckingLoggFile);
    showNumber(p.edsMin, s.iCheckTime);
    showNumber(p.ediStartTime, s.iStartTime);
    showNumber(p.ediEndTime, s.iEndTime);
    showNumber(p.ediMinutes, s.iWaitMinutes);
    showFlag(p.chkCheckWeekends, s.bWeekends);
    (s.bScheduled ? p.CheckingScheduled : p.CheckingInterval)->setChecked(true);
}

void storeCheckingPage(const CheckingPage& p, SettingsRecord& s) {
    s.iCheckTime = numberOf(p.edsMin);
    s.iStartTime = std::max(numberOf(p.ediStartTime), 0);
    s.iEndTime = std::min(numberOf(p.ediEndTime), 24);
    s.iWaitMinutes = std::max(numberOf(p.ediMinutes), 0);
    s.bWeekends = flagOf(p.chkCheckWeekends);
    s.bScheduled = p.CheckingScheduled->isChecked() ? 1 : 0;
    s.bCheckingLoggFile = flagOf(p.CheckingLoggFile);
}

}  // namespace prv
