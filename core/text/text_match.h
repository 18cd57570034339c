#pragma once
// Case-insensitive search and the filter-list match.
#include <string>
#include <string_view>
#include <vector>

namespace prv {

// 1-based position of needle in haystack compared without regard to case; 0 when absent.
std::size_t findNoCase(std::string_view needle, std::string_view haystack);

// True when some entry, non-empty after trimming blanks, occurs in the value
// as a substring, compared without regard to case.
bool listMatch(const std::vector<std::string>& list, std::string_view value);

std::string trimBlanks(std::string_view text);

// Equal when compared without regard to ASCII case (charset names, tokens).
bool equalsNoCase(std::string_view a, std::string_view b);

// The fields of a line between separators; an empty line is one empty field.
std::vector<std::string_view> splitFields(std::string_view line, char separator);

}  // namespace prv
