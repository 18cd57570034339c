#include "webmail/web/web_text.h"

#include <algorithm>
#include <charconv>

#include "core/text/text_match.h"

namespace prv {
namespace {

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
bool sameNoCase(char a, char b) { return upperAscii(a) == upperAscii(b); }
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

}  // namespace

std::size_t findNoCaseFrom(std::string_view text, std::string_view needle, std::size_t from) {
    if (from > text.size()) return std::string_view::npos;
    const auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                                needle.begin(), needle.end(), sameNoCase);
    if (it == text.end() && !needle.empty()) return std::string_view::npos;
    return static_cast<std::size_t>(it - text.begin());
}

bool containsNoCase(std::string_view text, std::string_view needle) {
    return findNoCaseFrom(text, needle) != std::string_view::npos;
}

bool beginsNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string_view withoutCr(std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

std::string_view trimSpaceAndTab(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return out;
}

bool isRequestToken(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || isControl(static_cast<unsigned char>(c));
    });
}

bool isCookieText(std::string_view text) {
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return isControl(static_cast<unsigned char>(c)); });
}

bool isHostText(std::string_view text) {
    if (text.empty()) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-' || c == '_' || c == ':' || c == '[' || c == ']';
    });
}

std::string formEncoded(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
            c == '-' || c == '.' || c == '_') {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

std::string asPageLine(std::string text) {
    for (char& c : text) {
        if (isControl(static_cast<unsigned char>(c))) c = ' ';
    }
    return text;
}

std::optional<Authority> splitAuthority(std::string_view text, int defaultPort) {
    Authority a;
    a.port = defaultPort;
    // "[::1]:80": the colons of an IPv6 address are not the port's.
    const std::size_t bracket = text.rfind(']');
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || (bracket != std::string_view::npos && colon < bracket)) {
        a.host = std::string(text);
    } else {
        a.host = std::string(text.substr(0, colon));
        const std::string_view digits = text.substr(colon + 1);
        if (!digits.empty()) {
            int port = 0;
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
            if (ec != std::errc() || end != digits.data() + digits.size() || port < 1 || port > 65535) {
                return std::nullopt;
            }
            a.port = port;
        }
    }
    if (a.host.size() >= 2 && a.host.front() == '[' && a.host.back() == ']') {
        a.host = a.host.substr(1, a.host.size() - 2);
    }
    return a;
}

}  // namespace prv
