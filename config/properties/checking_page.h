#pragma once
// The page "Checking": interval or scheduled checking, the hours, the wait
// before the first check, weekends, the status log and the weekly schedule.
#include "core/ports/translator.h"
#include "core/settings/records.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace prv {

class ScheduleLists;

struct CheckingPage {
    QWidget* page = nullptr;
    QRadioButton* CheckingInterval = nullptr;
    QRadioButton* CheckingScheduled = nullptr;
    QCheckBox* CheckingLoggFile = nullptr;
    QGroupBox* grpInterval = nullptr;  // edsMin, the hours and weekends
    QLineEdit* edsMin = nullptr;
    QLineEdit* ediStartTime = nullptr;
    QLineEdit* ediEndTime = nullptr;
    QLineEdit* ediMinutes = nullptr;
    QCheckBox* chkCheckWeekends = nullptr;
    ScheduleLists* schedule = nullptr;
};

CheckingPage buildCheckingPage(QWidget* parent, Translator& tr);
// Everything but the schedule, which loads with its working copies.
void loadCheckingPage(const CheckingPage& p, const SettingsRecord& s);
void storeCheckingPage(const CheckingPage& p, SettingsRecord& s);

}  // namespace prv
