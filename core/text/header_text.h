#pragma once
// Header field values (To, From, Subject) as a mail reader shows them.
#include <string>
#include <string_view>

namespace prv {

// Turns a raw header value into plain UTF-8 text: every RFC 2047 encoded word
// decoded ("Q" or "B", either case) and converted from its charset, blanks
// between adjacent encoded words dropped, other text kept (read as ISO-8859-1
// when it is not UTF-8); HTML numeric character references ("&#65;", as the
// web-mail pages write them) replaced in that other text, not inside decoded
// words. A malformed word stays as it is. The result is valid UTF-8 and
// never holds a NUL.
std::string decodeHeaderText(std::string_view raw);

// One header value is one line in the header window: CR, LF, TAB and NUL
// become blanks.
std::string asOneLine(std::string text);

// Replaces "&#NNN;" by the character (UTF-8 for codes above 127); a "&#"
// without digits and ";" stays as it is.
std::string replaceNumericReferences(std::string_view text);

}  // namespace prv
