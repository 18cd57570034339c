#pragma once
// What AUTH PLAIN and AUTH LOGIN send (RFC 4616, RFC 4954): base64 text.
#include <string>
#include <string_view>

namespace prv {

std::string base64Encoded(std::string_view bytes);
// "\0user\0password", encoded: the PLAIN initial response.
std::string saslPlainResponse(std::string_view user, std::string_view password);

}  // namespace prv
