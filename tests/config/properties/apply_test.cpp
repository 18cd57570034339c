// Apply, OK, Cancel and Close of the properties dialog over real widgets.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "config/properties/properties_factory.h"
#include "core/settings/desktop_options.h"

#include "tests/config/properties/properties_host.h"
#include "tools/settings_text/settings_text.h"
#include "tests/platform/progman/xdg_test_home.h"

namespace prv::test {
namespace {

// Drives the dialog through its widgets, found by object name, and checks what reaches the host:
// the settings in its model, its count of saves and its list of events. A test fills the model
// first and then calls open(), because the dialog takes its fields from the model while it is
// being built. It then edits widgets and calls apply() or clicks a button. The report that the
// dialog has closed arrives later than the click, so tests that count it call deliverClosed() or
// send the posted events first. Tests that need several independent runs build their own host and
// dialog instead of using the shared pair.
class PropertiesApply : public ::testing::Test {
protected:
    // Ok refuses an address without a dot and an at sign, so the fixture supplies one that lets
    // tests about other settings get past that check.
    PropertiesApply() { host.model().settings.sEmailAddress = "ann@example.org"; }

    // May be called again within a test to see what a later dialog shows. The earlier dialog is
    // destroyed by the assignment, so widget pointers fetched from it must be fetched again.
    OpenDialog& open() {
        dialog = std::make_unique<OpenDialog>(host);
        return *dialog;
    }
    // This helper and the two below go through the dialog pointer, which is null until open() has
    // run.
    QLineEdit* edit(const char* name) { return dialog->find<QLineEdit>(name); }
    QCheckBox* check(const char* name) { return dialog->find<QCheckBox>(name); }
    void click(const char* name) { dialog->find<QPushButton>(name)->click(); }

