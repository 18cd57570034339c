#pragma once
// A fixed-width, NUL-terminated 8-bit text field as the settings file stores it.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace prv {

template <std::size_t Width>
struct FixedText {
    static_assert(Width >= 1);
    char bytes[Width];

    static constexpr std::size_t width() { return Width; }
    // Longest text the field holds; the last byte is always the terminator.
    static constexpr std::size_t capacity() { return Width - 1; }

    std::string str() const { return std::string(view()); }
    std::string_view view() const { return std::string_view(bytes, ::strnlen(bytes, Width)); }
    bool empty() const { return bytes[0] == '\0'; }

    // Stores the text cut to the field's capacity. Bytes after the terminator
    // are left as they were, so that a record read from a file and written
    // back keeps every byte.
    void assign(std::string_view text) {
        const std::size_t n = text.size() < capacity() ? text.size() : capacity();
        std::memcpy(bytes, text.data(), n);
        bytes[n] = '\0';
    }
    FixedText& operator=(std::string_view text) { assign(text); return *this; }
    bool operator==(std::string_view text) const { return view() == text; }
};

}  // namespace prv
