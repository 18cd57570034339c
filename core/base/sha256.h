#pragma once
// SHA-256 (FIPS 180-4), for the PKCE code challenge only.
#include <array>
#include <cstdint>
#include <string_view>

namespace prv {

std::array<std::uint8_t, 32> sha256(std::string_view bytes);

}  // namespace prv