    // Declared before the dialog, so that it is destroyed after it: the dialog is built on this
    // host and must not outlive it.
    RecordingHost host;
    std::unique_ptr<OpenDialog> dialog;
};

// Limits belong to the single field: ediDialTime is held to 0..1439, so 5000 gives 1439 and -3
// gives 0. ediEndTime has a top of 24 but lets -2 through, while ediStartTime stops at 0.
// Out-of-range numbers are corrected silently and apply() still succeeds. Blanks around a number,
// a plus sign and a leading zero are accepted, so " 45 " is 45 and "07" is 7.
TEST_F(PropertiesApply, NumbersAreReadWithTheirLimits) {
    struct Row {
        const char* field;
        const char* text;
        // Each row names its own member of the record through a function, since the field's object
        // name and the member's name do not match.
        std::function<int(const SettingsRecord&)> stored;
        int expected;
    } rows[] = {
        {"ediDialTime", "5000", [](auto& s) { return s.iDialTime; }, 1439},
        {"ediDialTime", "1440", [](auto& s) { return s.iDialTime; }, 1439},
        {"ediDialTime", "1439", [](auto& s) { return s.iDialTime; }, 1439},
        {"ediDialTime", "-3", [](auto& s) { return s.iDialTime; }, 0},
        {"ediEndTime", "30", [](auto& s) { return s.iEndTime; }, 24},
        {"ediEndTime", "-2", [](auto& s) { return s.iEndTime; }, -2},
        {"ediStartTime", "-5", [](auto& s) { return s.iStartTime; }, 0},
        {"ediStartTime", "07", [](auto& s) { return s.iStartTime; }, 7},
        {"ediMinutes", "-1", [](auto& s) { return s.iWaitMinutes; }, 0},
        {"edsMin", "-4", [](auto& s) { return s.iCheckTime; }, -4},
        {"edsTimeOut", " 45 ", [](auto& s) { return s.iTimeOut; }, 45},
        {"ediLoopWav", "+9", [](auto& s) { return s.iLoopWav; }, 9},
        {"ediDelay", "-8", [](auto& s) { return s.iWaitTime; }, -8},
        {"ediRedialTime", "3000", [](auto& s) { return s.iReDialTime; }, 3000},
    };
    // One dialog serves every row, so values from earlier rows stay in their fields and are
    // applied again with each later row.
    open();
    for (const Row& row : rows) {
        edit(row.field)->setText(QString::fromLatin1(row.text));
        // Fatal on refusal, because a refused apply would leave the old value in the model and the
        // comparison below would say nothing about this row.
        ASSERT_TRUE(dialog->dialog->apply());
        EXPECT_EQ(row.stored(host.model().settings), row.expected) << row.field << " \"" << row.text << '"';
    }
}

// An empty or mistyped number is refused, not stored as 0: the page with
// the field comes to the front and nothing is saved.
TEST_F(PropertiesApply, TextThatIsNoNumberIsRefused) {
    struct Row {
        const char* field;
        const char* text;
        int page;
    } rows[] = {
        {"edsMin", "abc", 1}, {"edsMin", "12x", 1}, {"edsMin", "", 1},
        {"edsTimeOut", "45 s", 7}, {"ediLines", " ", 7}, {"ediLoopWav", "-", 2},
    };
    host.model().settings.bLoopWav = 1;
    host.model().settings.bPlayWave = 1;
    for (const Row& row : rows) {
        // A new dialog for each row also brings a new list of prompts, which is why exactly one
        // message can be expected below. The host is shared by all rows.
        open();
        auto* tabs = dialog->find<QTabWidget>("PageControl1");
        // Starting from the first page makes the later check meaningful: the page holding the
        // field can be in front only because the refusal brought it there.
        tabs->setCurrentIndex(0);
        const QString before = edit(row.field)->text();
        edit(row.field)->setText(QString::fromLatin1(row.text));
        EXPECT_FALSE(dialog->dialog->apply()) << row.field << " \"" << row.text << '"';
        EXPECT_EQ(dialog->prompts.messages, std::vector<std::string>{"You must enter a number!"});
        EXPECT_EQ(host.saves, 0) << row.field;
        EXPECT_EQ(tabs->currentWidget()->isAncestorOf(edit(row.field)), true) << row.field;
        // Restoring the text the dialog had opened with shows that this field alone caused the
        // refusal, and that the same dialog can be applied after one.
        edit(row.field)->setText(before);
        EXPECT_TRUE(dialog->dialog->apply()) << row.field;
        // The host outlives the row's dialog, so a save counted by the successful apply would
        // otherwise show up in the next row's check for none.
        host.saves = 0;
    }
}

// A stored 0 is shown as "0" and not as an empty field, which matters because an empty number
// field is refused on apply.
TEST_F(PropertiesApply, NumbersAreShownInDecimalAndDefaultsAreReplaced) {
    SettingsRecord& s = host.model().settings;
    s.iDialTime = 60;
    s.iLoopWav = 0;
    s.iStartTime = 8;
    open();
    EXPECT_EQ(edit("ediDialTime")->text(), "60");
    EXPECT_EQ(edit("ediLoopWav")->text(), "0");
    EXPECT_EQ(edit("ediStartTime")->text(), "8");
    EXPECT_EQ(edit("edsMin")->text(), "5");
}

// The rule asks only that both characters occur, in any order and with nothing around them, so
// ".@" passes. "ann@example" fails for want of a dot and "ann.example.org" for want of an at sign.
TEST_F(PropertiesApply, MainAddressNeedsADotAndAnAtSign) {
    struct Row {
        const char* address;
        bool accepted;
    } rows[] = {
        {"ann@example", false}, {"ann.example.org", false}, {"", false},
        {"ann@example.org", true}, {".@", true},
    };
    for (const Row& row : rows) {
        // The fixture's host is not used here, because an accepted row saves and sets bBeep, which
        // would spoil the zeros a refused row expects.
        RecordingHost fresh;
        OpenDialog d(fresh);
        d.find<QLineEdit>("edsEmail")->setText(QString::fromLatin1(row.address));
        // Serves as a probe: if the address is refused, bBeep must still be 0, which shows that
        // the check comes before other fields are stored.
        d.find<QCheckBox>("chkBeep")->setChecked(true);
        // Ok pressed on another page than the address's.
        auto* tabs = d.find<QTabWidget>("PageControl1");
        tabs->setCurrentIndex(tabs->count() - 1);
        d.find<QPushButton>("cmdOk")->click();
        // Delivered for refused rows as well, so that a count of 0 means no close was reported and
        // not merely that a report is still waiting.
        d.deliverClosed();
        if (row.accepted) {
            EXPECT_TRUE(d.prompts.messages.empty()) << row.address;
            EXPECT_EQ(fresh.saves, 1) << row.address;
            EXPECT_EQ(fresh.model().settings.bBeep, 1) << row.address;
            EXPECT_EQ(d.closedCalls, 1) << row.address;
        } else {
            EXPECT_EQ(d.prompts.messages, std::vector<std::string>{"You must enter your main e-mail address!"})
                << row.address;
            EXPECT_TRUE(tabs->currentWidget()->isAncestorOf(d.find<QLineEdit>("edsEmail"))) << "its page in front";
            EXPECT_EQ(d.dialog->focusWidget(), d.find<QLineEdit>("edsEmail")) << "the field focused";
            EXPECT_EQ(fresh.saves, 0) << row.address;
            EXPECT_EQ(fresh.model().settings.bBeep, 0) << row.address;
            EXPECT_EQ(d.closedCalls, 0) << row.address;
        }
    }
}

// scripts/run.sh's demo settings, as the demo imports them: Ok saves them.
TEST(DemoSettings, AreAcceptedByOk) {
    // The text comes from the demo script's own function, so a change there that the importer or
    // Ok would reject fails this test. It needs an interpreter at this path and the scripts
    // directory below PRV_SOURCE_DIR.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys; sys.path.insert(0, '" PRV_SOURCE_DIR "/scripts/demo')\n"
                                                      "import setup_demo\n"
                                                      "print(setup_demo.settings_text(1100, 'demo-pass'))")});
    // Also false if the interpreter could not be started or takes longer than 30 seconds, so the
    // exit code is read only from a finished process.
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    RecordingHost host;
    // The import fills the host's model before the dialog is built from it. This test does not use
    // the fixture, so the address preset there is not available to help Ok along.
    const SettingsTextResult imported = importSettingsText(python.readAllStandardOutput().toStdString(), host.model(),
                                                           host.clock());
    ASSERT_TRUE(imported.ok) << imported.error;
    OpenDialog d(host);
    d.find<QPushButton>("cmdOk")->click();
    d.deliverClosed();
    // The message after the check is evaluated only when it fails, that is when the list has a
    // first element, so front() is not called on an empty list.
    EXPECT_TRUE(d.prompts.messages.empty()) << d.prompts.messages.front();
    EXPECT_EQ(host.saves, 1);
}

