/*
 * Turns a mailbox name in IMAP's modified UTF-7 into UTF-8, copying plain characters through and
 * decoding each run between "&" and "-".
 */
#include "platform/imap/imap_client.h"

#include "core/text/utf8.h"

namespace prv {

std::string imapMailboxDisplayName(std::string_view name) {
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+,";
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '&') {
            out += name[i];
            continue;
        }
        const std::size_t end = name.find('-', i + 1);
        // A run without its end, or with a character outside the alphabet, gives the whole name
        // back undecoded, not a half-decoded one.
        if (end == std::string_view::npos) return std::string(name);
        // "&-" is the escaped ampersand itself.
        if (end == i + 1) {
            out += '&';
            i = end;
            continue;
        }
        // Base64 of UTF-16BE, "," for "/".
        std::vector<std::uint16_t> units;
        unsigned bits = 0;
        int count = 0;
        for (std::size_t j = i + 1; j < end; ++j) {
            const std::size_t v = kAlphabet.find(name[j]);
            if (v == std::string_view::npos) return std::string(name);
            bits = (bits << 6) | static_cast<unsigned>(v);
            count += 6;
            // Six bits arrive per character and sixteen leave per unit: "&AOk-" brings 0, 14, 36,
            // so 18 bits holding 932; shifted right by the 2 left over that is 0xE9, "é".
            if (count >= 16) {
                count -= 16;
                units.push_back(static_cast<std::uint16_t>((bits >> count) & 0xFFFF));
            }
        }
        for (std::size_t k = 0; k < units.size(); ++k) {
            std::uint32_t cp = units[k];
            if (cp >= 0xD800 && cp <= 0xDBFF && k + 1 < units.size()) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++k] - 0xDC00);
            }
            appendUtf8(out, static_cast<char32_t>(cp));
        }
        i = end;
    }
    return out;
}

}  // namespace prv
