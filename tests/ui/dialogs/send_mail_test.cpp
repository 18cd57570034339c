// The send-to-author window through its real widgets, and the text it queues.
#include "ui/dialogs/tfrm_send_mail.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/ui/dialogs/dialogs_fixture.h"

namespace prv {
namespace {

using test::control;
using test::utf8;

// Three line breaks follow the subject whatever the text: the end of the header line, the empty
// line that ends the header, and one more empty line. Each text line then brings its own break, so
// {"a", "", "b"} keeps its empty line and {""} adds one break to what an empty list gives.
TEST(AuthorMailText, SubjectEmptyLineThenEachLineAfterABreak) {
    struct Row {
        const char* name;
        std::string subject;
        std::vector<std::string> lines;
        std::string text;
    };
    // The last row holds a byte sequence that is not valid UTF-8, which shows that the function
    // copies bytes and converts nothing.
    const Row rows[] = {
        {"nothing written", "", {}, "Subject: \r\n\r\n\r\n"},
        {"subject only", "Hello", {}, "Subject: Hello\r\n\r\n\r\n"},
        {"one line", "Hello", {"Hi there"}, "Subject: Hello\r\n\r\n\r\nHi there\r\n"},
        {"empty line kept", "Re", {"a", "", "b"}, "Subject: Re\r\n\r\n\r\na\r\n\r\nb\r\n"},
        {"one empty line", "", {""}, "Subject: \r\n\r\n\r\n\r\n"},
        {"bytes pass as they are", "\xC3\x84rende", {"\xE9t\xE9"}, "Subject: \xC3\x84rende\r\n\r\n\r\n\xE9t\xE9\r\n"},
    };
    for (const Row& row : rows) EXPECT_EQ(authorMailText(row.subject, row.lines), row.text) << row.name;
}

// The address is a parameter so that the test of refused mail can pass one the queue does not
// take.
ProgramOptions options(std::string supportAddress = "help@support.example") {
    ProgramOptions o;
    o.supportAddress = std::move(supportAddress);
    return o;
}

struct SendMailWindow {
    explicit SendMailWindow(ProgramOptions o = options(), const char* library = "") : lang(library) {
        // The window works on the queue and the language of this struct, so both are declared
        // before it.
        window = new TfrmSendMail(queue, o, lang.language);
        edsSubject = control<QLineEdit>(*window, "edsSubject");
        Memo1 = control<QPlainTextEdit>(*window, "Memo1");
        cmdOk = control<QPushButton>(*window, "cmdOk");
        cmdCancel = control<QPushButton>(*window, "cmdCancel");
        // Takes the place of a message box, which would wait for a user. answerYes is read when
        // the question is asked, so a test can still set it after the window is built.
        window->setQuestion([this](const QString& caption, const QString& text) {
            questions.push_back(caption + QLatin1Char('|') + text);
            return answerYes;
        });
        window->show();
    }
    // Does nothing when the window has already deleted itself on closing, as the QPointer is null
    // by then.
    ~SendMailWindow() { delete window.data(); }

    // Runs the postponed deletion first, as a closed window is otherwise still there. Once this
    // returns true, the control pointers are dangling and must not be used.
    bool closedAndFreed() {
        test::deletePostponed();
        return window.isNull();
    }