// The check box states the opposite of the stored flag, so it must be inverted on loading and
// again on storing. The first apply changes nothing in the dialog and would catch an inversion
// made on one side only: bPlayAll has to stay 1.
TEST_F(PropertiesApply, PlayDefaultIsTheInverseOfPlayAll) {
    host.model().settings.bPlayAll = 1;
    open();
    EXPECT_FALSE(check("chkPlayDefault")->isChecked());
    ASSERT_TRUE(dialog->dialog->apply());
    EXPECT_EQ(host.model().settings.bPlayAll, 1);
    check("chkPlayDefault")->setChecked(true);
    ASSERT_TRUE(dialog->dialog->apply());
    EXPECT_EQ(host.model().settings.bPlayAll, 0);
}

// The default is put in when the settings are stored, so the model holds a real host name
// afterwards and the next dialog shows that name instead of an empty field. A name the user types
// is stored as it stands.
TEST_F(PropertiesApply, EmptySmtpServerBecomesTheDefaultHostAndShowsNextTime) {
    open();
    edit("edsSMTP")->clear();
    click("cmdOk");
    dialog->deliverClosed();
    EXPECT_EQ(host.model().settings.sSMTPServer.view(), "smtp.default.example");
    open();
    EXPECT_EQ(edit("edsSMTP")->text(), "smtp.default.example");
    edit("edsSMTP")->setText("mail.own.example");
    ASSERT_TRUE(dialog->dialog->apply());
    EXPECT_EQ(host.model().settings.sSMTPServer.view(), "mail.own.example");
}

// This choice is read back through loadDesktopOptions() from the host's registry, not from the
// settings record. It is checked straight after the click, without deliverClosed(), so storing
// must happen during Ok itself.
TEST_F(PropertiesApply, DesktopNotificationIsOffUntilChosenAndKeptPerUser) {
    EXPECT_FALSE(open().find<QCheckBox>("chkDesktopNotif")->isChecked()) << "off on a fresh registry";
    check("chkDesktopNotif")->setChecked(true);
    click("cmdOk");
    EXPECT_TRUE(loadDesktopOptions(host.registry()).desktopNotification);
    EXPECT_TRUE(open().find<QCheckBox>("chkDesktopNotif")->isChecked());
    check("chkDesktopNotif")->setChecked(false);
    click("cmdOk");
    EXPECT_FALSE(loadDesktopOptions(host.registry()).desktopNotification);
}

