#pragma once
// The mail program named by a file type's open command.
#include <string>
#include <string_view>

namespace prv {

// A command line that starts with a quoted program path gives that quoted
// path without its arguments; any other command line is taken whole.
std::string programFromOpenCommand(std::string_view commandLine);

}  // namespace prv
