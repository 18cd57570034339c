#pragma once
// Program Manager command strings. One string holds one or more commands:
//
//   commands := { "[" name [ "(" argument { "," argument } ")" ] "]" }
//
// with blanks allowed between the parts. An argument runs to the next comma
// or closing parenthesis outside double quotes, so a quoted argument may hold
// both. Arguments are kept as written (quotes included, surrounding blanks
// dropped): a name loses its quotes, a command line keeps them to tell its
// words apart.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prv::progman {

struct DdeCommand {
    std::string name;
    std::vector<std::string> arguments;  // "()" is one empty argument
};

// The commands in order; nothing when the string breaks the syntax. A blank
// string has no commands.
std::optional<std::vector<DdeCommand>> parseDdeCommands(std::string_view text);

// The argument's text without its double quotes.
std::string unquotedArgument(std::string_view argument);

// A command line's words: blanks outside double quotes separate them, the
// quotes group and are dropped ("" is an empty word).
std::vector<std::string> commandLineWords(std::string_view commandLine);

}  // namespace prv::progman
