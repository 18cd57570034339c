#pragma once
// The two encodings of MIME encoded words.
#include <string>
#include <string_view>

namespace prv {

// Value of a hex digit in either case; -1 for any other character.
int hexDigitValue(char c);

// RFC 2045 Base64: characters outside the alphabet are skipped, "=" ends the
// data; a last group of two or three characters gives one or two bytes.
std::string decodeBase64(std::string_view text);

// RFC 2047 "Q": "_" is a blank, "=" and two hex digits is that byte; an "="
// without two hex digits behind it stays as it is.
std::string decodeQEncoding(std::string_view text);

}  // namespace prv
