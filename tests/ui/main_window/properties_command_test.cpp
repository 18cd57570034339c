// The Properties command: refused during a check, the password prompt, one
// dialog at a time; and the first run, where the dialog comes before the
// tray icon.
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "tests/support/servers/silent_server.h"
#include "tests/ui/main_window/desktop_fixture.h"

namespace prv::test {
namespace {

class PropertiesCommandTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        useStandInProperties();
    }

    // Answers the password prompt with the entry (nothing: cancel) and
    // records how the prompt looked.
    void answerPassword(std::optional<QString> entry) {
        // The entry is copied into the handler because the handler runs after this function has
        // returned. An empty optional cancels the prompt, which is not the same as confirming an
        // empty text.
        modals.expect([this, entry](QDialog& dialog) {
            auto* input = qobject_cast<QInputDialog*>(&dialog);
            ASSERT_NE(input, nullptr) << "not the password prompt";
            promptTitle = input->windowTitle();
            promptLabel = input->labelText();
            promptMasked = input->textEchoMode() == QLineEdit::Password;
            if (!entry) {
                input->reject();
                return;
            }
            input->setTextValue(*entry);
            input->accept();
        });
    }

    // Accepts the next message box and keeps its text.
    void answerMessage(QString& text) {
        // The text is captured by reference, so the caller's string must live until the box has
        // been answered.
        modals.expect([&text](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            ASSERT_NE(box, nullptr) << "not a message box";
            text = box->text();
            box->accept();
        });
    }

    // These keep the looks of the latest prompt only; each answered prompt overwrites them.
    QString promptTitle;
    QString promptLabel;
    bool promptMasked = false;
};

TEST_F(PropertiesCommandTest, BlankPasswordOpensWithoutPromptAndOnlyOnce) {
    // A password made only of spaces counts as none, just like an empty one.
    for (const char* password : {"", "   "}) {
        SCOPED_TRACE(password);
        program.reset();
        made.clear();
        model.settings.sPassword = password;
        startProgram();
        item("Properties").trigger();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->shows, 1);
        EXPECT_TRUE(made[0]->window.isVisible());
        // The second command finds the dialog open and shows it again: made stays at 1 while shows
        // goes from 1 to 2.
        item("Properties").trigger();
        EXPECT_EQ(made.size(), 1u) << "an open dialog is only shown again";
        EXPECT_EQ(made[0]->shows, 2);
        EXPECT_EQ(modals.answered(), 0);
    }
}

TEST_F(PropertiesCommandTest, PasswordMustMatchExactly) {
    model.settings.sPassword = "Se cret ";
    startProgram();

    struct Attempt {
        std::optional<QString> entry;
        bool opens;
    };
    // The stored password has a capital, an inner space and a trailing one. A different case, a
    // missing trailing space and a cancel are all refused. The same program runs through all four
    // attempts, so a refusal must leave the command ready to ask again.
    const Attempt attempts[] = {{QStringLiteral("se cret "), false},
                                {QStringLiteral("Se cret"), false},
                                {std::nullopt, false},
                                {QStringLiteral("Se cret "), true}};
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.entry.value_or(QStringLiteral("<cancel>")).toStdString());
        answerPassword(a.entry);
        item("Properties").trigger();
        EXPECT_TRUE(modals.allAnswered()) << "no prompt";
        EXPECT_EQ(made.size(), a.opens ? 1u : 0u);
    }
    EXPECT_EQ(promptTitle, QStringLiteral("Password"));
    EXPECT_EQ(promptLabel, QStringLiteral("Enter the properties password"));
    EXPECT_TRUE(promptMasked);

    item("Properties").trigger();
    // Four prompts were answered in the loop, one for each attempt, and this further command must
    // not add a fifth.
    EXPECT_EQ(modals.answered(), 4) << "no prompt while the dialog is open";
    EXPECT_EQ(made[0]->shows, 2);
}

