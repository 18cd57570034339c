#pragma once
// The lines of one mail as they follow "354": "To:", "From:", the queued
// text, the facts added to mail for the author, and the end mark.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prv {

// Added below the text of mail to the support address.
struct AuthorFacts {
    std::string osText;  // "OS: "
    std::string date;    // "Date: ", as "yy-mm-dd"
};

// Each line without its CR LF. The text is cut at its CR LFs; what follows the
// last one is not part of the mail. A line that begins with "." gets a second
// one (RFC 5321 4.5.2), so that no line of the text can end the mail early.
// The mail ends with an empty line and ".".
// An automatic reply (RFC 3834): To, From, Date, Message-ID, the MIME lines
// naming the text's charset, the reply's own header lines, the text's
// "Subject:" line, an empty line and the body.
struct AutoReplyParts {
    std::string date;       // RFC 5322 date-time
    std::string messageId;  // "<...>"
    std::string headers;    // lines ending in CR LF
};
std::vector<std::string> composeAutoReplyLines(std::string_view recipient, std::string_view sender,
                                               std::string_view text, const AutoReplyParts& parts);

// "Thu, 31 Dec 2026 12:40:05 +0100" for a local time and its offset from UTC.
std::string formatMailDate(double localDateTime, int utcOffsetMinutes);

// The value of the text's first line when it is a "Subject:" line, blanks
// trimmed; empty otherwise.
std::string subjectOf(std::string_view text);

std::vector<std::string> composeMailLines(std::string_view recipient, std::string_view sender,
                                          std::string_view text,
                                          const std::optional<AuthorFacts>& author);

}  // namespace prv
