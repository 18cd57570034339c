#pragma once
// UTF-8 helpers for texts that are otherwise plain bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace prv {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Length of the well-formed UTF-8 sequence starting at text[pos]; 0 when the
// bytes there are not one (overlong forms, surrogates and codes above
// U+10FFFF are not well formed).
std::size_t utf8SequenceLength(std::string_view text, std::size_t pos);

// Code point of a sequence that utf8SequenceLength accepted.
char32_t utf8CodePoint(std::string_view sequence);

bool isValidUtf8(std::string_view text);

// Appends the code point encoded as UTF-8; surrogates and codes above
// U+10FFFF become U+FFFD.
void appendUtf8(std::string& out, char32_t code);

// Every byte read as an ISO-8859-1 character.
void appendLatin1AsUtf8(std::string& out, std::string_view bytes);

// Valid UTF-8 as it is, anything else read as ISO-8859-1: the way text of
// unknown origin is shown.
void appendAsUtf8(std::string& out, std::string_view bytes);

}  // namespace prv
