#pragma once
// Where the small dialogs appear.
class QWidget;

namespace prv {

// Moves a top-level window to the middle of the screen it is on (the primary
// screen when it has none yet).
void centreOnScreen(QWidget& window);

}  // namespace prv
