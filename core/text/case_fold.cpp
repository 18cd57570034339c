/*
 * Maps capitals to small letters so that texts differing only in case fold to the same bytes.
 * foldCase walks the text one UTF-8 sequence at a time: single bytes are folded directly, longer
 * sequences are decoded, mapped by foldCodePoint and encoded again. A byte outside any valid
 * sequence stays one byte and is not turned into UTF-8.
 */
#include "core/text/case_fold.h"

#include "core/text/utf8.h"

namespace prv {

namespace {

// 0xD7 is the multiplication sign; adding 0x20 would turn it into the division sign 0xF7.
bool isLatin1Capital(char32_t c) { return c >= 0xC0 && c <= 0xDE && c != 0xD7; }

char32_t foldCodePoint(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (isLatin1Capital(c)) return c + 0x20;
    if (c == 0x130) return 'i';  // capital I with dot
    // Latin Extended-A: capitals and small letters alternate, with two shifts.
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c % 2 == 0 ? c + 1 : c;
    // In these ranges the odd codes are the capitals: 0x139 becomes 0x13A, and 0x13A stays.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 1 ? c + 1 : c;
    if (c == 0x178) return 0xFF;
    // Greek
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 0x25;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 0x3F;
    if (c == 0x3C2) return 0x3C3;  // final sigma
    // Cyrillic
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

}  // namespace

std::string foldCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t n = utf8SequenceLength(text, pos);
        if (n <= 1) {
            const auto byte = static_cast<unsigned char>(text[pos]);
            // n is 0 where no valid sequence starts, so a lone 0xC9 is taken as Latin-1 and
            // becomes 0xE9.
            const bool capital = (byte >= 'A' && byte <= 'Z') || (n == 0 && isLatin1Capital(byte));
            out += static_cast<char>(capital ? byte + 0x20 : byte);
            ++pos;
            continue;
        }
        appendUtf8(out, foldCodePoint(utf8CodePoint(text.substr(pos, n))));
        pos += n;
    }
    return out;
}

}  // namespace prv
