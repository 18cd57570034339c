#include "core/text/visible_text.h"

#include "core/text/ascii_scan.h"
#include "core/text/utf8.h"

namespace prv {
namespace {

bool isBidiControl(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Whether the character at text[pos] (a line end when keepLineEnds) stays.
bool keepsControl(std::string_view text, std::size_t pos, bool keepLineEnds) {
    const char c = text[pos];
    if (c == '\t') return true;
    if (!keepLineEnds) return false;
    return c == '\n' || (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n');
}

std::string visible(std::string_view text, bool keepLineEnds) {
    // Printable ASCII and tabs, as most header text is: nothing to replace.
    if (isPlainAscii(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    if (!isValidUtf8(text)) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto b = static_cast<unsigned char>(text[i]);
            out.push_back(isControl(b) && !keepsControl(text, i, keepLineEnds) ? '?' : text[i]);
        }
        return out;
    }
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8SequenceLength(text, i);
        const std::string_view seq = text.substr(i, n);
        const char32_t c = utf8CodePoint(seq);
        if ((isControl(c) && !keepsControl(text, i, keepLineEnds)) || isBidiControl(c)) {
            appendUtf8(out, kReplacementCharacter);
        } else {
            out.append(seq);
        }
        i += n;
    }
    return out;
}

}  // namespace

std::string visibleLine(std::string_view text) { return visible(text, false); }

std::string visibleText(std::string_view text) { return visible(text, true); }

}  // namespace prv
