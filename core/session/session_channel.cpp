#include "core/session/session_channel.h"

namespace prv {

bool SessionChannel::sendLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (!isSingleLine(line)) return false;
    }
    for (const std::string& line : lines) sendLine(line);
    return true;
}

std::string maskedForLog(std::string_view line) {
    // The log may be sent to a helper; it must not carry the password or the
    // digest made from it.
    for (std::string_view command : {std::string_view("PASS"), std::string_view("APOP")}) {
        if (line.starts_with(command) &&
            (line.size() == command.size() || line[command.size()] == ' ')) {
            return std::string(command) + " xxxxxx";
        }
    }
    // "AUTH PLAIN <initial response>": the mechanism stays readable.
    if (line.starts_with("AUTH ")) {
        const std::size_t argument = line.find(' ', 5);
        if (argument != std::string_view::npos) return std::string(line.substr(0, argument)) + " xxxxxx";
    }
    return std::string(line);
}

}  // namespace prv
