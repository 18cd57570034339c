#pragma once
// Header field values (To, From, Subject) as a mail reader shows them.
#include <string>
#include <string_view>

namespace prv {

// Turns a raw header value into plain UTF-8 text: every RFC 2047 encoded word
// decoded ("Q" or "B", either case) and converted from its charset, blanks
// between adjacent encoded words dropped, other text kept; HTML numeric
// character references ("&#65;") replaced. The result never holds a NUL.
std::string decodeHeaderText(std::string_view raw);

// Replaces "&#NNN;" by the character (UTF-8 for codes above 127); a "&#"
// without digits and ";" stays as it is.
std::string replaceNumericReferences(std::string_view text);

}  // namespace prv
