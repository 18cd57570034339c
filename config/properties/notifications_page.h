#pragma once
// The page "Notifications": sounds, the e-mail program, the header window,
// the message box, the movie, the tray animation and the notify mail.
#include "core/settings/records.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace prv {

struct NotificationsPage {
    QWidget* page = nullptr;
    QCheckBox* chkBeep = nullptr;
    QCheckBox* chkWave = nullptr;
    QCheckBox* chkOnlyNew = nullptr;
    QCheckBox* chkLoopWav = nullptr;
    QLineEdit* ediLoopWav = nullptr;
    QCheckBox* chkPlayDefault = nullptr;
    QCheckBox* chkStartMail = nullptr;
    QCheckBox* chkShowHeaders = nullptr;
    QCheckBox* chkMessageBox = nullptr;
    QCheckBox* chkAVI = nullptr;
    QCheckBox* chkLoopAvi = nullptr;
    QCheckBox* chkAnimated = nullptr;
    QCheckBox* chkDesktopNotif = nullptr;
    QCheckBox* chkEmailNotif = nullptr;
    QCheckBox* chkEmailImpOnly = nullptr;
    QLabel* lblForwEmail = nullptr;
    QLineEdit* edsForwEmail = nullptr;
    QLabel* lblForwSubj = nullptr;
    QLineEdit* edsForwSubj = nullptr;
};

NotificationsPage buildNotificationsPage(QWidget* parent);
void loadNotificationsPage(const NotificationsPage& p, const SettingsRecord& s);
void storeNotificationsPage(const NotificationsPage& p, SettingsRecord& s);

}  // namespace prv
