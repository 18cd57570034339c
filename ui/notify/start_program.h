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

// The e-mail program: the command when one is set, else the desktop's
// default mail program (xdg-email). False when no command is set and the
// desktop has no mail program to start.
bool startEmailProgram(std::string_view command);

// Shown when neither is there: which setting to fill.
inline constexpr const char* kNoEmailProgramText =
    "No e-mail program is set. Enter one as \"Default E-mail program\" on the \"Addresses / Paths\" page of the "
    "Properties.";

}  // namespace prv
