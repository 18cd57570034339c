#pragma once
// "prvln32.ini" in the program directory, section "Program": the hosts the
// program talks to on its own behalf. Missing keys keep the built-in values.
#include <string>

#include "core/ports/program_options.h"

namespace prv {

ProgramOptions loadProgramOptions(const std::string& programDir);

}  // namespace prv
