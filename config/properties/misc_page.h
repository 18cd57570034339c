#pragma once
// The page "Misc": the dialog's password, the mail-program update, delete
// options, the tray double click, web news, message lines, the server
// time-out and the language.
#include "core/settings/records.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace prv {

struct MiscPage {
    QWidget* page = nullptr;
    QLineEdit* edsPassword = nullptr;
    QCheckBox* chkFastPref = nullptr;
    QCheckBox* chkDelete = nullptr;
    QCheckBox* chkAutoConf = nullptr;
    QRadioButton* rbDoubleClickProgram = nullptr;
    QRadioButton* rbDoubleClickCheck = nullptr;
    QCheckBox* chkNews = nullptr;
    QLineEdit* ediLines = nullptr;
    QLineEdit* edsTimeOut = nullptr;
    QComboBox* comboLanguages = nullptr;
};

MiscPage buildMiscPage(QWidget* parent);
// Everything but the language, which has lists of its own.
void loadMiscPage(const MiscPage& p, const SettingsRecord& s);
void storeMiscPage(const MiscPage& p, SettingsRecord& s);

}  // namespace prv