TEST_F(PropertiesApply, SubmissionSecurityAndLogInCarryBothWays) {
    MailboxRecord box{};
    box.sName = "Home";
    box.sMailboxId = "ID1";
    host.model().mailboxes = {box};
    // The log-in is tied to the mailbox by its id, ID1, while the combo box shows the mailbox's
    // name, Home. The mailbox must therefore be in the model before the dialog is built.
    host.model().security.submission = {ConnectionSecurity::Tls, SubmissionLogin::Mailbox, "ID1", "", "", ""};
    open();
    auto* security = dialog->find<QComboBox>("cmbSMTPSecurity");
    auto* login = dialog->find<QComboBox>("cmbSMTPLogin");
    EXPECT_EQ(static_cast<ConnectionSecurity>(security->currentData().toInt()), ConnectionSecurity::Tls);
    EXPECT_EQ(login->currentText(), QStringLiteral("That of the mailbox Home"));
    // A log-in borrowed from a mailbox leaves no user name to enter here. The field becomes usable
    // once "own" is chosen below.
    EXPECT_FALSE(edit("edsSMTPUser")->isEnabled());
    EXPECT_EQ(edit("edsSMTPPass")->echoMode(), QLineEdit::Password);

    // Items are picked by their data, so the test depends neither on their order nor on their
    // captions.
    security->setCurrentIndex(security->findData(static_cast<int>(ConnectionSecurity::StartTls)));
    login->setCurrentIndex(login->findData(QStringLiteral("own")));
    EXPECT_TRUE(edit("edsSMTPUser")->isEnabled());
    // Typed as key presses, because setText() would fill the field even while it is disabled.
    QTest::keyClicks(edit("edsSMTPUser"), "me@example.org");
    QTest::keyClicks(edit("edsSMTPPass"), "s3cret");
    ASSERT_TRUE(dialog->dialog->apply());
    // The whole record is compared, so the mailbox id must have been emptied by the change to an
    // own log-in, not left behind as ID1.
    EXPECT_EQ(host.model().security.submission,
              (SubmissionSecurity{ConnectionSecurity::StartTls, SubmissionLogin::Own, "", "me@example.org",
                                  "s3cret", ""}));
}

TEST_F(PropertiesApply, EveryControlCarriesItsSettingBothWays) {
    // A reference into the host's model, so the checks after apply() read the values the dialog
    // has just written.
    SettingsRecord& s = host.model().settings;
    s.bBeep = 1;
    s.bLoopAvi = 1;
    s.bGetHeaders = 1;
    s.bShowSubject = 1;
    s.bImportant = 1;
    s.bEmailRejection = 1;
    s.iDoubleClickAction = 1;
    s.iDisconnect = 2;
    s.bScheduled = 1;
    s.sEmailNotify = "pager@example.org";
    s.sImpWave = "/sounds/important.wav";
    s.sPagerCode = "5550100";
    s.sDialUpPassword = "dialpass";
    open();
    EXPECT_TRUE(check("chkBeep")->isChecked());
    EXPECT_TRUE(check("chkLoopAvi")->isChecked());
    EXPECT_TRUE(check("chkShowSubject")->isChecked());
    EXPECT_TRUE(check("chkImpMail")->isChecked());
    EXPECT_TRUE(check("chkRejection")->isChecked());
    EXPECT_TRUE(dialog->find<QRadioButton>("rbDoubleClickCheck")->isChecked());
    // iDisconnect is spread over three buttons: 2 is rbNever here, 1 is rbAlways and 0 is rbNew,
    // the last two being checked through apply() below.
    EXPECT_TRUE(dialog->find<QRadioButton>("rbNever")->isChecked());
    EXPECT_TRUE(dialog->find<QRadioButton>("CheckingScheduled")->isChecked());
    EXPECT_EQ(edit("edsForwEmail")->text(), "pager@example.org");
    EXPECT_EQ(edit("edsImpWave")->text(), "/sounds/important.wav");
    EXPECT_EQ(edit("edsCode")->text(), "5550100");
    EXPECT_EQ(edit("edsDialPassword")->echoMode(), QLineEdit::Password);

    check("chkBeep")->setChecked(false);
    check("chkShowTo")->setChecked(true);
    // These three buttons are all meant to stay checked together, which requires each to belong to
    // its own exclusive group. In a shared group, checking one would release another and its
    // setting would be stored wrongly.
    dialog->find<QRadioButton>("rbAlways")->setChecked(true);
    dialog->find<QRadioButton>("rbDoubleClickProgram")->setChecked(true);
    dialog->find<QRadioButton>("CheckingInterval")->setChecked(true);
    edit("edsForwSubj")->setText("New mail");
    ASSERT_TRUE(dialog->dialog->apply());
    EXPECT_EQ(s.bBeep, 0);
    EXPECT_EQ(s.bShowTo, 1);
    // Not touched in the dialog, so it must come back as it was, although its neighbour chkShowTo
    // was switched on.
    EXPECT_EQ(s.bShowSubject, 1);
    EXPECT_EQ(s.iDisconnect, 1);
    EXPECT_EQ(s.iDoubleClickAction, 0);
    EXPECT_EQ(s.bScheduled, 0);
    EXPECT_EQ(s.sEmailNotifySubject.view(), "New mail");
    // The masked field was not edited, and applying must write back the real password, not the
    // mask or an empty text.
    EXPECT_EQ(s.sDialUpPassword.view(), "dialpass");
    dialog->find<QRadioButton>("rbNew")->setChecked(true);
    ASSERT_TRUE(dialog->dialog->apply());
    EXPECT_EQ(s.iDisconnect, 0);
}

