#pragma once
// Mailbox names in modified UTF-7 (RFC 3501 section 5.1.3): printable ASCII
// stands for itself, "&-" for "&", and "&...-" holds UTF-16 in Base64 with
// "," for "/".
#include <optional>
#include <string>
#include <string_view>

namespace prv {

// The name as UTF-8; nothing when it is not well formed (then it is shown
// as the server spelled it).
std::optional<std::string> decodeModifiedUtf7(std::string_view name);

// UTF-8 to modified UTF-7; bytes that are not UTF-8 are taken as Latin-1.
std::string encodeModifiedUtf7(std::string_view utf8);

}  // namespace prv
