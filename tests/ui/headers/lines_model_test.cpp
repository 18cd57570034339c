// The list model follows the host's lines: appends, changed lines, a clear,
// and a large check that fills and scrolls.
#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSignalSpy>

#include <cstdio>

#include "tests/ui/headers/headers_view_fixture.h"
#include "ui/headers/header_lines_model.h"

namespace prv::test {
namespace {

using LinesModelTest = HeadersViewTest;

// Checks that the view's item model keeps step with the lines the host holds. The host's lines are
// changed first, and the model learns of it only through refreshLine() or clearLines() on the
// view. An index given to refreshLine() updates that row, while -1 takes in whatever was added
// since the last call. The tests read rows back through the model, and signal spies show whether
// rows were inserted, changed or reset.
QString rowText(const HeadersView& view, int row) {
    return view.model()->index(row, 0).data(Qt::DisplayRole).toString();
}

TEST_F(LinesModelTest, AppendsChangesAndClearFollowTheHostLines) {
    QAbstractItemModel& model = *view->model();
    // The spies tell an insert from a reset: a reset would give the same row count but would make
    // a view drop its selection and scroll position.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    host.addMailbox("Work");
    addLine("Work  ( 1 message )", 10000);
    addLine(" ", 10000);
    // The two bytes c3 a9 are one UTF-8 letter, so the row text must be decoded as UTF-8 to match.
    // Mailbox 0 and message 0 give the code 10001, since the message part counts from 1.
    addLine("Subject:\t caf\xc3\xa9", messageCode(0, 0));
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(inserted.count(), 3);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(rowText(*view, 2), QString::fromUtf8("Subject:\t caf\xc3\xa9"));
    EXPECT_EQ(model.index(2, 0).data(HeaderLinesModel::LineCodeRole).toInt(), 10001);

    // Sessions rewrite a heading in place once the count is known.
    host.headerLines.post("Work  ( 2 messages )", 10000, 0);
    view->refreshLine(0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 0);
    EXPECT_EQ(rowText(*view, 0), QStringLiteral("Work  ( 2 messages )"));
    EXPECT_EQ(model.rowCount(), 3);

    host.headerLines.clear();
    view->clearLines();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(reset.count(), 1);
}

TEST_F(LinesModelTest, SeveralLinesAddedBeforeOneRefreshAllBecomeRows) {
    host.headerLines.post("one", 0);
    host.headerLines.post("two", 0);
    // One refresh has to catch up with both posts, not just the last.
    view->refreshLine(-1);
    ASSERT_EQ(view->model()->rowCount(), 2);
    EXPECT_EQ(rowText(*view, 1), QStringLiteral("two"));
}

TEST_F(LinesModelTest, LinesClearedWithoutNoticeResetOnTheNextRefresh) {
    addLine("one", 0);
    addLine("two", 0);
    host.headerLines.clear();
    host.headerLines.post("fresh", 0);
    // The model still has two rows while the host has one, and the old texts are stale; the
    // refresh must notice this and start afresh.
    view->refreshLine(-1);
    ASSERT_EQ(view->model()->rowCount(), 1);
    EXPECT_EQ(rowText(*view, 0), QStringLiteral("fresh"));
}

// The model must hand out the server's text unchanged, with tags and entities as plain characters.
TEST_F(LinesModelTest, ServerMarkupIsShownAsItsOwnText) {
    const std::string subject = "Subject:\t <b>Offer</b> &amp; <a href='x'>more</a>";
    addLine(subject, 0);
    EXPECT_EQ(rowText(*view, 0), QString::fromStdString(subject));
}

TEST_F(LinesModelTest, AHundredThousandLinesFillAndScroll) {
    constexpr int kLines = 100000;
    host.addMailbox("Big");
    show();
    QElapsedTimer timer;
    timer.start();
    addLine("Big  ( 99999 messages )", 10000);
    for (int i = 1; i < kLines; ++i) {
        // i % 9999 runs from 0 to 9998, which keeps the codes between 10001 and 19999 and so
        // inside the first mailbox.
        addLine("Subject:\t message number " + std::to_string(i), messageCode(0, i % 9999));
    }
    QCoreApplication::processEvents();
    // restart() returns the time so far and begins the scroll measurement in one step.
    const qint64 fillMs = timer.restart();
    view->scrollToBottom();
    QCoreApplication::processEvents();
    // Grabbing the viewport forces the rows at the bottom to be drawn, so painting is part of the
    // measured time.
    const QImage bottom = view->viewport()->grab().toImage();
    view->scrollToTop();
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    QCoreApplication::processEvents();
    const qint64 scrollMs = timer.elapsed();
    // The times are only printed; no limit is set on them, so a slow machine does not fail the
    // test.
    std::printf("[ figure   ] %d lines: filled in %lld ms, scrolled and drawn in %lld ms\n", kLines,
                static_cast<long long>(fillMs), static_cast<long long>(scrollMs));

    EXPECT_EQ(view->model()->rowCount(), kLines);
    EXPECT_FALSE(bottom.isNull());
    const QModelIndex last = view->model()->index(kLines - 1, 0);
    // The view was left half way down by the scrolling above, so it must go to the end again
    // before the last row can be visible.
    view->scrollToBottom();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(last)));
    EXPECT_EQ(view->indexAt(view->visualRect(last).center()).row(), kLines - 1);
}

}  // namespace
}  // namespace prv::test
