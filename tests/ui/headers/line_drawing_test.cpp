// How the lines look: the grey of disabled mailboxes, the red of marked
// messages, tab columns and the line height when user drawn, and a plain
// list otherwise. Read from the view's own rendering.
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QScrollBar>
#include <QToolTip>

#include "tests/ui/headers/headers_view_fixture.h"
#include "ui/headers/line_tone.h"

namespace prv::test {
namespace {

// The starting values mean that nothing was found: a line without any drawn text keeps right at -1
// and darkest at 255.
struct Ink {
    int right = -1;      // rightmost pixel that is not background
    int darkest = 255;   // lowest channel of any pixel
    bool red = false;    // a strongly red pixel
    bool grey = false;   // a pixel of the disabled grey
};

// Mailbox 0 is enabled and mailbox 1 disabled, so a line's code alone decides whether grey is
// expected.
class LineDrawingTest : public HeadersViewTest {
protected:
    void SetUp() override {
        HeadersViewTest::SetUp();
        host.addMailbox("Pop", kind::Pop3);
        host.addMailbox("Off", kind::Pop3).bDisabled = 1;
        // Large glyphs, so that stems reach their full colour.
        QFont font = view->font();
        font.setPixelSize(28);
        view->setFont(font);
        view->resize(900, 600);
        show();
    }

    // Renders the viewport and scans the pixels of one row. The row is cut to the picture because
    // a long line is wider than the viewport. Positions are those on screen, so the result depends
    // on how far the view is scrolled, and a row out of sight gives no ink at all.
    Ink inkOf(int line) {
        // The colours of a selection or of the current row would otherwise be counted as ink.
        view->clearSelection();
        view->setCurrentIndex(QModelIndex());
        QCoreApplication::processEvents();  // the view lays out new rows later
        const QImage image = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect rect = view->visualRect(view->model()->index(line, 0)) &
                           QRect(QPoint(0, 0), image.size());
        const QColor background = view->palette().color(QPalette::Base);
        Ink ink;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The differences of the three channels are added: on white, a pixel of 240 in
                // each channel differs by 45 and is background, one of 230 differs by 75 and is
                // ink.
                if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                        std::abs(c.blue() - background.blue()) < 60) {
                    continue;
                }
                ink.right = std::max(ink.right, x);
                ink.darkest = std::min({ink.darkest, c.red(), c.green(), c.blue()});
                // Pure red passes, but the pale red at the smoothed edge of a glyph does not,
                // which is why the font has to be large.
                ink.red = ink.red || (c.red() > 180 && c.green() < 90 && c.blue() < 90);
                // The smoothed edges of black glyphs can fall into this range too, so grey alone
                // does not prove a grey line; darkest has to be looked at as well.
                ink.grey = ink.grey || (std::abs(c.red() - 127) <= 12 && std::abs(c.green() - 127) <= 12 &&
                                        std::abs(c.blue() - 127) <= 12);
            }
        }
        return ink;
    }
};

TEST_F(LineDrawingTest, UserDrawnLinesShowMarksRedAndDisabledMailboxesGrey) {
    view->setUserDrawn(true);
    const int normal = addMessage(0, 0, " 1");
    const int marked = addMessage(0, 1, "! 2");
    const int offHeading = addLine("Off  ( Disabled )", 20000);
    // Marked and in a disabled mailbox at once: grey has to win over red.
    const int offMarked = addMessage(1, 0, "! 3");
    const int info = addLine("Dialing your ISP...", 0);

    const Ink plain = inkOf(normal);
    EXPECT_LT(plain.darkest, 60);
    EXPECT_FALSE(plain.red);
    const Ink red = inkOf(marked);
    EXPECT_TRUE(red.red);
    for (int line : {offHeading, offMarked}) {
        SCOPED_TRACE(line);
        const Ink grey = inkOf(line);
        EXPECT_TRUE(grey.grey);
        EXPECT_FALSE(grey.red);
        EXPECT_GE(grey.darkest, 110);  // nothing darker than the grey
    }
    EXPECT_EQ(lineTone(host, offMarked), LineTone::Disabled);
    // A line without a code draws no text.
    EXPECT_EQ(inkOf(info).right, -1);
}

