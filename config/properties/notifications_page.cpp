/*
 * Builds the page for sounds, actions and the notify mail, and copies its values between widgets
 * and a SettingsRecord. The builder places three group boxes under one page widget and returns
 * pointers to the controls. Loading and storing mirror each other field by field, with
 * chkPlayDefault inverted against bPlayAll on both sides. chkDesktopNotif is built here but
 * neither loaded nor stored with the rest. No greying happens here; the enable rules work on the
 * returned pointers.
 */
#include "config/properties/notifications_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "config/properties/caption_field.h"
#include "config/properties/page_controls.h"

namespace prv {

NotificationsPage buildNotificationsPage(QWidget* parent) {
    NotificationsPage p;
    p.page = new QWidget(parent);
    p.page->setObjectName(QStringLiteral("tabNotifications"));
    QWidget* w = p.page;

    QGroupBox* sounds = newGroup(w, "grpSounds", " Sounds ");
    p.chkBeep = newCheck(sounds, "chkBeep", "Beep when there is mail in the mailboxes");
    p.chkWave = newCheck(sounds, "chkWave", "Play wavefile when there is mail in the mailboxes");
    p.chkOnlyNew = newCheck(sounds, "chkOnlyNew", "Play sounds only if there is new mail in the mailboxes");
    p.chkLoopWav = newCheck(sounds, "chkLoopWav", "Repeat sound every             seconds until user has acknowledged");
    p.ediLoopWav = newNumber(sounds, "ediLoopWav", "30");
    // The run of blanks in the caption is the gap for this field. It is missing from soundsLayout
    // below because its place comes from this call.
    placeFieldInCaption(*p.chkLoopWav, *p.ediLoopWav);
    p.chkPlayDefault = newCheck(sounds, "chkPlayDefault", "Play default sound if there is mail in more than one mailbox");
    auto* soundsLayout = new QVBoxLayout(sounds);
    // The order of this list is the order of the boxes from top to bottom.
    for (QCheckBox* box : {p.chkBeep, p.chkWave, p.chkOnlyNew, p.chkLoopWav, p.chkPlayDefault}) {
        soundsLayout->addWidget(box);
    }

    QGroupBox* actions = newGroup(w, "grpActions", " When there is mail ");
    p.chkStartMail = newCheck(actions, "chkStartMail", "Start email program");
    p.chkShowHeaders = newCheck(actions, "chkShowHeaders", "View headers");
    p.chkMessageBox = newCheck(actions, "chkMessageBox", "Display a messagebox");
    p.chkAVI = newCheck(actions, "chkAVI", "Play an AVI movie");
    p.chkLoopAvi = newCheck(actions, "chkLoopAvi", "Loop AVI movie");
    p.chkAnimated = newCheck(actions, "chkAnimated", "Animated icons in tasktray");
    // A starting state only; loadNotificationsPage sets it from bAnimatedIcons.
    p.chkAnimated->setChecked(true);
    // Kept per user beside the settings file (DesktopOptions), off by default.
    p.chkDesktopNotif = newCheck(actions, "chkDesktopNotif", "Also show a desktop notification");
    auto* actionsLayout = new QGridLayout(actions);
    actionsLayout->addWidget(p.chkStartMail, 0, 0);
    actionsLayout->addWidget(p.chkShowHeaders, 1, 0);
    actionsLayout->addWidget(p.chkMessageBox, 2, 0);
    actionsLayout->addWidget(p.chkAVI, 0, 1);
    actionsLayout->addWidget(p.chkLoopAvi, 1, 1);
    actionsLayout->addWidget(p.chkAnimated, 2, 1);
    // Alone in its row, so it spans both columns.
    actionsLayout->addWidget(p.chkDesktopNotif, 3, 0, 1, 2);

    QGroupBox* notify = newGroup(w, "grpEmailNotif", " E-mail notification ");
    p.chkEmailNotif = newCheck(notify, "chkEmailNotif", "Use e-mail notification");
    p.chkEmailImpOnly = newCheck(notify, "chkEmailImpOnly", "Notify only when you have important e-mails");
    p.lblForwEmail = newLabel(notify, "lblForwEmail", "Your notify e-mail address");
    p.edsForwEmail = newEdit(notify, "edsForwEmail");
    // Counts QString characters, not stored bytes, and also cuts longer text set by the program.
    p.edsForwEmail->setMaxLength(127);
    p.lblForwSubj = newLabel(notify, "lblForwSubj", "Subject of notify e-mail");
    p.edsForwSubj = newEdit(notify, "edsForwSubj");
    p.edsForwSubj->setMaxLength(127);
    auto* notifyLayout = new QGridLayout(notify);
    notifyLayout->addWidget(p.chkEmailNotif, 0, 0, 1, 2);
    notifyLayout->addWidget(p.chkEmailImpOnly, 1, 0, 1, 2);
    notifyLayout->addWidget(p.lblForwEmail, 2, 0);
    notifyLayout->addWidget(p.edsForwEmail, 2, 1);
    notifyLayout->addWidget(p.lblForwSubj, 3, 0);
    notifyLayout->addWidget(p.edsForwSubj, 3, 1);
    // Only the column with the edit fields takes up extra width; the labels stay narrow.
    notifyLayout->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(w);
    layout->addWidget(sounds);
    layout->addWidget(actions);
    layout->addWidget(notify);
    layout->addStretch(1);
    return p;
}

// setChecked signals only a real change, so a rule connected to toggled does not run for a box
// that already has the loaded state.
void loadNotificationsPage(const NotificationsPage& p, const SettingsRecord& s) {
    showFlag(p.chkBeep, s.bBeep);
    showFlag(p.chkWave, s.bPlayWave);
    showFlag(p.chkOnlyNew, s.bPlayOnlyNew);
    showFlag(p.chkLoopWav, s.bLoopWav);
    showNumber(p.ediLoopWav, s.iLoopWav);
    // Checked: one default sound for several mailboxes, not every mailbox's own.
    showFlag(p.chkPlayDefault, s.bPlayAll ? 0 : 1);
    showFlag(p.chkStartMail, s.bStartEmailProg);
    showFlag(p.chkShowHeaders, s.bViewHeaders);
    showFlag(p.chkMessageBox, s.bDisplayMessage);
    showFlag(p.chkAVI, s.bPlayAvi);
    showFlag(p.chkLoopAvi, s.bLoopAvi);
    showFlag(p.chkAnimated, s.bAnimatedIcons);
    showFlag(p.chkEmailNotif, s.bEmailNotify);
    showFlag(p.chkEmailImpOnly, s.bEmailImpOnly);
    showText(p.edsForwEmail, s.sEmailNotify);
    showText(p.edsForwSubj, s.sEmailNotifySubject);
}

// Reads ticks from greyed boxes too. With beep and wave both off, a ticked chkLoopWav is still
// stored as 1 and is there again when a sound is switched on.
void storeNotificationsPage(const NotificationsPage& p, SettingsRecord& s) {
    s.bBeep = flagOf(p.chkBeep);
    s.bPlayWave = flagOf(p.chkWave);
    s.bPlayOnlyNew = flagOf(p.chkOnlyNew);
    s.bLoopWav = flagOf(p.chkLoopWav);
    // firstFieldNotANumber skips greyed fields, so this one may hold text that is not a number: an
    // empty text is stored as 0 and "45x" as 45.
    s.iLoopWav = numberOf(p.ediLoopWav);
    // The inverse of the load: ticked gives 0, unticked gives 1.
    s.bPlayAll = p.chkPlayDefault->isChecked() ? 0 : 1;
    s.bStartEmailProg = flagOf(p.chkStartMail);
    s.bViewHeaders = flagOf(p.chkShowHeaders);
    s.bDisplayMessage = flagOf(p.chkMessageBox);
    s.bPlayAvi = flagOf(p.chkAVI);
    s.bLoopAvi = flagOf(p.chkLoopAvi);
    s.bAnimatedIcons = flagOf(p.chkAnimated);
    s.bEmailNotify = flagOf(p.chkEmailNotif);
    s.bEmailImpOnly = flagOf(p.chkEmailImpOnly);
    storeText(p.edsForwEmail, s.sEmailNotify);
    storeText(p.edsForwSubj, s.sEmailNotifySubject);
}

}  // namespace prv
