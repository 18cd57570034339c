#pragma once
// StartProgram: one command text names a program with its arguments, or a
// document or URL to open with the desktop's default handler.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QObject;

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
// default mail program (xdg-email). With a context, `noProgram` runs later,
// on this thread, when no command is set and the desktop has no mail
// program to start; without one, that goes unsaid.
void startEmailProgram(std::string_view command, QObject* context = nullptr, std::function<void()> noProgram = {});

// Shown when neither is there: what to install, or which setting to fill.
inline constexpr const char* kNoEmailProgramText =
    "No e-mail program is set, and this desktop has none to start. Install one, or enter yours as \"Default "
    "E-mail program\" on the \"Addresses / Paths\" page of the Properties.";

}  // namespace prv
