#pragma once
// The page "Display options": what the header window retrieves and shows,
// and how the main window behaves.
#include "core/settings/records.h"

class QCheckBox;
class QGroupBox;
class QWidget;

namespace prv {

struct DisplayPage {
    QWidget* page = nullptr;
    QCheckBox* chkGetHeaders = nullptr;
    QGroupBox* grpShowFields = nullptr;  // " Display ... in View Headers window "
    QCheckBox* chkShowTo = nullptr;
    QCheckBox* chkShowFrom = nullptr;
    QCheckBox* chkShowDate = nullptr;
    QCheckBox* chkShowSubject = nullptr;
    QCheckBox* chkShowSize = nullptr;
    QCheckBox* chkUserDrawn = nullptr;
    QCheckBox* chkShowDel = nullptr;
    QCheckBox* chkStartMin = nullptr;
    QCheckBox* chkStartAtLogIn = nullptr;  // the autostart entry, not a setting
    QCheckBox* chkCloseWindow = nullptr;
    QCheckBox* chkSizable = nullptr;
    QCheckBox* chkResetIcon = nullptr;
    QCheckBox* chkShowInfo = nullptr;
    QCheckBox* chkUseTabs = nullptr;  // kept, never shown
};

DisplayPage buildDisplayPage(QWidget* parent);
// bUserDrawn and bWinSizable have effects on the main window of their own
// and are left to the dialog.
void loadDisplayPage(const DisplayPage& p, const SettingsRecord& s);
void storeDisplayPage(const DisplayPage& p, SettingsRecord& s);

}  // namespace prv