TEST_F(PropertiesCommandTest, ClosedDialogIsFreedAndTheNextOpeningAsksAgain) {
    model.settings.sPassword = "pw";
    startProgram();
    answerPassword(QStringLiteral("pw"));
    item("Properties").trigger();
    ASSERT_EQ(made.size(), 1u);
    // QPointer turns null by itself when the widget is destroyed, so it can be asked about a
    // dialog that may be gone.
    QPointer<QWidget> first = &made[0]->window;
    made[0]->closed();
    // The dialog counts as closed at once, while its destruction may follow later from the event
    // loop, hence the wait below.
    EXPECT_FALSE(head().propertiesOpen());
    ASSERT_TRUE(waitUntil([&] { return first.isNull(); })) << "the dialog is destroyed after closing";

    answerPassword(QStringLiteral("pw"));
    item("Properties").trigger();
    EXPECT_EQ(made.size(), 2u);
    // One prompt for each opening: a password accepted earlier does not carry over to the next
    // dialog.
    EXPECT_EQ(modals.answered(), 2);
}

TEST_F(PropertiesCommandTest, TrayClickBringsAnOpenDialogToTheFront) {
    startProgram();
    item("Properties").trigger();
    ASSERT_EQ(made.size(), 1u);
    trayEvent(QSystemTrayIcon::Trigger);
    // With the properties open, the click is passed on to the dialog, which is shown a second time
    // and not made anew.
    EXPECT_EQ(made[0]->shows, 2);
}

TEST_F(PropertiesCommandTest, RefusedWhileCheckingForMail) {
    SilentServer silent;
    model.settings.sPassword = "pw";
    addMailbox("Quiet", "u", "p", silent.port());
    startProgram();
    control<QPushButton>("cmdParvolant").click();
    // 0 is the index of the only mailbox. The command is given once the check is under way there,
    // and the refusal has to come before the password question.
    ASSERT_TRUE(waitUntil([&] { return cycle().checkingMailbox() == 0; }));

    QString message;
    answerMessage(message);
    item("Properties").trigger();
    EXPECT_EQ(message, QStringLiteral("Can't configure when checking for mail"));
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(modals.answered(), 1) << "no password prompt";
}

// The tick runs on while the password is typed: a check that begins then
// still keeps the dialog closed.
TEST_F(PropertiesCommandTest, ACheckBegunDuringThePasswordPromptRefusesTheDialog) {
    SilentServer silent;
    model.settings.sPassword = "pw";
    addMailbox("Quiet", "u", "p", silent.port());
    startProgram();
    modals.expect([&](QDialog& dialog) {
        auto* input = qobject_cast<QInputDialog*>(&dialog);
        ASSERT_NE(input, nullptr) << "not the password prompt";
        cycle().checkNow();
        // Waiting inside the handler runs the event loop while the prompt is still open, so the
        // check starts between the command and the password. The right password is then entered,
        // which leaves the running check as the only ground for refusal.
        ASSERT_TRUE(waitUntil([&] { return cycle().running(); }));
        input->setTextValue(QStringLiteral("pw"));
        input->accept();
    });
    QString message;
    // Second in the queue of answers, after the password prompt, and so meant for the message that
    // follows it.
    answerMessage(message);
    item("Properties").trigger();
    EXPECT_EQ(message, QStringLiteral("Can't configure when checking for mail"));
    EXPECT_TRUE(made.empty());
}

// With the properties open, the check button only asks the schedule: the
// dialog may be changing the mailbox list.
TEST_F(PropertiesCommandTest, CheckButtonStartsNoCheckWhileTheDialogIsOpen) {
    SilentServer silent;
    addMailbox("Quiet", "u", "p", silent.port());
    startProgram();
    item("Properties").trigger();
    ASSERT_EQ(made.size(), 1u);
    control<QPushButton>("cmdParvolant").click();
    // Five ticks are chances for the request to start a check, and none may do so. Once the dialog
    // has closed, the check begins without another click, so the request must have been kept and
    // not dropped.
    for (int i = 0; i < 5; ++i) head().tick();
    EXPECT_FALSE(cycle().running());
    made[0]->closed();
    ASSERT_TRUE(waitUntil([&] { return cycle().checkingMailbox() == 0; })) << "the request waited for the close";
}

