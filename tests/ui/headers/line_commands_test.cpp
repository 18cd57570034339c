// The commands of the per-line menu and the double click, chosen after a
// real right click on a line.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "tests/ui/headers/headers_view_fixture.h"
#include "ui/headers/line_tone.h"

namespace prv::test {
namespace {

// Sets up one mailbox of each kind used here: index 0 is POP3, 1 Hotmail and 2 Yahoo, so their
// headings carry the codes 10000, 20000 and 30000. Questions are answered with yes unless a test
// changes answerYes.
class LineCommandsTest : public HeadersViewTest {
protected:
    // The base class makes the view, so it has to run before show().
    void SetUp() override {
        HeadersViewTest::SetUp();
        host.addMailbox("Pop", kind::Pop3);
        host.addMailbox("Hot", kind::Hotmail);
        host.addMailbox("Yah", kind::Yahoo);
        show();
    }
    // The deletion mark is an exclamation mark at the front of the tag: " 120" is unmarked, "!
    // 120" is marked.
    std::string tag(int m, int k) const { return host.store.getTag(m, k); }
    // Computed from the host's data, not from pixels, so it tells the tone even where nothing was
    // painted.
    LineTone tone(int line) { return lineTone(host, line); }
};

TEST_F(LineCommandsTest, DeleteMessageAsksMarksAndUnmarksWithoutAsking) {
    addLine("Pop  ( 1 message )", 10000);
    const int line = addMessage(0, 0, " 120");
    // choose goes through a real right click first, because the click is what ties the menu to
    // this line.
    choose(line, "Deletemessage1");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, QStringLiteral("Are you sure you want to delete?"));
    EXPECT_EQ(questions[0].caption, QStringLiteral("Parvolant32"));
    EXPECT_EQ(tag(0, 0), "! 120");
    EXPECT_EQ(host.store.getKey(0, 0), "From: a@b.example");
    EXPECT_EQ(host.updateCaptions, 1);
    EXPECT_EQ(tone(line), LineTone::Marked);

