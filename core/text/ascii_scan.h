#pragma once
// Quick looks at text that is nearly always plain ASCII (header fields,
// header lines), eight bytes at a time, so that the careful per-character
// work runs only for text that needs it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace prv {

namespace ascii_scan {
inline constexpr std::uint64_t kOnes = 0x0101010101010101;
inline constexpr std::uint64_t kHigh = 0x8080808080808080;

inline std::uint64_t word(std::string_view text, std::size_t at) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + at, sizeof w);
    return w;
}
// Non-zero when a byte of w is below 0x20 (now and then also for a byte
// above such a one).
inline std::uint64_t controlsIn(std::uint64_t w) { return (w - kOnes * 0x20) & ~w & kHigh; }
// Non-zero exactly when a byte of w is 0x7F or above.
inline std::uint64_t nonAsciiOrDeleteIn(std::uint64_t w) { return (w | ((w & ~kHigh) + kOnes)) & kHigh; }
}  // namespace ascii_scan

// Whether every byte is printable ASCII (0x20 to 0x7E) or a tab.
inline bool isPlainAscii(std::string_view text) {
    using namespace ascii_scan;
    const auto plain = [](char c) { return (c >= 0x20 && c < 0x7F) || c == '\t'; };
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        const std::uint64_t w = word(text, i);
        if (nonAsciiOrDeleteIn(w) != 0) return false;
        if (controlsIn(w) == 0) continue;
        for (std::size_t k = i; k < i + 8; ++k) {
            if (!plain(text[k])) return false;
        }
    }
    for (; i < text.size(); ++i) {
        if (!plain(text[i])) return false;
    }
    return true;
}

// Whether a byte is below 0x20: CR, LF, TAB, NUL and the other controls.
inline bool hasControl(std::string_view text) {
    using namespace ascii_scan;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        if (controlsIn(word(text, i)) == 0) continue;
        for (std::size_t k = i; k < i + 8; ++k) {
            if (static_cast<unsigned char>(text[k]) < 0x20) return true;
        }
    }
    for (; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) < 0x20) return true;
    }
    return false;
}

// The length of the leading run of ASCII (bytes below 0x80), a word at a
// time: where a check for UTF-8 sequences has to begin.
inline std::size_t asciiPrefix(std::string_view text) {
    using namespace ascii_scan;
    std::size_t i = 0;
    while (i + 8 <= text.size() && (word(text, i) & kHigh) == 0) i += 8;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    return i;
}

}  // namespace prv
