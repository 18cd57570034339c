#pragma once
// Conversion of a text in a named character set to UTF-8.
#include <string>
#include <string_view>

namespace prv {

// Converts bytes labelled with a MIME charset name (an RFC 2231 language
// suffix "*en" is allowed) to UTF-8. Never fails: a sequence the charset does
// not define becomes U+FFFD; a charset the system does not know (or a name
// that is not a plain charset token) keeps valid UTF-8 as it is and reads
// anything else as ISO-8859-1.
std::string charsetToUtf8(std::string_view bytes, std::string_view charset);

}  // namespace prv