TEST_F(LineDrawingTest, MarkingAndUnmarkingRepaintsTheLine) {
    view->setUserDrawn(true);
    const int line = addMessage(0, 0, " 1");
    EXPECT_FALSE(inkOf(line).red);
    // The first choice sets the mark, with the question answered yes, and the second one takes it
    // off again.
    choose(line, "Deletemessage1");
    EXPECT_TRUE(inkOf(line).red);
    choose(line, "Deletemessage1");
    EXPECT_FALSE(inkOf(line).red);
}

TEST_F(LineDrawingTest, PlainListHasNoColours) {
    view->setUserDrawn(false);
    const int marked = addMessage(0, 0, "! 1");
    const int disabled = addMessage(1, 0, " 2");
    const int info = addLine("Dialing your ISP...", 0);
    for (int line : {marked, disabled}) {
        const Ink ink = inkOf(line);
        EXPECT_FALSE(ink.red);
        // Dark ink shows that the text is drawn in the normal colour, also for the line of the
        // disabled mailbox.
        EXPECT_LT(ink.darkest, 60);
    }
    EXPECT_GT(inkOf(info).right, 0);  // the plain list shows every text
}

TEST_F(LineDrawingTest, ValuesLineUpInAColumnBehindTheLabels) {
    host.tr.words = {{"Subject", "Betreffzeile der Nachricht"}};
    view->setUserDrawn(true);
    const int from = addLine("From:\tX", 10001);
    const int subject = addLine("Betreffzeile der Nachricht:\tX", 10001);
    const int size = addLine("Size:\tX", 10001);
    const int right = inkOf(from).right;
    // The same single letter ends each line, so equal right edges mean equal column starts. The
    // column has to lie behind the widest label, here the translated subject, and the short labels
    // must use it too.
    EXPECT_GT(right, QFontMetrics(view->font()).horizontalAdvance(
                         QStringLiteral("Betreffzeile der Nachricht:")));
    EXPECT_NEAR(inkOf(subject).right, right, 1);
    EXPECT_NEAR(inkOf(size).right, right, 1);
}

TEST_F(LineDrawingTest, UserDrawnLineIsAsHighAsTheFont) {
    const int line = addLine("Pop  ( Empty )", 10000);
    view->setUserDrawn(true);
    QCoreApplication::processEvents();
    const int height = view->visualRect(view->model()->index(line, 0)).height();
    const int fontHeight = QFontMetrics(view->font()).height();
    EXPECT_GE(height, fontHeight);
    EXPECT_LE(height, fontHeight + 4);
}

TEST_F(LineDrawingTest, MarkupInASubjectIsDrawnAsText) {
    for (bool userDrawn : {true, false}) {
        SCOPED_TRACE(userDrawn);
        view->setUserDrawn(userDrawn);
        const int word = addLine("Subject:\t Offer", 10001);
        // The tags add seven characters, which at this font size take far more than the 20 pixels
        // asked for below.
        const int markup = addLine("Subject:\t <b>Offer</b>", 10001);
        // Tags that were interpreted would leave the same word behind.
        EXPECT_GT(inkOf(markup).right, inkOf(word).right + 20);
    }
}