    // rightClick hides the menu again, but its items keep the state and the line they were given
    // on opening, so they can be checked and triggered afterwards.
    ASSERT_TRUE(rightClick(line));
    EXPECT_TRUE(action("Deletemessage1").isChecked());
    action("Deletemessage1").trigger();
    // The count runs over the whole test: still 1 means that taking the mark off asked nothing.
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(tag(0, 0), " 120");
    EXPECT_EQ(host.updateCaptions, 1);  // the captions stay until the next check
    EXPECT_EQ(tone(line), LineTone::Normal);
}

TEST_F(LineCommandsTest, DeleteMessageAnsweredNoChangesNothing) {
    const int line = addMessage(0, 0, " 120");
    answerYes = false;
    choose(line, "Deletemessage1");
    // The question was put, so the unchanged tag below is due to the answer and not to a command
    // that never ran.
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(tag(0, 0), " 120");
    EXPECT_EQ(host.updateCaptions, 0);
}

// A check that starts while the question is open refills the store; the
// answer must not mark whatever message now stands at that place.
TEST_F(LineCommandsTest, ACheckStartedDuringTheQuestionLeavesTheNewMessagesUnmarked) {
    const int line = addMessage(0, 0, " 120");
    struct Case {
        const char* item;
        bool checkStillRunning;
    };
    // The second case is a check that has both begun and ended while the question was open. The
    // running flag is false again by then, so that flag alone can't tell the command that its
    // message is gone.
    for (const Case c : {Case{"Deletemessage1", true}, Case{"Deletemessage1", false},
                         Case{"Deleteallmessages1", true}}) {
        // Called by the asker just before it answers yes. The message " 120" at mailbox 0, place 0
        // is replaced by " 99" at the same place, so a command that trusted the old indexes would
        // produce "! 99".
        whileAsking = [&] {
            host.running = c.checkStillRunning;
            host.store.clear();
            host.store.append(0, " 99", "From: new@x.example");
        };
        choose(line, c.item);
        EXPECT_EQ(tag(0, 0), " 99") << c.item << (c.checkStillRunning ? " during the check" : " after it");
        EXPECT_EQ(host.updateCaptions, 0) << c.item;
        // Puts back the idle state and the first message, so that the next case starts where this
        // one did.
        host.running = false;
        host.store.clear();
        host.store.append(0, " 120", "From: a@b.example");
    }
}

TEST_F(LineCommandsTest, AutoConfirmMarksWithoutAskingButDeleteAllStillAsks) {
    host.settingsModel.settings.bAutoConfirm = 1;
    const int first = addMessage(0, 0, " 1");
    addMessage(0, 1, " 2");
    choose(first, "Deletemessage1");
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(tag(0, 0), "! 1");

    choose(first, "Deleteallmessages1");
    // The list was empty after the single deletion, so this one question belongs to the delete-all
    // command.
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(tag(0, 1), "! 2");
}

TEST_F(LineCommandsTest, WithoutAnAskerAMessageBoxAsksWithYesAndNo) {
    const int line = addMessage(0, 0, " 120");
    // A second view over the same host: it shows the line posted above, and its marks land in the
    // same store.
    HeadersView plain(host);
    plain.resize(400, 300);
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    QTest::mouseClick(plain.viewport(), Qt::RightButton, {},
                      plain.visualRect(plain.model()->index(line, 0)).center());
    ASSERT_TRUE(plain.lineMenu().isVisible());
    plain.lineMenu().hide();

    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QTimer answer;
    // The message box runs its own event loop inside trigger(), so the answer has to come from
    // that loop. The timer fires whenever the loop is idle and returns until the box is the active
    // modal widget. Then it stops itself, so that the box is handled once.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        answer.stop();
        // Everything is read before the click, since the click ends the box.
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        box->button(QMessageBox::Yes)->click();
    });
    answer.start(0);
    plain.lineMenu().findChild<QAction*>(QStringLiteral("Deletemessage1"))->trigger();
    // Needed when no box came up: the timer is then still running, and the empty title and text
    // fail the checks below.
    answer.stop();

    EXPECT_EQ(title, QStringLiteral("Parvolant32"));
    EXPECT_EQ(text, QStringLiteral("Are you sure you want to delete?"));
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(tag(0, 0), "! 120");
}

TEST_F(LineCommandsTest, DeleteAllMarksEveryMailboxButLeavesWebMail) {
    addLine("Pop  ( 2 messages )", 10000);
    addMessage(0, 0, " 1");
    addMessage(0, 1, "! 2");
    addLine("Hot  ( 1 message )", 20000);
    addMessage(1, 0, " 3");
    addLine("Yah  ( 1 message )", 30000);
    addMessage(2, 0, " 4");
    addLine("Dialing your ISP...", 0);
    // The size before posting is the index the next line will get, so other names the line of the
    // message added to mailbox 3.
    const int other = host.headerLines.size();
    host.addMailbox("Second");
    addMessage(3, 0, " 5");

    // Chosen on a line of mailbox 3, yet mailbox 0 must be marked too: the command covers more
    // than the mailbox that was clicked. The tags of the Hotmail and Yahoo messages stay as they
    // were.
    choose(other, "Deleteallmessages1");
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(tag(0, 0), "! 1");
    EXPECT_EQ(tag(0, 1), "! 2");  // already marked: stays marked once
    EXPECT_EQ(tag(1, 0), " 3");
    EXPECT_EQ(tag(2, 0), " 4");
    EXPECT_EQ(tag(3, 0), "! 5");
    // Two mailboxes get marks here. The test leaves open whether the captions are refreshed once
    // or for each of them.
    EXPECT_GE(host.updateCaptions, 1);
}

