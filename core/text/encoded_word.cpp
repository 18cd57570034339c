/*
 * Finds encoded words in a header value and decodes their text to bytes, leaving the charset
 * conversion to the caller. next() tries each "=?" in turn, checks charset, encoding letter,
 * terminator and blanks, and either returns the word or goes on to the next candidate. Callers
 * pass the end of the last word as the new start, which lets the remembered terminator and blank
 * positions serve many candidates.
 */
#include "core/text/encoded_word.h"

#include "core/text/transfer_decoding.h"

namespace prv {

namespace {

// RFC 2047 limits a whole word to 75 characters; charset names are short.
constexpr std::size_t kMaxCharsetLength = 64;

bool isBlankOrControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
}

}  // namespace

std::string EncodedWord::decodedBytes() const {
    return encoding == 'B' ? decodeBase64(text) : decodeQEncoding(text);
}

std::size_t EncodedWordScanner::nextTerminator(std::size_t from) {
    // Candidates come in increasing order, so an earlier answer still holds
    // while it lies at or after from.
    if (!terminatorKnown_ || from < terminatorFrom_ ||
        (terminatorAt_ != std::string_view::npos && terminatorAt_ < from)) {
        terminatorAt_ = value_.find("?=", from);
        terminatorFrom_ = from;
        terminatorKnown_ = true;
    }
    return terminatorAt_;
}

// Keeps its answer like nextTerminator. A remembered npos holds for any later start too, so the
// tail is not searched again.
std::size_t EncodedWordScanner::nextBlank(std::size_t from) {
    if (!blankKnown_ || from < blankFrom_ || (blankAt_ != std::string_view::npos && blankAt_ < from)) {
        blankAt_ = std::string_view::npos;
        for (std::size_t i = from; i < value_.size(); ++i) {
            if (isBlankOrControl(value_[i])) {
                blankAt_ = i;
                break;
            }
        }
        blankFrom_ = from;
        blankKnown_ = true;
    }
    return blankAt_;
}

std::optional<EncodedWord> EncodedWordScanner::next(std::size_t from) {
    for (std::size_t begin = value_.find("=?", from); begin != std::string_view::npos;
         begin = value_.find("=?", begin + 1)) {
        const std::size_t charsetStart = begin + 2;
        std::size_t q = charsetStart;
        // The length bound keeps a "=?" without a following "?" from scanning the rest of the
        // value.
        while (q < value_.size() && q - charsetStart <= kMaxCharsetLength && value_[q] != '?' &&
               value_[q] != '=' && !isBlankOrControl(value_[q]))
            ++q;
        // The size test comes before the reads at q and q + 2, so a value cut off after the
        // charset is passed over.
        if (q == charsetStart || q + 2 >= value_.size() || value_[q] != '?' || value_[q + 2] != '?')
            continue;
        const char encoding = value_[q + 1];
        if (encoding != 'Q' && encoding != 'q' && encoding != 'B' && encoding != 'b') continue;
        const std::size_t textStart = q + 3;
        // The search starts behind the third "?", so in "=?x?Q?=41?=" the "?=" at 5 is not taken:
        // the text starts at 6, the terminator is at 9 and the text is "=41".
        const std::size_t terminator = nextTerminator(textStart);
        // Without a "?=" here there is none after any later candidate either.
        if (terminator == std::string_view::npos) return std::nullopt;
        const std::size_t blank = nextBlank(textStart);
        if (blank != std::string_view::npos && blank < terminator) continue;

        EncodedWord word;
        word.begin = begin;
        word.end = terminator + 2;
        // charset and text are views into the scanned value, which must outlive the word.
        word.charset = value_.substr(charsetStart, q - charsetStart);
        word.encoding = (encoding == 'B' || encoding == 'b') ? 'B' : 'Q';
        word.text = value_.substr(textStart, terminator - textStart);
        return word;
    }
    return std::nullopt;
}

}  // namespace prv
