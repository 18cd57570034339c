#pragma once
// Base64 (RFC 4648 section 4), as SASL carries its messages, and its URL-safe
// form without padding (section 5), as PKCE carries its challenge.
#include <optional>
#include <string>
#include <string_view>

namespace prv {

std::string base64Encoded(std::string_view bytes);
std::string base64UrlEncoded(std::string_view bytes);  // no "=" padding
// The bytes, or nothing for text that is not base64 (a foreign character, a
// wrong length, padding inside). Empty text is empty bytes.
std::optional<std::string> base64Decoded(std::string_view text);
// The value of one base64 digit, -1 for any other character.
int base64Value(char c);

}  // namespace prv
