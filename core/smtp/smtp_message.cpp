#include "core/smtp/smtp_message.h"

namespace prv {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

void addContentLine(std::vector<std::string>& lines, std::string_view line) {
    std::string& added = lines.emplace_back();
    if (line.starts_with('.')) added.push_back('.');
    added.append(line);
}

}  // namespace

std::vector<std::string> composeMailLines(std::string_view recipient, std::string_view sender,
                                          std::string_view text,
                                          const std::optional<AuthorFacts>& author) {
    std::vector<std::string> lines;
    addContentLine(lines, std::string("To: ").append(recipient));
    addContentLine(lines, std::string("From: ").append(sender));
    for (std::size_t end = text.find(kLineEnd); end != std::string_view::npos;
         end = text.find(kLineEnd)) {
        addContentLine(lines, text.substr(0, end));
        text.remove_prefix(end + kLineEnd.size());
    }
    if (author) {
        addContentLine(lines, "Version: 2.21");
        addContentLine(lines, "OS: " + author->osText);
        addContentLine(lines, std::string("Email: ").append(sender));
        addContentLine(lines, "Date: " + author->date);
    }
    lines.emplace_back();
    lines.emplace_back(".");
    return lines;
}

}  // namespace prv
