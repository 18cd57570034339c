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
std::vector<std::string> composeMailLines(std::string_view recipient, std::string_view sender,
                                          std::string_view text,
                                          const std::optional<AuthorFacts>& author);

}  // namespace prv
