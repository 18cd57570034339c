#pragma once
// A password command: a program whose first line of output is the password
// or the access token, run from an argument list without a shell, so that
// nothing in the settings or the environment can make it run anything else.
// The text the user writes is split as a shell would split words, and no
// more: blanks separate arguments, '...' and "..." keep blanks, a backslash
// takes the next character as it is (in "..." only before " \ and $, as
// there). No variables, globs, pipes or redirections: "$HOME", "*" and "|"
// are arguments as written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prv {

// What a command may print before it is cut off: far more than any secret.
inline constexpr std::size_t kMaxCommandOutput = 64 * 1024;
// How long it may take, by default.
inline constexpr int kPasswordCommandSeconds = 30;

// Nothing for an unfinished quote or a text without a program.
std::optional<std::vector<std::string>> commandArguments(std::string_view text);

// The first line of the output without its CR LF or LF; nothing when that
// line is empty.
std::optional<std::string> firstOutputLine(std::string_view output);

}  // namespace prv