TEST_F(LineCommandsTest, DeleteAllAnsweredNoMarksNothing) {
    const int line = addMessage(0, 0, " 1");
    answerYes = false;
    choose(line, "Deleteallmessages1");
    EXPECT_EQ(tag(0, 0), " 1");
    EXPECT_EQ(host.updateCaptions, 0);
}

TEST_F(LineCommandsTest, DeletionsAreRefusedSilentlyDuringACheckAndWithThePropertiesOpen) {
    const int line = addMessage(0, 0, " 1");
    // The two flags are tried one at a time through pointers, so each has to be enough to refuse
    // on its own.
    for (bool* refusing : {&host.running, &host.propertiesAreOpen}) {
        *refusing = true;
        // choose insists that the menu opens and the item is enabled. The refusal therefore comes
        // from the command when it runs, not from a greyed item.
        choose(line, "Deletemessage1");
        choose(line, "Deleteallmessages1");
        *refusing = false;
    }
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(tag(0, 0), " 1");
    EXPECT_EQ(host.updateCaptions, 0);
}

TEST_F(LineCommandsTest, CommandsOnALineThatIsGoneDoNothing) {
    const int line = addMessage(0, 0, " 1");
    // Opens and closes the menu while the line still exists, so the items remain tied to a line
    // that the next two calls remove.
    ASSERT_TRUE(rightClick(line));
    host.headerLines.clear();
    view->clearLines();
    // A known text in the clipboard makes an unwanted copy visible. The store is left filled for
    // the same reason: a wrong deletion would show in the tag.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    for (const char* item : {"Disabled", "Deletemessage1", "Deleteallmessages1", "startweb",
                             "StartEmailprogram1", "Copythisline1", "Addthisaddresstotheremovelist1",
                             "Addaddresstoremovelist1"}) {
        action(item).trigger();
    }
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(tag(0, 0), " 1");
    EXPECT_EQ(host.settingsModel.mailboxes[0].bDisabled, 0);
    EXPECT_TRUE(host.started.empty());
    EXPECT_EQ(host.saves, 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_F(LineCommandsTest, DisablingSavesEndsTheSessionAndGreysTheLines) {
    const int heading = addLine("Pop  ( 1 message )", 10000);
    const int line = addMessage(0, 0, "! 1");
    choose(heading, "Disabled");
    EXPECT_EQ(host.settingsModel.mailboxes[0].bDisabled, 1);
    EXPECT_EQ(host.saves, 1);
    ASSERT_EQ(host.endedSessions.size(), 1u);
    // The pair holds the mailbox index and the reason handed to the session.
    EXPECT_EQ(host.endedSessions[0], (std::pair<int, std::string>{0, "Mailbox disabled!"}));
    EXPECT_EQ(tone(heading), LineTone::Disabled);
    EXPECT_EQ(tone(line), LineTone::Disabled);  // grey beats the red of its mark

    // This time the item is used on the message line: it switches the whole mailbox, just as it
    // did from the heading.
    ASSERT_TRUE(rightClick(line));
    EXPECT_TRUE(action("Disabled").isChecked());
    action("Disabled").trigger();
    EXPECT_EQ(host.settingsModel.mailboxes[0].bDisabled, 0);
    EXPECT_EQ(host.saves, 2);
    // Switching the mailbox on again saves once more but ends no session, so the count stays at 1.
    EXPECT_EQ(host.endedSessions.size(), 1u);
    // The mark was kept in the store while the mailbox was off, so the line goes back to marked
    // and not to normal.
    EXPECT_EQ(tone(line), LineTone::Marked);
}

TEST_F(LineCommandsTest, CopyThisLineCopiesTheValueWithoutLabelAndTab) {
    struct Case {
        std::string text;
        QString copied;
    };
    // The value begins after the first tab and loses the blanks at both ends. A line without a tab
    // is copied whole, also trimmed. Only the first tab separates: in the last case the second one
    // belongs to the value and is kept.
    const Case cases[] = {
        {"Size:\t123 bytes", QStringLiteral("123 bytes")},
        {"Subject:\t  Hello there  ", QStringLiteral("Hello there")},
        {"  a body line without a tab ", QStringLiteral("a body line without a tab")},
        {"From:\t caf\xc3\xa9 <c@d.example>\tmore", QString::fromUtf8("caf\xc3\xa9 <c@d.example>\tmore")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The store has no message for this code; the copy depends on the text of the line alone.
        const int line = addLine(c.text, 10001);
        choose(line, "Copythisline1");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copied);
    }
}

TEST_F(LineCommandsTest, AddCommandsAppendTheValueToTheListTheLabelNames) {
    SettingsModel& m = host.settingsModel;
    const std::string longValue(1500, 'x');
    struct Case {
        std::string text;
        const char* item;
        TextList* list;
        std::string added;
    };
    // The item picks the group of lists, and the label in front of the tab picks the list within
    // it. "Mail From home" holds the word From inside a subject and must still go to the subject
    // list. The last value has 1500 characters, of which the first 1000 are kept.
    const Case cases[] = {
        {"From:\t ann@a.example", "Addthisaddresstotheremovelist1", &m.rejectFromList, "ann@a.example"},
        {"To:\t bob@b.example", "Addthisaddresstotheremovelist1", &m.rejectToList, "bob@b.example"},
        {"Subject:\t Mail From home", "Addthisaddresstotheremovelist1", &m.rejectSubjectList,
         "Mail From home"},
        {"From:\t ann@a.example", "Addaddresstoremovelist1", &m.importantFromList, "ann@a.example"},
        {"To:\t bob@b.example", "Addaddresstoremovelist1", &m.importantToList, "bob@b.example"},
        {"Subject:\t " + longValue, "Addaddresstoremovelist1", &m.importantSubjectList,
         longValue.substr(0, 1000)},
    };
    int saves = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        const int line = addLine(c.text, 10001);
        choose(line, c.item);
        ASSERT_FALSE(c.list->empty());
        EXPECT_EQ(c.list->back(), c.added);
        // Counting along checks that each command saves exactly once, not only that something was
        // saved.
        EXPECT_EQ(host.saves, ++saves);
    }
    for (const TextList* list : {&m.rejectFromList, &m.rejectToList, &m.rejectSubjectList,
                                 &m.importantFromList, &m.importantToList, &m.importantSubjectList}) {
        // Six commands and one entry in each list: no value was also put into a list it doesn't
        // belong to.
        EXPECT_EQ(list->size(), 1u);
    }
}