    test::DialogLanguage lang;
    ReplyQueue queue;
    QPointer<TfrmSendMail> window;
    QLineEdit* edsSubject = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    std::vector<QString> questions;  // caption|text of each question asked
    bool answerYes = true;
};

TEST(SendMail, ShowsItsControls) {
    SendMailWindow w;
    EXPECT_EQ(w.window->windowTitle(), "Send Mail To Author");
    EXPECT_FALSE(w.window->isModal());
    EXPECT_EQ(w.cmdOk->text(), "&Send");
    EXPECT_EQ(w.cmdCancel->text(), "&Cancel");
    QLabel* label = w.window->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Subject:");
    // The buddy ties the label to the field it describes.
    EXPECT_EQ(label->buddy(), w.edsSubject);
}

TEST(SendMail, SendQueuesTheTextForTheSupportAddressAndCloses) {
    struct Row {
        const char* name;
        const char* subject;
        const char* memo;
        const char* text;
    };
    // In the subject each line break becomes one blank, with CR LF counting as one:
    // "two\r\nlines\nhere" gives "two lines here". A break left in would end the header line
    // early.
    const Row rows[] = {
        {"two lines", "Hello", "line 1\nline 2", "Subject: Hello\r\n\r\n\r\nline 1\r\nline 2\r\n"},
        {"a final line break adds no line", "Hello", "line 1\n", "Subject: Hello\r\n\r\n\r\nline 1\r\n"},
        {"an empty line in between", "S", "a\n\nb", "Subject: S\r\n\r\n\r\na\r\n\r\nb\r\n"},
        {"nothing written", "", "", "Subject: \r\n\r\n\r\n"},
        {"line breaks pasted into the subject", "two\r\nlines\nhere", "x", "Subject: two lines here\r\n\r\n\r\nx\r\n"},
        {"typed text leaves as UTF-8", "\xC3\x84rende", "caf\xC3\xA9", "Subject: \xC3\x84rende\r\n\r\n\r\ncaf\xC3\xA9\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SendMailWindow w;
        // An earlier entry shows that sending appends: the new mail must be at index 1, with the
        // old one untouched at index 0.
        w.queue.add("earlier@reply.example", "Subject: earlier\r\n\r\n");
        w.edsSubject->setText(utf8(row.subject));
        w.Memo1->setPlainText(utf8(row.memo));
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        // Appended behind what was queued, recipient and text in the same place.
        ASSERT_EQ(w.queue.size(), 2u);
        EXPECT_EQ(w.queue.recipients[1], "help@support.example");
        EXPECT_EQ(w.queue.texts[1], row.text);
        EXPECT_EQ(w.queue.recipients[0], "earlier@reply.example");
        EXPECT_TRUE(w.closedAndFreed());
    }
}

TEST(SendMail, TextTypedByKeysIsQueued) {
    SendMailWindow w;
    QTest::keyClicks(w.edsSubject, "Bug");
    QTest::keyClicks(w.Memo1, "first");
    // In the text box Return starts a new line, unlike in the subject, where it moves the focus.
    QTest::keyClick(w.Memo1, Qt::Key_Return);
    QTest::keyClicks(w.Memo1, "second");
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    ASSERT_EQ(w.queue.size(), 1u);
    EXPECT_EQ(w.queue.texts[0], "Subject: Bug\r\n\r\n\r\nfirst\r\nsecond\r\n");
}

TEST(SendMail, EnterInTheSubjectGoesOnToTheText) {
    SendMailWindow w;
    w.window->activateWindow();
    // The focus can only be followed in an active window, so the test stops here if activation
    // fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window));
    w.edsSubject->setFocus();
    QTest::keyClicks(w.edsSubject, "Bug");
    QTest::keyClick(w.edsSubject, Qt::Key_Return);
    EXPECT_TRUE(w.queue.empty()) << "Enter sends nothing";
    // Enter must not trigger the send button as a default button would, so the window is still
    // open.
    EXPECT_FALSE(w.closedAndFreed());
    EXPECT_TRUE(w.questions.empty());
    // Asserted because the next step types into whichever widget has the focus.
    ASSERT_EQ(QApplication::focusWidget(), w.Memo1);
    QTest::keyClicks(QApplication::focusWidget(), "text");
    EXPECT_EQ(w.Memo1->toPlainText(), "text");
}

TEST(SendMail, MessageWithoutTextIsSentOnlyWhenConfirmed) {
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        SendMailWindow w;
        w.answerYes = yes;
        w.edsSubject->setText(QStringLiteral("Subject only"));
        // Blanks and a line break count as no text, so the question is asked although the box is
        // not empty.
        w.Memo1->setPlainText(QStringLiteral(" \n "));
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        ASSERT_EQ(w.questions.size(), 1u);
        EXPECT_EQ(w.questions[0], "Send Mail To Author|The message has no text. Send it anyway?");
        // After a no nothing is queued and the window stays open for more writing; after a yes the
        // mail is queued and the window goes.
        EXPECT_EQ(w.queue.size(), yes ? 1u : 0u);
        EXPECT_EQ(w.closedAndFreed(), yes);
    }
    SendMailWindow written;
    written.Memo1->setPlainText(QStringLiteral("text"));
    QTest::mouseClick(written.cmdOk, Qt::LeftButton);
    EXPECT_TRUE(written.questions.empty()) << "a text goes without a question";
    EXPECT_EQ(written.queue.size(), 1u);
}

TEST(SendMail, CancelAndEscapeCloseWithoutQueueing) {
    for (bool escape : {false, true}) {
        SendMailWindow w;
        // Both fields are filled, so an empty queue can only come from the way the window was
        // closed.
        w.edsSubject->setText(QStringLiteral("Not sent"));
        w.Memo1->setPlainText(QStringLiteral("text"));
        if (escape)
            QTest::keyClick(w.window, Qt::Key_Escape);
        else
            QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
        EXPECT_TRUE(w.queue.empty()) << (escape ? "escape" : "cancel");
        EXPECT_TRUE(w.closedAndFreed()) << (escape ? "escape" : "cancel");
    }
}

// The queue refuses what it could not send; the window then stays open with
// the user's text rather than dropping it unseen.
TEST(SendMail, RefusedMailKeepsTheWindowAndItsText) {
    struct Row {
        const char* name;
        std::string supportAddress;
        QString memo;
    };
    // The line break in the first address would start a second command in the mail session, so the
    // queue must refuse it.
    const Row rows[] = {
        {"address breaking its command line", "help@support.example\r\nRCPT TO:<x@y.example>", "text"},
        {"a NUL in the text", "help@support.example", QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SendMailWindow w(options(row.supportAddress));
        w.edsSubject->setText(QStringLiteral("kept"));
        w.Memo1->setPlainText(row.memo);
        // If the text box drops the NUL, there is nothing left to refuse. GTEST_SKIP leaves the
        // whole test, not just this pass, so this row has to stay the last.
        if (!w.Memo1->toPlainText().contains(QChar(0)) && row.memo.contains(QChar(0)))
            GTEST_SKIP() << "the text box drops NUL characters";
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        EXPECT_TRUE(w.queue.empty());
        // Asserted, as the lines below use the window and its controls.
        ASSERT_FALSE(w.closedAndFreed());
        EXPECT_TRUE(w.window->isVisible());
        EXPECT_EQ(w.edsSubject->text(), "kept");
        EXPECT_EQ(w.Memo1->toPlainText(), row.memo);
    }
}

TEST(SendMail, TranslatedThroughTheLanguageLibrary) {
    SendMailWindow w(options(), "swedish.so");
    EXPECT_EQ(w.window->windowTitle(), "Skriv till upphovsmannen");
    EXPECT_EQ(w.cmdOk->text(), "&Skicka");
    EXPECT_EQ(w.cmdCancel->text(), "&Avbryt");
    // The window has a single label, so the search needs no name.
    EXPECT_EQ(w.window->findChild<QLabel*>()->text(), utf8("\xC3\x84mne:"));
    // What the user writes is never translated.
    w.edsSubject->setText(QStringLiteral("&Send"));
    w.Memo1->setPlainText(QStringLiteral("&Cancel"));
    // Fields holding the same words as two captions must survive the switch: the button's caption
    // changes back, the user's "&Send" and "&Cancel" stay. No activation is sent here; the switch
    // alone updates the captions.
    w.lang.language.switchLanguage("");
    EXPECT_EQ(w.cmdOk->text(), "&Send");
    EXPECT_EQ(w.edsSubject->text(), "&Send");
    EXPECT_EQ(w.Memo1->toPlainText(), "&Cancel");
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    ASSERT_EQ(w.queue.size(), 1u);
    EXPECT_EQ(w.queue.texts[0], "Subject: &Send\r\n\r\n\r\n&Cancel\r\n");
}

}  // namespace
}  // namespace prv
