#include "core/text/text_match.h"

#include <algorithm>

#include "core/text/case_fold.h"

namespace prv {

namespace {

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool sameLetterNoCase(char a, char b) { return upperAscii(a) == upperAscii(b); }

}  // namespace

std::size_t findNoCase(std::string_view needle, std::string_view haystack) {
    if (needle.empty()) return 0;
    const auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(), sameLetterNoCase);
    return it == haystack.end() ? 0 : static_cast<std::size_t>(it - haystack.begin()) + 1;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameLetterNoCase);
}

std::string trimBlanks(std::string_view text) {
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

bool listMatch(const std::vector<std::string>& list, std::string_view value) {
    const std::string foldedValue = foldCase(value);
    return std::any_of(list.begin(), list.end(), [&](const std::string& entry) {
        const std::string trimmed = trimBlanks(entry);
        return !trimmed.empty() && foldedValue.find(foldCase(trimmed)) != std::string::npos;
    });
}

std::vector<std::string_view> splitFields(std::string_view line, char separator) {
    std::vector<std::string_view> out;
    while (true) {
        const std::size_t at = line.find(separator);
        out.push_back(line.substr(0, at));
        if (at == std::string_view::npos) return out;
        line.remove_prefix(at + 1);
    }
}

}  // namespace prv
