#pragma once
// Mail text that travels 7-bit clean: header text as RFC 2047 encoded words,
// body lines as quoted-printable (RFC 2045 section 6.7).
#include <string>
#include <string_view>
#include <vector>

namespace prv {

// The charset a text of plain bytes is in, as far as it can be told:
// "us-ascii", "UTF-8" or "ISO-8859-1".
std::string_view charsetOf(std::string_view text);

// A header value of unstructured text: the value itself when it is ASCII,
// else "Q" encoded words, each with whole characters only. The first piece
// follows the field name (`used` characters of its line are taken), each
// further one is a folded line of its own (it begins with a blank); no line
// exceeds 76 characters.
std::vector<std::string> encodedHeaderValue(std::string_view value, std::size_t used);

// One line of text as quoted-printable lines of at most 76 characters, each
// but the last ending in a soft line break "=".
std::vector<std::string> quotedPrintableLines(std::string_view line);

}  // namespace prv