TEST_F(PropertiesCommandTest, WithoutADialogPropertiesDoesNothing) {
    // Takes away the factory that SetUp() put in place, before the program is started. The command
    // then has nothing to open and must leave propertiesOpen() false.
    factory = {};
    startProgram();
    item("Properties").trigger();
    EXPECT_FALSE(head().propertiesOpen());
}

TEST_F(PropertiesCommandTest, FirstRunShowsTheDialogBeforeTheTrayIcon) {
    model.firstRun = true;
    model.settings.bHeadersHidden = 0;
    // Starts as true so that the final expectation also fails if the queued handler never ran.
    bool iconShownMeanwhile = true;
    onPropertiesMade = [&](StandInProperties& dialog) {
        // Queued so that the dialog is fully made before it is closed, with the event loop in
        // between as for a real user.
        QTimer::singleShot(0, &dialog.window, [&] {
            iconShownMeanwhile = tray().enabled();
            // Cleared before closed(), so that the program goes on to show its tray icon and
            // window when the dialog reports its end.
            model.firstRun = false;  // as OK does
            dialog.closed();
        });
    };
    startProgram();
    EXPECT_FALSE(tray().enabled());
    ASSERT_TRUE(waitUntil([&] { return tray().enabled(); }));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FALSE(iconShownMeanwhile);
    EXPECT_EQ(iconName(), "nomail.ico");
    EXPECT_TRUE(head().isVisible());
}

TEST_F(PropertiesCommandTest, FirstRunWithoutADialogRunsOn) {
    factory = {};
    model.firstRun = true;
    model.settings.bHeadersHidden = 0;
    startProgram();
    EXPECT_TRUE(tray().enabled());
    EXPECT_EQ(iconName(), "nomail.ico");
    // The window stays hidden although bHeadersHidden is 0, unlike after a first run whose dialog
    // was closed with OK.
    EXPECT_FALSE(head().isVisible());
    model.firstRun = false;
}

// The program's event loop with a watchdog; its exit code.
int runEventLoop() {
    QTimer watchdog;
    // 99 sets a timeout apart from the 0 of a normal end, so callers that expect 0 fail when the
    // program does not stop by itself.
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(30000);
    return QApplication::exec();
}

TEST_F(PropertiesCommandTest, FirstRunCancelledEndsTheProgram) {
    model.firstRun = true;
    onPropertiesMade = [&](StandInProperties& dialog) {
        QTimer::singleShot(0, &dialog.window, [&] {
            // The end is requested before the dialog reports that it has closed, and firstRun is
            // still set. The close must therefore not go on to show the tray icon.
            dialog.host.endProgram();  // Cancel on a first run
            dialog.closed();
        });
    };
    startProgram();
    EXPECT_EQ(runEventLoop(), 0);
    EXPECT_EQ(made.size(), 1u);
    EXPECT_FALSE(tray().enabled());
}

TEST_F(PropertiesCommandTest, QuitDuringAQuestionOfTheFirstRunDialogEndsTheProgram) {
    model.firstRun = true;
    // The dialog asks its first-run questions while it is being made.
    onPropertiesMade = [](StandInProperties& dialog) {
        QDialog question(&dialog.window);
        question.setWindowTitle(QStringLiteral("Parvolant 32"));
        // Runs a nested event loop while the dialog is still being made, so the quit below arrives
        // before its construction has finished.
        question.exec();
    };
    modals.expect([](QDialog&) { QCoreApplication::quit(); });  // as a termination signal does
    startProgram();
    // An exit code of 0 shows that the quit was not lost with the nested loop: the program ends by
    // itself and not through the watchdog.
    EXPECT_EQ(runEventLoop(), 0);
    EXPECT_EQ(modals.answered(), 1);
    EXPECT_FALSE(tray().enabled());
}

}  // namespace
}  // namespace prv::test