TEST_F(LineCommandsTest, AddCommandsUseTheTranslatedLabelsAndSaveEvenWhenNothingIsAdded) {
    // The view looks for the translated words, so the lines below have to carry these labels to be
    // recognised.
    host.tr.words = {{"From", "Von"}, {"To", "An"}, {"Subject", "Betreff"}};
    const int subject = addLine("Betreff:\t From: a friend", 10001);
    choose(subject, "Addthisaddresstotheremovelist1");
    // "From:" is no label in this language: the line is a subject.
    EXPECT_EQ(host.settingsModel.rejectSubjectList, TextList{"From: a friend"});
    EXPECT_TRUE(host.settingsModel.rejectFromList.empty());

    const int recipient = addLine("An:\t bob@b.example", 10001);
    choose(recipient, "Addaddresstoremovelist1");
    EXPECT_EQ(host.settingsModel.importantToList, TextList{"bob@b.example"});

    // A date line offers no add items; the command alone still saves.
    const int date = addLine("Date:\t Mon", 10001);
    ASSERT_TRUE(rightClick(date));
    // Triggered directly, since choose would insist on an enabled item.
    action("Addthisaddresstotheremovelist1").trigger();
    // One save each for the subject, the recipient and the date line, though the last one added
    // nothing.
    EXPECT_EQ(host.saves, 3);
    EXPECT_EQ(host.settingsModel.rejectSubjectList.size(), 1u);
}

