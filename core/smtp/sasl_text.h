#pragma once
// What AUTH PLAIN sends (RFC 4616): base64 text.
#include <string>
#include <string_view>

#include "core/base/base64.h"

namespace prv {

// "\0user\0password", encoded: the PLAIN initial response.
std::string saslPlainResponse(std::string_view user, std::string_view password);

}  // namespace prv
