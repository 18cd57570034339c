/*
 * Keeps the dialog's controls enabled or greyed to match the ticks and selections they depend on.
 * Small rule functions read the current state of their source widgets and set the targets, keeping
 * nothing between runs, so repeating one does no harm. applyEnableRules runs them for the starting
 * state, and connectEnableRules ties them to Qt signals for later changes. dialRule and
 * pauseClickRule can also clear each other's tick.
 */
#include "config/properties/enable_rules.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>

#include "config/schedule/schedule_lists.h"

namespace prv {

namespace {

bool hasSelection(const QListWidget* list) { return !list->selectedItems().isEmpty(); }

void movieRule(const SettingsPages& p) {
    p.notifications.chkLoopAvi->setEnabled(p.notifications.chkAVI->isChecked());
}

void soundRule(const SettingsPages& p) {
    const NotificationsPage& n = p.notifications;
    const bool sound = n.chkBeep->isChecked() || n.chkWave->isChecked();
    n.chkOnlyNew->setEnabled(sound);
    n.chkLoopWav->setEnabled(sound);
    n.ediLoopWav->setEnabled(sound);
    // The default-sound choice needs wave playing; with only the beep ticked it stays greyed.
    n.chkPlayDefault->setEnabled(n.chkWave->isChecked());
}

void importantRule(const SettingsPages& p) {
    const bool important = p.important.chkImpMail->isChecked();
    p.pager.chkOnlyImp->setEnabled(important);
    // This box needs both ticks, and notifyRule sets it by the same test, so whichever tick
    // changes last the result agrees. Change both together.
    p.notifications.chkEmailImpOnly->setEnabled(important && p.notifications.chkEmailNotif->isChecked());
}

void notifyRule(const SettingsPages& p) {
    const NotificationsPage& n = p.notifications;
    const bool notify = n.chkEmailNotif->isChecked();
    n.edsForwEmail->setEnabled(notify);
    n.edsForwSubj->setEnabled(notify);
    n.lblForwEmail->setEnabled(notify);
    n.lblForwSubj->setEnabled(notify);
    n.chkEmailImpOnly->setEnabled(notify && p.important.chkImpMail->isChecked());
}

// Dialling and suspending without a connection exclude each other.
void dialRule(const SettingsPages& p) {
    const DialUpPage& d = p.dialUp;
    const bool dial = d.chkDialup->isChecked();
    d.details->setEnabled(dial);
    // setChecked emits toggled but not clicked, so clearing this tick does not run pauseClickRule
    // in turn.
    if (dial) d.chkPauseDialUp->setChecked(false);
    d.chkPauseDialUp->setEnabled(!dial);
}

// Handles a user's click. Clearing a set chkDialup emits toggled and runs dialRule first, which
// greys the details and leaves chkPauseDialUp enabled; then the last line greys chkDialup itself.
void pauseClickRule(const SettingsPages& p) {
    const DialUpPage& d = p.dialUp;
    const bool pause = d.chkPauseDialUp->isChecked();
    if (pause) d.chkDialup->setChecked(false);
    d.chkDialup->setEnabled(!pause);
}

void entriesRule(const SettingsPages& p) { p.dialUp.chkDialup->setEnabled(hasSelection(p.dialUp.lstEntries)); }

void pagerRule(const SettingsPages& p) { p.pager.chkPager->setEnabled(hasSelection(p.pager.lstPager)); }

void headersRule(const SettingsPages& p) {
    p.display.grpShowFields->setEnabled(p.display.chkGetHeaders->isChecked());
}

void checkingRule(const SettingsPages& p) {
    const bool interval = p.checking.CheckingInterval->isChecked();
    p.checking.grpInterval->setEnabled(interval);
    p.checking.schedule->setEnabled(!interval);
}

template <class Rule>
void onToggle(QAbstractButton* source, const SettingsPages& p, QObject& context, Rule rule) {
    // The rule is copied but the pages are captured by reference, so a temporary SettingsPages
    // must not be passed.
    QObject::connect(source, &QAbstractButton::toggled, &context, [&p, rule] { rule(p); });
}

}  // namespace

void applyEnableRules(const SettingsPages& p) {
    movieRule(p);
    soundRule(p);
    importantRule(p);
    notifyRule(p);
    entriesRule(p);
    pagerRule(p);
    dialRule(p);
    headersRule(p);
    checkingRule(p);
}

void connectEnableRules(const SettingsPages& p, QObject& context) {
    onToggle(p.notifications.chkAVI, p, context, movieRule);
    onToggle(p.notifications.chkBeep, p, context, soundRule);
    onToggle(p.notifications.chkWave, p, context, soundRule);
    onToggle(p.important.chkImpMail, p, context, importantRule);
    onToggle(p.notifications.chkEmailNotif, p, context, notifyRule);
    onToggle(p.dialUp.chkDialup, p, context, dialRule);
    QObject::connect(p.dialUp.chkPauseDialUp, &QAbstractButton::clicked, &context,
                     [&p] { pauseClickRule(p); });
    QObject::connect(p.dialUp.lstEntries, &QListWidget::itemSelectionChanged, &context,
                     [&p] { entriesRule(p); });
    QObject::connect(p.tabs, &QTabWidget::currentChanged, &context, [&p] { entriesRule(p); });
    QObject::connect(p.pager.lstPager, &QListWidget::itemSelectionChanged, &context,
                     [&p] { pagerRule(p); });
    onToggle(p.display.chkGetHeaders, p, context, headersRule);
    onToggle(p.checking.CheckingInterval, p, context, checkingRule);
    // checkingRule reads only CheckingInterval, so running it for either button gives the same
    // outcome.
    onToggle(p.checking.CheckingScheduled, p, context, checkingRule);
}

}  // namespace prv
