// The news window through its real widgets: the server's text is shown as
// plain text, line by line.
#include "ui/dialogs/tfrm_web_msg.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

#include "tests/ui/dialogs/dialogs_fixture.h"

namespace prv {
namespace {

using test::control;
using test::utf8;

// Holds one news window for a test. The window is made on the heap because closing it makes it
// delete itself, so the test can't keep it as a plain member; the QPointer tells whether it still
// exists.
struct NewsWindow {
    explicit NewsWindow(const char* library = "") : lang(library) {
        window = new TfrmWebMsg(lang.language);
        cmdClose = control<QPushButton>(*window, "cmdClose");
        text = window->findChild<QPlainTextEdit*>();
        EXPECT_NE(text, nullptr);
    }
    // This body runs before the members are destroyed, so the window goes while lang still exists.
    // After a close that already freed the window, the QPointer is null and delete does nothing.
    ~NewsWindow() { delete window.data(); }

    // The QPointer turns null only when the object is really destroyed, so a window that is merely
    // hidden gives false. Postponed deletions have to run first, or a window waiting for its
    // deletion would still count as alive.
    bool closedAndFreed() {
        test::deletePostponed();
        return window.isNull();
    }

    test::DialogLanguage lang;
    QPointer<TfrmWebMsg> window;
    // This pointer and text are plain ones into the window's children. They dangle once the window
    // has freed itself, so don't use them after closedAndFreed returns true.
    QPushButton* cmdClose = nullptr;
    QPlainTextEdit* text = nullptr;
};

TEST(NewsWindow, MarkupFromTheServerIsShownAsItsCharacters) {
    const char* news = "<b>bold</b> &amp; <a href=\"http://x.example/\">link</a> <img src=x onerror=y>";
    NewsWindow w;
    w.window->setNewsText(news);
    w.window->show();
    // Only a plain-text box: no widget of the window can take the text as rich text.
    EXPECT_EQ(w.window->findChildren<QTextEdit*>().size(), 0);
    // Rich text would lose its tags here and turn &amp; into a single &, so equality with the sent
    // string shows that nothing was interpreted.
    EXPECT_EQ(w.text->toPlainText(), QString::fromLatin1(news));
    EXPECT_EQ(w.text->document()->blockCount(), 1);
    EXPECT_TRUE(w.text->isReadOnly());
}

TEST(NewsWindow, LineBreaksOfTheNewsFileShowAsLines) {
    struct Row {
        const char* name;
        const char* news;
        QStringList lines;
    };
    // A break at the end opens one more line: "a\r\n\r\nb\r\n" gives "a", "", "b" and a last "".
    // The byte E9 before a carriage return is no valid UTF-8 and has to come out as one Latin-1
    // letter, while C3 A9 is valid UTF-8 and has to become one letter, not two.
    const Row rows[] = {
        {"CR LF", "First line\r\nSecond line", {"First line", "Second line"}},
        {"empty line kept", "a\r\n\r\nb\r\n", {"a", "", "b", ""}},
        {"bare LF", "a\nb", {"a", "b"}},
        {"Latin-1 bytes", "caf\xE9\r\nna\xEFve", {utf8("caf\xC3\xA9"), utf8("na\xC3\xAFve")}},
        {"UTF-8 bytes", "caf\xC3\xA9", {utf8("caf\xC3\xA9")}},
        {"nothing", "", {""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NewsWindow w;
        w.window->setNewsText(row.news);
        QStringList shown;
        // The walk goes over the document's blocks, so it checks the lines the box really holds
        // and not a string split by the test.
        for (QTextBlock block = w.text->document()->begin(); block.isValid(); block = block.next())
            shown.append(block.text());
        EXPECT_EQ(shown, row.lines);
        EXPECT_FALSE(w.text->toPlainText().contains(QLatin1Char('\r')));
    }
}

TEST(NewsWindow, HeadingPicturesTextBoxAndButton) {
    NewsWindow w;
    w.window->setNewsText("news");
    w.window->show();
    EXPECT_EQ(w.window->windowTitle(), "Parvolant News!");
    // Qt::Tool consists of several bits and testFlag wants them all, so an ordinary dialog window
    // does not pass.
    EXPECT_TRUE(w.window->windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(w.window->isModal());

    QLabel* heading = control<QLabel>(*w.window, "Label1");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), "Newsflash!");
    EXPECT_TRUE(heading->font().bold());
    // Both halves are rounded to whole pixels, hence the small tolerance instead of equality.
    EXPECT_LE(std::abs(heading->geometry().center().x() - w.window->width() / 2), 2);
    // The program's own picture at each side, from the program directory,
    // in the size drawn for it.
    QImageReader reader(QStringLiteral(PRV_BINARY_DIR "/bin/gotmail.ico"));
    QImage drawn;
    // An icon file can hold several sizes. The loop keeps the last picture 32 pixels wide, and
    // drawn stays null when there is none, which the next check catches.
    for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i)
        if (const QImage image = reader.read(); image.width() == 32) drawn = image;
    ASSERT_FALSE(drawn.isNull());
    for (const char* name : {"Image1", "Image2"}) {
        QLabel* image = control<QLabel>(*w.window, name);
        ASSERT_NE(image, nullptr);
        // QImage compares the format as well as the pixels, so both sides are brought to one
        // format first.
        EXPECT_EQ(image->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                  drawn.convertToFormat(QImage::Format_ARGB32))
            << name;
    }
    EXPECT_LT(control<QLabel>(*w.window, "Image1")->x(), heading->x());
    EXPECT_GT(control<QLabel>(*w.window, "Image2")->x(), heading->x());

    EXPECT_EQ(w.text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(w.text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Wrapping at the widget's width is what allows the horizontal bar to be off: no line can run
    // out of reach.
    EXPECT_EQ(w.text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(w.cmdClose->text(), "&Close");
    EXPECT_TRUE(w.cmdClose->isDefault());
    EXPECT_LE(std::abs(w.cmdClose->geometry().center().x() - w.window->width() / 2), 1);

    const QPoint screenCentre = w.window->screen()->availableGeometry().center();
    // The two offsets are added up: 2 pixels across and 2 down still pass, 3 and 2 do not. The
    // frame counts, so the title bar is part of what is centred.
    EXPECT_LE((w.window->frameGeometry().center() - screenCentre).manhattanLength(), 4);
}

TEST(NewsWindow, CloseEnterAndEscapeCloseAndFreeTheWindow) {
    enum class How { Click, Enter, Escape };
    // Each way of closing destroys its window, so each one needs a window of its own.
    for (How how : {How::Click, How::Enter, How::Escape}) {
        NewsWindow w;
        w.window->setNewsText("news");
        w.window->show();
        bool destroyed = false;
        QObject::connect(w.window, &QObject::destroyed, [&destroyed] { destroyed = true; });
        // The keys are sent to the window itself and not to the button, so they must work without
        // a click on Close.
        if (how == How::Click)
            QTest::mouseClick(w.cmdClose, Qt::LeftButton);
        else
            QTest::keyClick(w.window, how == How::Enter ? Qt::Key_Return : Qt::Key_Escape);
        // The number printed on failure is the place in How: 0 for Click, 1 for Enter, 2 for
        // Escape.
        EXPECT_TRUE(w.closedAndFreed()) << int(how);
        EXPECT_TRUE(destroyed) << int(how);
    }
}

TEST(NewsWindow, TranslatedButTheNewsStaysAsSent) {
    NewsWindow w("swedish.so");
    // The news consists of the English captions of the heading and the button. A translation that
    // ran over all texts of the window would turn them into "Nyheter!" and the Swedish button
    // text, so this is the input that would show it.
    w.window->setNewsText("Newsflash!\r\n&Close");
    w.window->show();
    EXPECT_EQ(w.window->windowTitle(), "Parvolant-nytt!");
    EXPECT_EQ(control<QLabel>(*w.window, "Label1")->text(), "Nyheter!");
    EXPECT_EQ(w.cmdClose->text(), utf8("&St\xC3\xA4ng"));
    EXPECT_EQ(w.text->toPlainText(), "Newsflash!\n&Close");
    // The language changes while the window is open: the button has to follow at once, and the
    // news must again stay untouched.
    w.lang.language.switchLanguage("");
    EXPECT_EQ(w.cmdClose->text(), "&Close");
    EXPECT_EQ(w.text->toPlainText(), "Newsflash!\n&Close");
}

}  // namespace
}  // namespace prv
