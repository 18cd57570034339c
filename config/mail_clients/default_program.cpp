#include "config/mail_clients/default_program.h"

namespace prv {

std::string programFromOpenCommand(std::string_view commandLine) {
    // Without a leading quote the first quote found would lie inside the
    // arguments and cut the program path apart.
    if (commandLine.empty() || commandLine.front() != '"') return std::string(commandLine);
    const std::string_view rest = commandLine.substr(1);
    const std::size_t quote = rest.find('"');
    if (quote == std::string_view::npos) return std::string(commandLine);
    return "\"" + std::string(rest.substr(0, quote + 1));
}

}  // namespace prv
