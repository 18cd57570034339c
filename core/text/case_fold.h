#pragma once
// Case folding for comparing texts without regard to case.
#include <string>
#include <string_view>

namespace prv {

// Lower-cases ASCII, and in UTF-8 the Latin-1, Latin Extended-A, Greek and
// Cyrillic capitals. Bytes that are not UTF-8 are read as ISO-8859-1, the
// way 8-bit text of the settings files was compared.
std::string foldCase(std::string_view text);

}  // namespace prv
