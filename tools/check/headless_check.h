#pragma once
#include "tools/check/command_line.h"

namespace prv {

// Runs the command with the real clock, socket and files; returns the exit status.
int runHeadless(const CheckCommand& command);

}  // namespace prv
