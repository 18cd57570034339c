#pragma once
// The page "DialUp": suspending without a connection, dialling an entry of
// the system, its password, the three times and when to hang up.
#include "core/settings/records.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QWidget;

namespace prv {

struct DialUpPage {
    QWidget* page = nullptr;
    QCheckBox* chkPauseDialUp = nullptr;
    QCheckBox* chkDialup = nullptr;
    QListWidget* lstEntries = nullptr;
    QWidget* details = nullptr;  // password, the three times, the hang-up choice
    QLineEdit* edsDialPassword = nullptr;
    QLineEdit* ediDialTime = nullptr;
    QLineEdit* ediDelay = nullptr;
    QLineEdit* ediRedialTime = nullptr;
    QRadioButton* rbAlways = nullptr;
    QRadioButton* rbNever = nullptr;
    QRadioButton* rbNew = nullptr;
};

DialUpPage buildDialUpPage(QWidget* parent);
// Everything but the entry list and bUseDialup, which follow the entries.
void loadDialUpPage(const DialUpPage& p, const SettingsRecord& s);
void storeDialUpPage(const DialUpPage& p, SettingsRecord& s);

}  // namespace prv
