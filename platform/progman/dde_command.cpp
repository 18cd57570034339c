#include "platform/progman/dde_command.h"

namespace prv::progman {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string_view trimmedBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

class CommandReader {
public:
    explicit CommandReader(std::string_view text) : text_(text) {}

    std::optional<std::vector<DdeCommand>> readAll() {
        std::vector<DdeCommand> commands;
        skipBlanks();
        while (pos_ < text_.size()) {
            std::optional<DdeCommand> command = readCommand();
            if (!command) return std::nullopt;
            commands.push_back(std::move(*command));
            skipBlanks();
        }
        return commands;
    }

private:
    std::optional<DdeCommand> readCommand() {
        if (!take('[')) return std::nullopt;
        skipBlanks();
        DdeCommand command;
        while (pos_ < text_.size() && isLetter(text_[pos_])) command.name += text_[pos_++];
        if (command.name.empty()) return std::nullopt;
        skipBlanks();
        if (take('(')) {
            for (;;) {
                std::optional<std::string> argument = readArgument();
                if (!argument) return std::nullopt;
                command.arguments.push_back(std::move(*argument));
                if (take(')')) break;
                if (!take(',')) return std::nullopt;
            }
            skipBlanks();
        }
        if (!take(']')) return std::nullopt;
        return command;
    }

    // Stops before the comma or parenthesis that ends the argument.
    std::optional<std::string> readArgument() {
        const std::size_t start = pos_;
        bool quoted = false;
        for (; pos_ < text_.size(); ++pos_) {
            const char c = text_[pos_];
            if (c == '"') {
                quoted = !quoted;
            } else if (!quoted && (c == ',' || c == ')')) {
                return std::string(trimmedBlanks(text_.substr(start, pos_ - start)));
            }
        }
        return std::nullopt;  // an open quote or parenthesis at the end
    }

    bool take(char c) {
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    void skipBlanks() {
        while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<std::vector<DdeCommand>> parseDdeCommands(std::string_view text) {
    return CommandReader(text).readAll();
}

std::string unquotedArgument(std::string_view argument) {
    std::string text;
    for (char c : argument) {
        if (c != '"') text += c;
    }
    return text;
}

std::vector<std::string> commandLineWords(std::string_view commandLine) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : commandLine) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

}  // namespace prv::progman
