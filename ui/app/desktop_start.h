#pragma once
// The desktop program from its command line to the end of its event loop.
#include <string>
#include <vector>

namespace prv {

// Runs inside a constructed QApplication; returns the exit status.
int runDesktopStart(const std::vector<std::string>& args);

}  // namespace prv
