#include "core/smtp/smtp_message.h"

#include <cstdio>

#include "core/base/date_time.h"
#include "core/text/text_match.h"
#include "core/text/utf8.h"

namespace prv {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

void addContentLine(std::vector<std::string>& lines, std::string_view line) {
    std::string& added = lines.emplace_back();
    if (line.starts_with('.')) added.push_back('.');
    added.append(line);
}

// The charset a text of plain bytes is in, as far as it can be told.
std::string_view charsetOf(std::string_view text) {
    bool ascii = true;
    for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return "us-ascii";
    return isValidUtf8(text) ? "UTF-8" : "ISO-8859-1";
}

std::vector<std::string> textLines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t end = text.find(kLineEnd); end != std::string_view::npos; end = text.find(kLineEnd)) {
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end + kLineEnd.size());
    }
    return lines;
}

}  // namespace

std::string formatMailDate(double localDateTime, int utcOffsetMinutes) {
    static constexpr const char* kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const DateTimeParts p = splitDateTime(localDateTime);
    const int offset = utcOffsetMinutes < 0 ? -utcOffsetMinutes : utcOffsetMinutes;
    char out[64];
    std::snprintf(out, sizeof out, "%s, %d %s %04d %02d:%02d:%02d %c%02d%02d",
                  kDays[(isoWeekday(localDateTime) + 6) % 7], p.day, kMonths[(p.month + 11) % 12],
                  p.year, p.hour, p.minute, p.second, utcOffsetMinutes < 0 ? '-' : '+', offset / 60,
                  offset % 60);
    return out;
}

std::vector<std::string> composeAutoReplyLines(std::string_view recipient, std::string_view sender,
                                               std::string_view text, const AutoReplyParts& parts) {
    std::vector<std::string> lines;
    addContentLine(lines, std::string("To: ").append(recipient));
    addContentLine(lines, std::string("From: ").append(sender));
    addContentLine(lines, "Date: " + parts.date);
    addContentLine(lines, "Message-ID: " + parts.messageId);
    const std::string_view charset = charsetOf(text);
    addContentLine(lines, "MIME-Version: 1.0");
    addContentLine(lines, std::string("Content-Type: text/plain; charset=").append(charset));
    addContentLine(lines, charset == "us-ascii" ? "Content-Transfer-Encoding: 7bit"
                                                : "Content-Transfer-Encoding: 8bit");
    for (const std::string& line : textLines(parts.headers)) addContentLine(lines, line);
    std::vector<std::string> body = textLines(text);
    auto next = body.begin();
    // The text begins with its "Subject:" line, an empty line may follow.
    if (next != body.end() && equalsNoCase(std::string_view(*next).substr(0, 8), "Subject:")) {
        addContentLine(lines, *next++);
    }
    if (next != body.end() && next->empty()) ++next;
    lines.emplace_back();
    for (; next != body.end(); ++next) addContentLine(lines, *next);
    lines.emplace_back();
    lines.emplace_back(".");
    return lines;
}

std::string subjectOf(std::string_view text) {
    const std::string_view first = text.substr(0, text.find(kLineEnd));
    if (!equalsNoCase(first.substr(0, 8), "Subject:")) return {};
    return trimBlanks(first.substr(8));
}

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