// A stored password of one blank counts as none and is shown as an empty field. Other blanks are
// significant: "s3cret " keeps its trailing one, unlike number fields, where surrounding blanks
// are dropped.
TEST_F(PropertiesApply, ASingleBlankPasswordShowsAnEmptyMaskedField) {
    host.model().settings.sPassword = " ";
    open();
    QLineEdit* password = edit("edsPassword");
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    password->setText("s3cret ");
    ASSERT_TRUE(dialog->dialog->apply());
    EXPECT_EQ(host.model().settings.sPassword.view(), "s3cret ");
}

// The model keeps one text whose first line is "Subject: " and the subject, with CRLF line ends.
// The dialog shows the rest with plain LF, and apply() joins the parts and restores CRLF. An
// unedited apply must give back the same text, including the empty line at the end, or the reply
// would change each time the dialog is used.
TEST_F(PropertiesApply, ReplyTextIsSplitIntoSubjectAndBodyAndJoinedBack) {
    open();
    EXPECT_EQ(edit("txtSubject")->text(), "Go away");
    QPlainTextEdit* body = dialog->find<QPlainTextEdit>("lstRejText");
    EXPECT_EQ(body->toPlainText(), "Line one\n\n");
    ASSERT_TRUE(dialog->dialog->apply());
    EXPECT_EQ(host.model().rejectReplyText, "Subject: Go away\r\nLine one\r\n\r\n");
    edit("txtSubject")->setText("Not here");
    body->setPlainText("Gone\nfishing");
    ASSERT_TRUE(dialog->dialog->apply());
    // No line end is added after the last line of the body: what the user leaves off stays off.
    EXPECT_EQ(host.model().rejectReplyText, "Subject: Not here\r\nGone\r\nfishing");
}

TEST_F(PropertiesApply, DialUpEntriesSelectTheStoredNameOrSwitchTheirUseOff) {
    SettingsRecord& s = host.model().settings;
    s.sDialUpEntry = "Home ISP";
    s.bUseDialup = 1;
    // This name is not among the two entries the host offers, so it stands for an entry that has
    // been removed since it was stored.
    s.sPagerEntry = "Gone";
    s.bUsePager = 1;
    open();
    auto* entries = dialog->find<QListWidget>("lstEntries");
    auto* pager = dialog->find<QListWidget>("lstPager");
    ASSERT_EQ(entries->count(), 2);
    ASSERT_EQ(entries->selectedItems().size(), 1);
    EXPECT_EQ(entries->selectedItems().front()->text(), "Home ISP");
    EXPECT_TRUE(check("chkDialup")->isChecked());
    EXPECT_TRUE(pager->selectedItems().isEmpty());
    // Opening the dialog already switches the use off in the model, before anything is applied.
    EXPECT_EQ(s.bUsePager, 0);
    EXPECT_FALSE(check("chkPager")->isChecked());
    EXPECT_FALSE(check("chkPager")->isEnabled());

    // Selecting an entry makes the check box available again but does not check it, so the test
    // does that itself.
    pager->setCurrentRow(0);
    EXPECT_TRUE(check("chkPager")->isEnabled());
    check("chkPager")->setChecked(true);
    edit("edsCode")->setText("5550100");
    // Cleared so that the last event checked below comes from this apply and not from opening the
    // dialog.
    host.events.clear();
    ASSERT_TRUE(dialog->dialog->apply());
    EXPECT_EQ(s.sPagerEntry.view(), "Office");
    EXPECT_EQ(s.bUsePager, 1);
    EXPECT_EQ(s.sDialUpEntry.view(), "Home ISP");
    EXPECT_EQ(s.sPagerCode.view(), "5550100");
    EXPECT_EQ(host.events.back(), "pager menu");
}

