#pragma once
// StartProgram: one command text names a program with its arguments, or a
// document or URL to open with the desktop's default handler.
#include <optional>
#include <string>
#include <string_view>

namespace prv {

struct ProgramCommand {
    std::string program;           // the program part, unquoted
    std::string arguments;         // everything after it, as typed
    std::string workingDirectory;  // the program part's directory
};

// Nothing when the trimmed text has one character or fewer.
std::optional<ProgramCommand> parseProgramCommand(std::string_view command);

// Starts or opens the command; a failure is silent.
void startProgram(std::string_view command);

}  // namespace prv
