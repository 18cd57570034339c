/*
 * Converts mailbox names between modified UTF-7 and UTF-8. Decoding copies printable ASCII and
 * feeds each run between "&" and "-" through a bit buffer that rebuilds UTF-16 units and joins
 * surrogate pairs. Encoding gathers UTF-16 units until a printable character or the end of the
 * name has them written as one run. Decoding refuses malformed input, while encoding takes any
 * bytes.
 */
#include "core/imap/modified_utf7.h"

#include <cstdint>
#include <vector>

#include "core/text/utf8.h"

namespace prv {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+,";

// The inverse of kAlphabet. "/" and "=" give -1, so ordinary Base64 with padding signs is refused.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == ',') return 63;
    return -1;
}

// One shifted run, the Base64 between "&" and "-", as UTF-8.
bool decodeRun(std::string_view run, std::string& out) {
    std::uint32_t bits = 0;
    int count = 0;
    std::uint32_t high = 0;  // a high surrogate waiting for its pair
    bool any = false;
    for (char c : run) {
        const int v = sextet(c);
        if (v < 0) return false;
        // Six bits come in per character and a unit leaves once 16 are there. "AOk" brings 18
        // bits: the top 16 are 0x00E9 and two zero bits stay behind as padding.
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        count += 6;
        if (count < 16) continue;
        count -= 16;
        const std::uint32_t unit = (bits >> count) & 0xFFFF;
        bits &= (1u << count) - 1;
        any = true;
        if (high) {
            if (unit < 0xDC00 || unit > 0xDFFF) return false;
            // With high 0xD83D and unit 0xDE00 this is 0x10000 + 0xF400 + 0x200, that is U+1F600.
            appendUtf8(out, static_cast<char32_t>(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00)));
            high = 0;
        } else if (unit >= 0xD800 && unit <= 0xDBFF) {
            high = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        } else {
            appendUtf8(out, static_cast<char32_t>(unit));
        }
    }
    // Left-over bits are padding: fewer than six, all zero.
    return any && !high && count < 6 && bits == 0;
}

}  // namespace

std::optional<std::string> decodeModifiedUtf7(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    std::size_t i = 0;
    while (i < name.size()) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c > 0x7E) return std::nullopt;
        if (c != '&') {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        // "-" is not in the alphabet, so the first one closes the run.
        const std::size_t end = name.find('-', i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        if (end == i + 1) {
            out.push_back('&');
        } else if (!decodeRun(name.substr(i + 1, end - i - 1), out)) {
            return std::nullopt;
        }
        i = end + 1;
    }
    return out;
}

std::string encodeModifiedUtf7(std::string_view utf8) {
    std::string out;
    std::vector<std::uint16_t> units;
    // Runs before each printable character and once at the end, so neighbouring characters outside
    // printable ASCII share one run.
    const auto flush = [&] {
        if (units.empty()) return;
        out.push_back('&');
        std::uint32_t bits = 0;
        int count = 0;
        for (std::uint16_t u : units) {
            bits = (bits << 16) | u;
            count += 16;
            while (count >= 6) {
                count -= 6;
                out.push_back(kAlphabet[(bits >> count) & 0x3F]);
            }
            bits &= (1u << count) - 1;
        }
        // Pads the last bits with zeros on the right: U+00E9 leaves 1001, which becomes 100100, or
        // 36, written as "k".
        if (count > 0) out.push_back(kAlphabet[(bits << (6 - count)) & 0x3F]);
        out.push_back('-');
        units.clear();
    };
    std::size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x20 && c <= 0x7E) {
            flush();
            out += c == '&' ? std::string_view("&-") : std::string_view(&utf8[i], 1);
            ++i;
            continue;
        }
        // Holds the byte's own value, which is already the code point if the byte has to be taken
        // as Latin-1.
        std::uint32_t cp = c;
        std::size_t length = utf8SequenceLength(utf8, i);
        if (length == 0) {
            length = 1;  // not UTF-8: Latin-1
        } else {
            cp = utf8CodePoint(utf8.substr(i, length));
        }
        i += length;
        if (cp >= 0x10000) {
            // The 20 bits left after the subtraction are split into two halves of ten, the high
            // surrogate first, as decodeRun expects them.
            cp -= 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(cp));
        }
    }
    flush();
    return out;
}

}  // namespace prv