TEST_F(PropertiesApply, MainWindowFollowsSizableAndColors) {
    host.model().settings.bUserDrawn = 1;
    open();
    // Opening alone already tells the main window to draw itself as stored, ahead of any apply.
    EXPECT_EQ(host.events, (std::vector<std::string>{"open", "user drawn"}));
    EXPECT_TRUE(check("chkUserDrawn")->isChecked());
    host.events.clear();
    ASSERT_TRUE(dialog->dialog->apply());
    // With nothing changed, the window is not told again about its border or its drawing, while
    // the state of the pager menu is reported on every apply shown here.
    EXPECT_EQ(host.events, std::vector<std::string>{"no pager menu"});

    check("chkSizable")->setChecked(true);
    check("chkUserDrawn")->setChecked(false);
    host.events.clear();
    ASSERT_TRUE(dialog->dialog->apply());
    // The order is part of the check: the border comes first, then the drawing, then the pager
    // menu.
    EXPECT_EQ(host.events, (std::vector<std::string>{"sizable", "standard drawn", "no pager menu"}));
    EXPECT_EQ(host.model().settings.bWinSizable, 1);
    EXPECT_EQ(host.model().settings.bUserDrawn, 0);
}

TEST_F(PropertiesApply, OkSavesClearsTheFirstRunAndReportsTheCloseAfterThePosition) {
    host.model().settings.iSettingsLeft = 40;
    host.model().settings.iSettingsTop = 30;
    open();
    EXPECT_EQ(host.events.front(), "open");
    // The stored place as far as the screen allows (the screen tests check it on larger screens).
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = dialog->dialog->frameGeometry();
    EXPECT_TRUE(area.contains(frame));
    // The exact place can be expected only where the window fits at that offset. On an area 800
    // wide, for example, the frame may be at most 760 wide; otherwise the dialog may have been
    // shifted to stay on the screen.
    if (frame.width() + 40 <= area.width() && frame.height() + 30 <= area.height())
        EXPECT_EQ(dialog->dialog->pos(), QPoint(40, 30));
    dialog->dialog->showDialog();
    dialog->dialog->move(120, 90);
    // Set after opening, so it must be the click on Ok that clears it in the model.
    host.model().firstRun = true;
    click("cmdOk");
    EXPECT_FALSE(host.model().firstRun);
    EXPECT_EQ(host.saves, 1);
    EXPECT_FALSE(dialog->dialog->isVisible());
    EXPECT_EQ(host.events.back(), "not open");
    // Compared with where the dialog really is, not with 120 and 90, since the window system may
    // place a window differently from what was asked.
    EXPECT_EQ(host.model().settings.iSettingsLeft, dialog->dialog->x());
    EXPECT_EQ(host.model().settings.iSettingsTop, dialog->dialog->y());
    // The host hears "not open" during the click, but the caller's report is still waiting. That
    // gives the caller a moment after the click has returned to destroy the dialog.
    EXPECT_EQ(dialog->closedCalls, 0);
    dialog->deliverClosed();
    EXPECT_EQ(dialog->closedCalls, 1);
    // Closing a dialog that is already closed must give neither a second report nor a second "not
    // open".
    dialog->dialog->close();
    dialog->deliverClosed();
    EXPECT_EQ(dialog->closedCalls, 1);
    EXPECT_EQ(std::count(host.events.begin(), host.events.end(), "not open"), 1);
}

TEST_F(PropertiesApply, CancelStoresNothingAndEndsTheProgramOnlyOnAFirstRun) {
    for (bool firstRun : {false, true}) {
        RecordingHost fresh;
        fresh.model().firstRun = firstRun;
        fresh.model().settings.sEmailAddress = "ann@example.org";
        OpenDialog d(fresh);
        // Drops the events of opening, so that the comparison below covers Cancel alone.
        fresh.events.clear();
        d.find<QCheckBox>("chkBeep")->setChecked(true);
        d.find<QPushButton>("cmdCancel")->click();
        d.deliverClosed();
        EXPECT_EQ(fresh.saves, 0);
        EXPECT_EQ(fresh.model().settings.bBeep, 0);
        EXPECT_EQ(d.closedCalls, 1);
        std::vector<std::string> expected{"not open"};
        // The program is ended after the dialog has been reported as not open, and only if the
        // settings have not yet been confirmed once.
        if (firstRun) expected.push_back("end program");
        EXPECT_EQ(fresh.events, expected) << firstRun;
    }
}

TEST_F(PropertiesApply, ClosingTheWindowReportsOnceWithoutSaving) {
    open();
    dialog->dialog->showDialog();
    dialog->dialog->close();
    dialog->deliverClosed();
    EXPECT_EQ(dialog->closedCalls, 1);
    EXPECT_EQ(host.saves, 0);
    // The host is not marked as a first run here, so closing the window does not ask for the
    // program to end.
    EXPECT_EQ(host.events, (std::vector<std::string>{"open", "not open"}));
}

