#pragma once

namespace prv {

// Gives memory the process no longer uses back to the system; called when
// the program goes back to waiting (after a check, after hiding a window).
void trimWorkingSet();

}  // namespace prv
