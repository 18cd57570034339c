/*
 * Reads numbers from text without exceptions or locale, leniently in leadingNumber and strictly in
 * isWholeNumber: "12x" gives 12 but fails the strict test.
 */
#include "config/properties/number_text.h"

#include <cstdint>
#include <limits>

namespace prv {

int leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The largest magnitude allowed: 2147483648 for a negative number, one more than int holds,
    // hence 64 bits.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<int>::min())
                                        : std::numeric_limits<int>::max();
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping after each digit keeps the next multiplication from overflowing, however long
        // the text.
        if (value > limit) value = limit;
    }
    return static_cast<int>(negative ? -value : value);
}

bool isWholeNumber(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    // A sign alone is no number.
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace prv