TEST_F(PropertiesApply, EscapeIsCancel) {
    host.model().firstRun = true;
    open();
    dialog->dialog->showDialog();
    host.events.clear();
    // Checked without deliverClosed(): both events reach the host while the key press is handled.
    QTest::keyClick(dialog->dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(host.events, (std::vector<std::string>{"not open", "end program"}));
    EXPECT_EQ(host.saves, 0);
}

TEST_F(PropertiesApply, TheFactoryMakesTheDialogForTheProgram) {
    int closed = 0;
    // The factory returns a function, which is then called with the host and the callback to run
    // once the dialog has closed.
    std::unique_ptr<PropertiesDialog> made = propertiesDialogFactory()(host, [&closed] { ++closed; });
    ASSERT_NE(made, nullptr);
    auto* settings = qobject_cast<TfrmSettings*>(made->widget());
    ASSERT_NE(settings, nullptr);
    made->showDialog();
    EXPECT_TRUE(settings->isVisible());
    settings->findChild<QPushButton*>("cmdOk")->click();
    // Runs the waiting close report. Without it the counter would still be 0.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(host.saves, 1);
}

TEST_F(PropertiesApply, TheFactoryTakesPromptsOfTheCallersMaking) {
    ScriptedPrompts::Log log;
    host.model().settings.sEmailAddress = "nobody";
    // The dialog owns the prompts made for it, so their messages go to a log outside. The log is
    // declared first and thus outlives both.
    auto made = propertiesDialogFactory([&log] { return std::make_unique<ScriptedPrompts>(log); })(host, {});
    made->widget()->findChild<QPushButton*>("cmdOk")->click();
    EXPECT_EQ(log.messages, std::vector<std::string>{"You must enter your main e-mail address!"});
}

TEST_F(PropertiesApply, ADialogDestroyedBeforeItsReportIsNotReported) {
    int closed = 0;
    {
        std::unique_ptr<PropertiesDialog> made = propertiesDialogFactory()(host, [&closed] { ++closed; });
        // Closing puts the report in the queue, and the end of the block destroys the dialog
        // before the queue is run. The report has to vanish with its dialog, or the callback could
        // reach a caller that no longer expects it.
        made->widget()->close();
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(closed, 0);
}

TEST_F(PropertiesApply, HelpOpensAtTheContextOfThePageShowing) {
    open();
    // Indexed by page: the first page opens context 3, the second 4, the third 12 and the last 5.
    // The contexts do not follow the page order, so inserting or moving a page means changing this
    // table too.
    const int expected[] = {3, 4, 12, 13, 11, 9, 10, 6, 8, 5};
    auto* tabs = dialog->find<QTabWidget>("PageControl1");
    ASSERT_EQ(tabs->count(), 10);
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        click("cmdHelp");
    }
    EXPECT_EQ(dialog->prompts.helpContexts, std::vector<int>(std::begin(expected), std::end(expected)));
}

TEST_F(PropertiesApply, BrowseKeepsArgumentsOfTheSameProgramAndTestStartsTheField) {
    // The program's path contains a blank, so it is quoted to keep it apart from the argument that
    // follows.
    host.model().settings.sEmailProg = "\"/opt/mail client/run\" -new";
    open();
    // Answers for the first three browse clicks, in order: the same program, another program, and
    // a chooser that was cancelled. The same program leaves "-new" in place; another one replaces
    // the whole command, argument included, and is quoted because of its blank.
    dialog->prompts.chosenFiles = {std::string("/opt/mail client/run"), std::string("/usr/bin/other mail"),
                                   std::nullopt};
    click("cmdBrowseEmailM");
    EXPECT_EQ(edit("edsEmailProg")->text(), "\"/opt/mail client/run\" -new");
    click("cmdBrowseEmailM");
    EXPECT_EQ(edit("edsEmailProg")->text(), "\"/usr/bin/other mail\"");
    click("cmdBrowseAVIM");
    // The chooser starts at the bare path, without quotes or arguments. The second start still
    // names the old program, since the first choice left the field as it was; the video field is
    // empty, so its start has no path.
    EXPECT_EQ(dialog->prompts.chooserStarts,
              (std::vector<std::string>{"3 /opt/mail client/run", "3 /opt/mail client/run", "1 "}));
    edit("edsImpWave")->setText("/sounds/ring.wav");
    click("edsImpWaveBrowse");
    click("cmdTestEmailM");
    click("edsImpWaveTest");
    click("cmdTestAVIM");
    EXPECT_EQ(dialog->prompts.chooserStarts.back(), "2 /sounds/ring.wav");
    // The test buttons use what is in the fields now, though nothing has been applied. The program
    // gets its full command with the quotes, and the video is empty because its chooser was
    // cancelled.
    EXPECT_EQ(std::vector<std::string>(host.events.end() - 3, host.events.end()),
              (std::vector<std::string>{"program \"/usr/bin/other mail\"", "sound /sounds/ring.wav", "video "}));
}

TEST_F(PropertiesApply, CaptionsAndDefaultsOfTheControls) {
    open();
    EXPECT_EQ(dialog->dialog->windowTitle(), "Properties");
    EXPECT_FALSE(dialog->dialog->isModal());
    EXPECT_TRUE(dialog->find<QPushButton>("cmdOk")->isDefault());
    EXPECT_EQ(dialog->find<QPushButton>("cmdOk")->text(), "&Ok");
    EXPECT_EQ(dialog->find<QPushButton>("cmdCancel")->text(), "&Cancel");
    EXPECT_EQ(dialog->find<QPushButton>("cmdHelp")->text(), "&Help");
    // The run of blanks leaves room for the number field placed over the caption, so its width
    // matters to the layout.
    EXPECT_EQ(check("chkLoopWav")->text(), "Repeat sound every             seconds until user has acknowledged");
    EXPECT_EQ(check("chkPlayDefault")->text(), "Play default sound if there is mail in more than one mailbox");
    EXPECT_EQ(dialog->find<QRadioButton>("rbNew")->text(), "Disconnect if there is no new mail");
    // The dialog has not been shown, so isVisible() would be false for every control.
    // isVisibleTo() tells whether this one would appear along with the dialog.
    EXPECT_FALSE(check("chkUseTabs")->isVisibleTo(dialog->dialog.get()));
    auto* tabs = dialog->find<QTabWidget>("PageControl1");
    EXPECT_EQ(tabs->currentIndex(), 0);
    QStringList names;
    for (int i = 0; i < tabs->count(); ++i) names << tabs->tabText(i);
    EXPECT_EQ(names, (QStringList{"Mailboxes", "Notifications", "Checking", "Addresses / Paths", "Misc",
                                  "Display options", "Reject Mail", "Important Mail", "DialUp", "Pager"}));
    // The loop time field lies inside its check box's caption.
    EXPECT_EQ(edit("ediLoopWav")->parentWidget(), check("chkLoopWav"));
}

// The box shows whether the autostart entry is on; OK writes or removes it
// and leaves the settings file out of it.
TEST_F(PropertiesApply, StartAtLogInIsTheAutostartEntry) {
    // Made before the first open(), because the box takes its state from the entry below this
    // home's configuration directory when the dialog is built.
    XdgTestHome home;
    const std::filesystem::path entry = home.configHome() / "autostart" / "prvln32.desktop";
    open();
    EXPECT_EQ(check("chkStartAtLogIn")->text(), QStringLiteral("Start at log-in"));
    EXPECT_FALSE(check("chkStartAtLogIn")->isChecked());
    const SettingsRecord before = host.model().settings;
    check("chkStartAtLogIn")->setChecked(true);
    click("cmdOk");
    // The line ends on both sides make this match the complete line, so an added argument or a
    // different path would fail.
    EXPECT_NE(fileText(entry).find("\nExec=" + host.programPath() + "\n"), std::string::npos);
    EXPECT_EQ(host.model().settings.bStartMin, before.bStartMin);

    open();
    EXPECT_TRUE(check("chkStartAtLogIn")->isChecked());
    check("chkStartAtLogIn")->setChecked(false);
    click("cmdOk");
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_TRUE(dialog->prompts.messages.empty());

    // A file where the directory belongs: OK still closes, and says why.
    std::filesystem::remove(entry.parent_path());
    // The directory could be removed just above only because the entry in it was already gone. The
    // temporary stream closes at the end of this statement, so the file is in place before the
    // dialog opens.
    std::ofstream(entry.parent_path()) << "not a directory";
    open();
    check("chkStartAtLogIn")->setChecked(true);
    click("cmdOk");
    // Fatal, because the next line reads the first message.
    ASSERT_EQ(dialog->prompts.messages.size(), 1u);
    EXPECT_TRUE(dialog->prompts.messages[0].starts_with("Start at log-in could not be changed: "));
}

}  // namespace
}  // namespace prv::test
