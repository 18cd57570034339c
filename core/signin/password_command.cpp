/*
 * Splits a command text into arguments in a single pass, and takes the secret out of what a
 * program printed. Both functions depend on their input alone and report unusable input as an
 * empty optional, so a caller has to test the result before using it.
 */
#include "core/signin/password_command.h"

namespace prv {

std::optional<std::vector<std::string>> commandArguments(std::string_view text) {
    std::vector<std::string> arguments;
    std::string current;
    // Kept apart from current being empty, so that a quoted empty argument counts: prog '' gives
    // two arguments, the second one empty.
    bool inWord = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (inWord) arguments.push_back(std::move(current));
            current.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\\') {
            if (++i >= text.size()) return std::nullopt;
            current += text[i];
        } else if (c == '\'') {
            // No escapes inside single quotes: the next one ends the part, and text right after it
            // joins the same word, so a'b c'd is "ab cd".
            const std::size_t end = text.find('\'', i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            current.append(text.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '"') {
            for (++i;; ++i) {
                if (i >= text.size()) return std::nullopt;
                if (text[i] == '"') break;
                if (text[i] == '\\' && i + 1 < text.size() &&
                    (text[i + 1] == '"' || text[i + 1] == '\\' || text[i + 1] == '$')) {
                    ++i;
                }
                current += text[i];
            }
        } else {
            current += c;
        }
    }
    if (inWord) arguments.push_back(std::move(current));
    // Text that starts with '' has an empty program name and is turned down like blank text.
    if (arguments.empty() || arguments.front().empty()) return std::nullopt;
    return arguments;
}

std::optional<std::string> firstOutputLine(std::string_view output) {
    // Without a line feed, find gives npos and the whole output is the line.
    std::string_view line = output.substr(0, output.find('\n'));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) return std::nullopt;
    return std::string(line);
}

}  // namespace prv