TEST_F(LineCommandsTest, LoginWithBrowserOpensTheServiceWithoutThePassword) {
    MailboxRecord& hot = host.settingsModel.mailboxes[1];
    // The blank and the ampersand are there to test the encoding: they have to appear as %20 and
    // %26 in the address. A bare ampersand would end the login value and start another parameter.
    hot.sUser.assign("jo smith&co");
    hot.sPass.assign("s3cret");
    host.programOptions.hotmailHost = "127.0.0.1:8080";
    host.programOptions.yahooMailStartHost = "mail.yahoo.example";
    const int hotLine = addLine("Hot  ( Empty )", 20000);
    const int yahLine = addLine("Yah  ( Empty )", 30000);
    choose(hotLine, "startweb");
    choose(yahLine, "startweb");
    EXPECT_EQ(host.started, (std::vector<std::string>{
                                "http://127.0.0.1:8080/cgi-bin/dologin?login=jo%20smith%26co",
                                "http://mail.yahoo.example/"}));
    EXPECT_EQ(host.started[0].find("s3cret"), std::string::npos);
}

TEST_F(LineCommandsTest, StartEmailProgramPrefersTheMailboxProgram) {
    // The blanks around the general program are deliberate: it has to be started without them.
    host.settingsModel.settings.sEmailProg.assign("  /usr/bin/general-mail ");
    host.settingsModel.mailboxes[1].sEmailProg.assign("/usr/bin/own-mail");
    const int own = addLine("Hot  ( Empty )", 20000);
    const int general = addLine("Pop  ( Empty )", 10000);
    choose(own, "StartEmailprogram1");
    // The first start leaves the window open because bCloseWindow is not set yet. After it is set,
    // the second start hides the window, which makes the final count 1.
    EXPECT_EQ(host.hidden, 0);
    host.settingsModel.settings.bCloseWindow = 1;
    choose(general, "StartEmailprogram1");
    EXPECT_EQ(host.started, (std::vector<std::string>{"/usr/bin/own-mail", "/usr/bin/general-mail"}));
    EXPECT_EQ(host.videoStops, 2);
    EXPECT_EQ(host.hidden, 1);
    // This test leaves bFastPref alone and gets no account update; the double click test sets it
    // and gets one.
    EXPECT_TRUE(host.clientUpdates.empty());
}

TEST_F(LineCommandsTest, DoubleClickStartsTheMailboxProgram) {
    host.settingsModel.settings.sEmailProg.assign("general-mail");
    // A program name of blanks counts as none, so mailbox 0 falls back to the general program.
    host.settingsModel.mailboxes[0].sEmailProg.assign("   ");
    host.settingsModel.mailboxes[1].sEmailProg.assign("own-mail");
    const int info = addLine("Dialing your ISP...", 0);
    const int general = addMessage(0, 0, " 1");
    const int own = addLine("Hot  ( Empty )", 20000);

    // Code 0 belongs to no mailbox, so there is nothing to start, but the click still
    // acknowledges.
    doubleClick(info);
    EXPECT_TRUE(host.started.empty());
    EXPECT_GE(host.acknowledged, 1);

    doubleClick(general);
    // Both options are set between the two double clicks. Only the second one can therefore update
    // the account and hide the window, while both stop the video.
    host.settingsModel.settings.bFastPref = 1;
    host.settingsModel.settings.bCloseWindow = 1;
    doubleClick(own);
    EXPECT_EQ(host.started, (std::vector<std::string>{"general-mail", "own-mail"}));
    EXPECT_EQ(host.clientUpdates,
              (std::vector<std::pair<std::string, std::string>>{{"Hot", "own-mail"}}));
    EXPECT_EQ(host.videoStops, 2);
    EXPECT_EQ(host.hidden, 1);
}

}  // namespace
}  // namespace prv::test
