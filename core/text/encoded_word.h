#pragma once
// Finding RFC 2047 encoded words in a header value.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace prv {

// encoded-word = "=?" charset "?" encoding "?" encoded-text "?="
struct EncodedWord {
    std::size_t begin = 0;  // position of "=?"
    std::size_t end = 0;    // position after "?="
    std::string_view charset;
    char encoding = 'Q';  // 'Q' or 'B', upper case
    std::string_view text;

    // The encoded text decoded to bytes of the word's charset.
    std::string decodedBytes() const;
};

// Walks one value from left to right. Candidates that are not well formed
// (no charset, an encoding other than Q or B, blanks in the encoded text, no
// closing "?=") are passed over and stay ordinary text. The positions of the
// next "?=" and the next blank are remembered, so a long value with many
// "=?" is still read in one pass.
class EncodedWordScanner {
public:
    explicit EncodedWordScanner(std::string_view value) : value_(value) {}

    // The first well-formed encoded word starting at or after from.
    std::optional<EncodedWord> next(std::size_t from);

private:
    std::size_t nextTerminator(std::size_t from);
    std::size_t nextBlank(std::size_t from);

    std::string_view value_;
    std::size_t terminatorFrom_ = 0;
    std::size_t terminatorAt_ = std::string_view::npos;
    bool terminatorKnown_ = false;
    std::size_t blankFrom_ = 0;
    std::size_t blankAt_ = std::string_view::npos;
    bool blankKnown_ = false;
};

}  // namespace prv
