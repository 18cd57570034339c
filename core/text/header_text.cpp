/*
 * Turns raw header values into readable UTF-8. decodeHeaderText cuts the value into encoded words
 * and the text between them and passes both, in order, to PlainTextBuilder. The builder gathers
 * the bytes of neighbouring words and converts them only when other text, another charset or the
 * end arrives. asOneLine is a separate step that replaces line breaks and tabs by blanks.
 */
#include "core/text/header_text.h"

#include <algorithm>

#include "core/text/ascii_scan.h"
#include "core/text/charset_conversion.h"
#include "core/text/encoded_word.h"
#include "core/text/text_match.h"
#include "core/text/utf8.h"

namespace prv {

namespace {

bool isLinearWhiteSpace(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// Builds the plain text. Adjacent words in one charset are converted
// together: senders split a multibyte character across two words.
class PlainTextBuilder {
public:
    void addText(std::string_view raw) {
        // Pending words stand before this text, so they must be written first to keep the order.
        flushWords();
        std::string utf8;
        appendAsUtf8(utf8, raw);
        out_ += replaceNumericReferences(utf8);
    }

    void addWord(const EncodedWord& word) {
        if (!pendingBytes_.empty() && !equalsNoCase(pendingCharset_, word.charset)) flushWords();
        // A view into the raw value, which has to outlive the builder.
        pendingCharset_ = word.charset;
        pendingBytes_ += word.decodedBytes();
    }

    std::string finish() {
        flushWords();
        // Done last, because decoded words can bring in a NUL as well.
        out_.erase(std::remove(out_.begin(), out_.end(), '\0'), out_.end());
        return std::move(out_);
    }

private:
    void flushWords() {
        if (pendingBytes_.empty()) return;
        out_ += charsetToUtf8(pendingBytes_, pendingCharset_);
        pendingBytes_.clear();
    }

    std::string out_;
    std::string_view pendingCharset_;
    std::string pendingBytes_;
};

}  // namespace

std::string decodeHeaderText(std::string_view raw) {
    // Most fields hold neither encoded words nor references: they are their text.
    const bool plain = raw.find("=?") == std::string_view::npos && raw.find("&#") == std::string_view::npos &&
                       raw.find('\0') == std::string_view::npos && isValidUtf8(raw);
    // A NUL rules out this shortcut too, since only finish() removes it.
    if (plain) return std::string(raw);
    PlainTextBuilder builder;
    EncodedWordScanner scanner(raw);
    std::size_t done = 0;
    bool afterWord = false;
    while (const auto word = scanner.next(done)) {
        const std::string_view between = raw.substr(done, word->begin - done);
        // Blanks are dropped only between two words. Skipping addText also leaves the first word
        // pending, so a character split across both is converted whole.
        if (!(afterWord && isLinearWhiteSpace(between))) builder.addText(between);
        builder.addWord(*word);
        afterWord = true;
        done = word->end;
    }
    builder.addText(raw.substr(done));
    return builder.finish();
}

std::string asOneLine(std::string text) {
    if (!hasControl(text)) return text;
    for (char& c : text) {
        // Each character is replaced singly, so CR LF becomes two blanks and the length stays the
        // same.
        if (c == '\r' || c == '\n' || c == '\t' || c == '\0') c = ' ';
    }
    return text;
}

}  // namespace prv
