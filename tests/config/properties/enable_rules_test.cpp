// Which controls can be used, following the controls they depend on, at
// creation and on every change.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>

#include "tests/config/properties/properties_host.h"

namespace prv::test {
namespace {

// One row of the table below. The test runs the stored step, opens the dialog, runs the change
// step and then compares the listed controls; an empty function means that its step is skipped.
struct Rule {
    const char* name;
    std::function<void(SettingsRecord&)> stored;  // before the dialog opens
    std::function<void(OpenDialog&)> change;      // after it opened; may be null
    // Object name of a control and the isEnabled() result expected at the end of the row. Controls
    // that are not listed are not checked.
    std::vector<std::pair<const char*, bool>> enabled;
};

// Looks the control up as QAbstractButton so that check boxes and radio buttons such as
// "CheckingInterval" both work. setChecked emits toggled but not clicked, so rows that depend on a
// user's click call click() instead.
void setChecked(OpenDialog& d, const char* name, bool checked) { d.find<QAbstractButton>(name)->setChecked(checked); }

// Rows share no state, since each one gets its own host and dialog. A row with neither step checks
// the state that the host's starting settings give.
const Rule kRules[] = {
    {"movie off", {}, {}, {{"chkLoopAvi", false}}},
    {"movie stored on", [](auto& s) { s.bPlayAvi = 1; }, {}, {{"chkLoopAvi", true}}},
    {"movie switched off", [](auto& s) { s.bPlayAvi = 1; }, [](OpenDialog& d) { setChecked(d, "chkAVI", false); },
     {{"chkLoopAvi", false}}},
    {"no sound", {}, {},
     {{"chkOnlyNew", false}, {"chkLoopWav", false}, {"ediLoopWav", false}, {"chkPlayDefault", false}}},
    {"beep only", {}, [](OpenDialog& d) { setChecked(d, "chkBeep", true); },
     {{"chkOnlyNew", true}, {"chkLoopWav", true}, {"ediLoopWav", true}, {"chkPlayDefault", false}}},
    {"wave only", [](auto& s) { s.bPlayWave = 1; }, {},
     {{"chkOnlyNew", true}, {"chkLoopWav", true}, {"ediLoopWav", true}, {"chkPlayDefault", true}}},
    {"important on", {}, [](OpenDialog& d) { setChecked(d, "chkImpMail", true); },
     {{"chkOnlyImp", true}, {"chkEmailImpOnly", false}}},
    {"notify without important", {}, [](OpenDialog& d) { setChecked(d, "chkEmailNotif", true); },
     {{"chkEmailImpOnly", false}, {"edsForwEmail", true}, {"edsForwSubj", true},
      {"lblForwEmail", true}, {"lblForwSubj", true}}},
    {"notify and important", [](auto& s) { s.bImportant = 1; }, [](OpenDialog& d) { setChecked(d, "chkEmailNotif", true); },
     {{"chkEmailImpOnly", true}}},
    {"notify off", [](auto& s) { s.bEmailNotify = 1; s.bImportant = 1; },
     [](OpenDialog& d) { setChecked(d, "chkEmailNotif", false); },
     {{"chkEmailImpOnly", false}, {"edsForwEmail", false}, {"edsForwSubj", false},
      {"lblForwEmail", false}, {"lblForwSubj", false}}},
    {"headers off", {}, {}, {{"grpShowFields", false}, {"chkShowSize", false}}},
    {"headers on", {}, [](OpenDialog& d) { setChecked(d, "chkGetHeaders", true); },
     {{"grpShowFields", true}, {"chkShowSize", true}}},
    {"interval checking", {}, {}, {{"grpInterval", true}, {"edsMin", true}, {"ScheduleLists", false}}},
    {"scheduled checking", [](auto& s) { s.bScheduled = 1; }, {},
     {{"grpInterval", false}, {"edsMin", false}, {"ScheduleLists", true}, {"lstDays", true}}},
    {"back to interval", [](auto& s) { s.bScheduled = 1; },
     [](OpenDialog& d) { setChecked(d, "CheckingInterval", true); }, {{"grpInterval", true}, {"ScheduleLists", false}}},
    {"no dial-up entry chosen", {}, {}, {{"chkDialup", false}, {"pnlDialDetails", false}, {"chkPager", false}}},
    {"dial-up entry chosen", {}, [](OpenDialog& d) { d.find<QListWidget>("lstEntries")->setCurrentRow(1); },
     {{"chkDialup", true}, {"chkPager", false}}},
    {"pager entry chosen", {}, [](OpenDialog& d) { d.find<QListWidget>("lstPager")->setCurrentRow(0); },
     {{"chkPager", true}, {"chkDialup", false}}},
    {"dialling", [](auto& s) { s.sDialUpEntry = "Office"; s.bUseDialup = 1; s.bSuspendNoDial = 1; }, {},
     {{"chkDialup", true}, {"pnlDialDetails", true}, {"ediDialTime", true}, {"rbNever", true},
      {"chkPauseDialUp", false}}},
    {"dialling switched off", [](auto& s) { s.sDialUpEntry = "Office"; s.bUseDialup = 1; },
     [](OpenDialog& d) { setChecked(d, "chkDialup", false); },
     {{"pnlDialDetails", false}, {"edsDialPassword", false}, {"chkPauseDialUp", true}}},
    {"suspend clicked", [](auto& s) { s.sDialUpEntry = "Office"; s.bUseDialup = 1; },
     [](OpenDialog& d) {
         // The suspend box can be used only while dialling is off, and click() does nothing on a
         // disabled button, so dialling has to be cleared first.
         setChecked(d, "chkDialup", false);
         // The click checks the suspend box, which in turn disables "chkDialup", although an entry
         // is still chosen.
         d.find<QCheckBox>("chkPauseDialUp")->click();
     },
     {{"chkDialup", false}, {"pnlDialDetails", false}}},
    {"suspend clicked off", [](auto& s) { s.sDialUpEntry = "Office"; },
     [](OpenDialog& d) {
         // The first click turns suspending on and the second turns it off again. With "Office"
         // still the chosen entry, "chkDialup" must then be usable again.
         d.find<QCheckBox>("chkPauseDialUp")->click();
         d.find<QCheckBox>("chkPauseDialUp")->click();
     },
     {{"chkDialup", true}}},
    {"page change with an entry", [](auto& s) { s.sDialUpEntry = "Office"; },
     [](OpenDialog& d) {
         // Suspending has just disabled "chkDialup"; the row expects the change of page to enable
         // it again because an entry is chosen.
         d.find<QCheckBox>("chkPauseDialUp")->click();
         // Pages count from 0, so index 9 is the tenth page.
         d.find<QTabWidget>("PageControl1")->setCurrentIndex(9);
     },
     {{"chkDialup", true}}},
};

TEST(PropertiesEnableRules, ControlsFollowTheirSources) {
    for (const Rule& rule : kRules) {
        // The host is declared before the dialog and so destroyed after it, which the dialog needs
        // because it works on the host's model throughout.
        RecordingHost host;
        // Has to run before OpenDialog, whose constructor builds the dialog from these settings.
        // An edit of the record made later would not test the state at creation.
        if (rule.stored) rule.stored(host.model().settings);
        OpenDialog d(host);
        if (rule.change) rule.change(d);
        for (const auto& [name, enabled] : rule.enabled) {
            QWidget* control = d.find<QWidget>(name);
            // A missing control ends the whole test here, so later rows do not run, while a wrong
            // state below is only recorded and the loop goes on.
            ASSERT_NE(control, nullptr) << rule.name;
            // isEnabled() is also false when a parent widget is disabled, so a row can be
            // satisfied through the container as well as through the control itself.
            EXPECT_EQ(control->isEnabled(), enabled) << rule.name << ": " << name;
        }
    }
}

TEST(PropertiesEnableRules, DiallingAndSuspendingExcludeEachOther) {
    RecordingHost host;
    host.model().settings.sDialUpEntry = "Office";
    // Starts from the suspended state with an entry chosen and dialling off, so the first change
    // below has something to undo.
    host.model().settings.bSuspendNoDial = 1;
    OpenDialog d(host);
    auto* dial = d.find<QCheckBox>("chkDialup");
    auto* pause = d.find<QCheckBox>("chkPauseDialUp");
    EXPECT_TRUE(pause->isChecked());
    // setChecked works on a disabled box too and emits no clicked signal, so the suspend box must
    // be cleared by the change of state alone.
    dial->setChecked(true);
    EXPECT_FALSE(pause->isChecked());
    EXPECT_FALSE(pause->isEnabled());
    // Switching dialling off makes suspending available again; the test does not say whether the
    // box is checked at this point.
    dial->setChecked(false);
    EXPECT_TRUE(pause->isEnabled());
    // Needs the box enabled, as checked just above, or the click would be ignored.
    pause->click();
    EXPECT_TRUE(pause->isChecked());
    EXPECT_FALSE(dial->isChecked());
    // The exclusion works both ways: while suspending is on, dialling is not only unchecked but
    // cannot be chosen.
    EXPECT_FALSE(dial->isEnabled());
}

}  // namespace
}  // namespace prv::test
