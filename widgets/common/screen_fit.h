#pragma once
// Windows stay where they can be reached: inside the available area of the
// screen they are on, at their stored frame position where that allows.
#include <QPoint>
#include <QRect>

class QWidget;

namespace prv {

// The frame made no larger than the area, then moved inside it.
QRect fitIntoArea(const QRect& frame, const QRect& area);

// The available area of the screen holding the point; the primary screen's
// when none does.
QRect availableAreaAt(QPoint point);

// Puts the window's frame at framePos, kept inside the available area (the
// window shrinks if it is larger). A window manager that adds the frame
// only when the window is first shown would push the window down by its
// height; the position is taken again once the window is on the screen.
void placeFrame(QWidget& window, QPoint framePos);

// Centres the window on its parent's window when that is shown, else on the
// screen, inside the available area.
void centreOnParentOrScreen(QWidget& window);

// The same for a window about to be shown whose size is known only then
// (a message box): centred as soon as the event loop turns.
void centreWhenShown(QWidget& window);

}  // namespace prv
