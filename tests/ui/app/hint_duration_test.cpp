/*
 * Sends a tool tip event to two buttons through a HintDuration filter on the application: the
 * button with no duration of its own ends at 30000 ms, the one set to 2000 ms keeps it.
 */
#include "ui/app/hint_duration.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace prv {
namespace {

TEST(HintDuration, AHintStaysThirtySecondsUnlessTheWindowChoseOtherwise) {
    HintDuration hints;
    qApp->installEventFilter(&hints);
    QPushButton plain;
    plain.setToolTip(QStringLiteral("Checks the mailboxes now"));
    QPushButton chosen;
    chosen.setToolTip(QStringLiteral("x"));
    chosen.setToolTipDuration(2000);
    for (QWidget* w : {static_cast<QWidget*>(&plain), static_cast<QWidget*>(&chosen)}) {
        // sendEvent returns after delivery, so the filter has run before the durations are read.
        QHelpEvent hint(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
        QApplication::sendEvent(w, &hint);
    }
    qApp->removeEventFilter(&hints);
    EXPECT_EQ(plain.toolTipDuration(), 30000);
    EXPECT_EQ(chosen.toolTipDuration(), 2000);
}

}  // namespace
}  // namespace prv
