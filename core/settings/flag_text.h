#pragma once
// Flags written as text (the legacy settings form and other text sources).
#include <string_view>

namespace prv {

// "0", "FALSE" and " " read as false; anything else reads as true.
bool parseFlagText(std::string_view text);

}  // namespace prv
