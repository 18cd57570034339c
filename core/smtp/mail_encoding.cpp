/*
 * Rewrites text with bytes outside ASCII so that it can stand in mail headers and bodies. The
 * charset is judged from the bytes alone and named in each encoded word. Header values and body
 * lines are both built up from small encoded units, and a new line is begun before a unit that
 * would not fit, so that no escape is cut in two.
 */
#include "core/smtp/mail_encoding.h"

#include <algorithm>

#include "core/text/utf8.h"

namespace prv {
namespace {

constexpr std::size_t kMaxEncodedLine = 76;
constexpr char kHex[] = "0123456789ABCDEF";

// High half first, in capitals: byte 0xE9 gives "=E9".
std::string escaped(unsigned char byte) { return {'=', kHex[byte >> 4], kHex[byte & 15]}; }

bool isAscii(std::string_view text) {
    for (const char c : text) {
        // char may be signed, and a byte from 0x80 up would then compare as negative without the
        // cast.
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// RFC 2047 section 5 (3): what may stand as it is in a "Q" encoded word
// anywhere in a header.
bool isPlainInWord(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '!' || c == '*' || c == '+' || c == '-' || c == '/';
}

}  // namespace

std::string_view charsetOf(std::string_view text) {
    if (isAscii(text)) return "us-ascii";
    // Every byte has a meaning in ISO-8859-1, so it serves for whatever is not valid UTF-8.
    return isValidUtf8(text) ? "UTF-8" : "ISO-8859-1";
}

std::vector<std::string> encodedHeaderValue(std::string_view value, std::size_t used) {
    if (isAscii(value)) return {std::string(value)};
    const std::string_view charset = charsetOf(value);
    const std::string open = "=?" + std::string(charset) + "?Q?";
    const std::string_view close = "?=";
    std::vector<std::string> pieces;
    std::string word;
    // used must not exceed 76, as the subtraction is unsigned. After "Subject: " (9) there is room
    // for 67: 12 go to "=?UTF-8?Q?" and "?=", which leaves 55 for the text, or nine two-byte
    // characters of 6 each.
    std::size_t room = kMaxEncodedLine - used;  // for the word on this line
    for (std::size_t i = 0; i < value.size();) {
        // A UTF-8 character is never split across two words.
        const std::size_t length = charset == "UTF-8" ? std::max<std::size_t>(utf8SequenceLength(value, i), 1) : 1;
        std::string encoded;
        for (const char c : value.substr(i, length)) {
            // In "Q" text a blank is written "_"; a real underscore is not in the plain set and so
            // becomes "=5F".
            encoded += c == ' ' ? std::string("_") : isPlainInWord(c) ? std::string(1, c)
                                                                     : escaped(static_cast<unsigned char>(c));
        }
        i += length;
        // A word takes its first character whatever the room, so no empty word is written.
        if (!word.empty() && open.size() + word.size() + encoded.size() + close.size() > room) {
            pieces.push_back((pieces.empty() ? "" : " ") + open + word + std::string(close));
            word.clear();
            room = kMaxEncodedLine - 1;  // after the folding blank
        }
        word += encoded;
    }
    // The last word is never empty here: the value has at least one non-ASCII byte, and each pass
    // ends by adding to word.
    pieces.push_back((pieces.empty() ? "" : " ") + open + word + std::string(close));
    return pieces;
}

std::vector<std::string> quotedPrintableLines(std::string_view line) {
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        const auto byte = static_cast<unsigned char>(c);
        const bool blank = c == ' ' || c == '\t';
        // A blank at the end of a line would be lost on the way (rule 3).
        const bool plain = (byte >= 33 && byte <= 126 && c != '=') || (blank && i + 1 < line.size());
        const std::string token = plain ? std::string(1, c) : escaped(byte);
        // One column is held back for the soft break: 76 letters "a" become 75 and "=", then a
        // line with the last one.
        if (current.size() + token.size() > kMaxEncodedLine - 1) {
            lines.push_back(current + "=");
            current.clear();
        }
        current += token;
    }
    // Added even when empty, so an empty line of text gives one empty line and not none.
    lines.push_back(std::move(current));
    return lines;
}

}  // namespace prv
