#include <algorithm>
#include <array>
#include <cstdint>

#include "core/text/header_text.h"
#include "core/text/transfer_decoding.h"
#include "core/text/utf8.h"

namespace prv {

namespace {

// The ";" must follow within this many characters after "&#".
constexpr std::size_t kReferenceReach = 10;

// Web pages of the time wrote Windows-1252 codes for these; browsers show
// them that way (0 = no such character there, the code is kept).
constexpr std::array<char32_t, 32> kWindows1252From0x80 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Reads the reference starting at text[pos] ("&#"); on success gives the
// character code and the position after the ";".
bool readReference(std::string_view text, std::size_t pos, char32_t& code, std::size_t& end) {
    const std::size_t reach = std::min(text.size(), pos + 2 + kReferenceReach);
    std::size_t i = pos + 2;
    int base = 10;
    if (i < reach && (text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    }
    const std::size_t digitsStart = i;
    std::uint32_t value = 0;
    for (; i < reach && text[i] != ';'; ++i) {
        const int digit = base == 16 ? hexDigitValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0) return false;
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
        if (value > 0x10FFFF) return false;
    }
    if (i == digitsStart || i >= reach) return false;
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return false;
    if (value >= 0x80 && value <= 0x9F && kWindows1252From0x80[value - 0x80] != 0)
        value = kWindows1252From0x80[value - 0x80];
    code = value;
    end = i + 1;
    return true;
}

}  // namespace

std::string replaceNumericReferences(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t done = 0;
    for (std::size_t pos = text.find("&#"); pos != std::string_view::npos; pos = text.find("&#", pos)) {
        char32_t code = 0;
        std::size_t end = 0;
        if (!readReference(text, pos, code, end)) {
            ++pos;
            continue;
        }
        out.append(text.substr(done, pos - done));
        appendUtf8(out, code);
        done = pos = end;
    }
    out.append(text.substr(done));
    return out;
}

}  // namespace prv