TEST_F(LineDrawingTest, LongLinesScrollSidewaysToTheirEnd) {
    for (bool userDrawn : {true, false}) {
        SCOPED_TRACE(userDrawn);
        // The host's list and the view's rows are cleared separately; both have to be empty so
        // that the lines of the first pass don't set the width in the second.
        host.headerLines.clear();
        view->clearLines();
        view->setUserDrawn(userDrawn);
        addLine("Pop  ( 1 message )", 10000);  // the first row, short
        const std::string subject = "Subject:\t " + std::string(120, 'w') + " END";
        const int line = addLine(subject, 10001);
        QCoreApplication::processEvents();
        QScrollBar* bar = view->horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << "the longest line, not the first, sets the width";
        const int textWidth = QFontMetrics(view->font()).horizontalAdvance(QString::fromStdString(subject));
        // The largest scroll position plus the visible width is the width that can be reached. It
        // has to cover the text, with 40 pixels allowed for differences in measuring.
        EXPECT_GE(bar->maximum() + view->viewport()->width(), textWidth - 40);
        // inkOf sees only the visible part, so the view is scrolled to its far end first. Ink in
        // the right half then has to come from the end of the line.
        bar->setValue(bar->maximum());
        EXPECT_GT(inkOf(line).right, view->viewport()->width() / 2) << "the end of the line is drawn";
    }
}

TEST_F(LineDrawingTest, ToolTipShowsTheWholeLineAsText) {
    view->setUserDrawn(true);
    const int line = addLine("Subject:\t <b>Offer</b> " + std::string(100, 'x'), 10001);
    const int blank = addLine(" ", 10001);
    const QModelIndex index = view->model()->index(line, 0);
    const QString tip = index.data(Qt::ToolTipRole).toString();
    EXPECT_NE(tip.indexOf(QStringLiteral("&lt;b&gt;Offer&lt;/b&gt; ") + QString(100, QLatin1Char('x'))), -1) << tip.toStdString();
    EXPECT_EQ(tip.indexOf(QStringLiteral("<b>")), -1) << "markup of a server stays text";
    EXPECT_FALSE(view->model()->index(blank, 0).data(Qt::ToolTipRole).isValid()) << "no tip for a blank line";

    const QPoint at = centreOf(line);
    // The event is sent straight to the viewport, so the test need not wait for the mouse to rest
    // on the line.
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), tip);
    // The tip is a window of its own and would otherwise stay up after the test.
    QToolTip::hideText();
}

TEST_F(LineDrawingTest, TonesStayReadableOnTheSelection) {
    struct Case {
        const char* name;
        QColor tone, background, plain;
        bool kept;
    };
    const Case cases[] = {
        {"red on white is kept", QColor(255, 0, 0), Qt::white, Qt::black, true},
        {"grey on white is kept", QColor(127, 127, 127), Qt::white, Qt::black, true},
        {"red on a blue selection", QColor(255, 0, 0), QColor(48, 140, 198), Qt::white, false},
        {"grey on a blue selection", QColor(127, 127, 127), QColor(48, 140, 198), Qt::white, false},
        {"red on a dark red selection", QColor(255, 0, 0), QColor(140, 0, 0), Qt::white, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A tone that already stands out has to come back unchanged. For the others the test asks
        // only for a different colour with a contrast of at least 3, not for a particular one.
        const QColor drawn = readableTone(c.tone, c.background, c.plain);
        EXPECT_GE(contrastRatio(drawn, c.background), 3.0);
        EXPECT_EQ(drawn == c.tone, c.kept);
    }

    // The view itself: a selected marked line on the style's selection.
    view->setUserDrawn(true);
    const int marked = addMessage(0, 0, "! 1");
    QPalette palette = view->palette();
    // Fixed colours make the result independent of the style in use, and a red selection is the
    // hard case for a red mark.
    palette.setColor(QPalette::Highlight, QColor(200, 30, 30));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    view->setPalette(palette);
    view->setCurrentIndex(view->model()->index(marked, 0));
    QCoreApplication::processEvents();
    // inkOf can't be used here, because it clears the very selection that is being tested.
    const QImage image = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect rect = view->visualRect(view->model()->index(marked, 0)) & QRect(QPoint(0, 0), image.size());
    // 1 is the contrast of a colour with itself. The smoothed edges of glyphs blend into the
    // selection, so the best pixel of the row counts and not each one.
    double best = 1;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            best = std::max(best, contrastRatio(image.pixelColor(x, y), QColor(200, 30, 30)));
    EXPECT_GE(best, 3.0) << "the text stands out from the selection";
}

}  // namespace
}  // namespace prv::test
