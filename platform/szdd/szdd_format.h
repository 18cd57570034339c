#pragma once
// The "SZDD" compressed-file format that setup sets ship their files in:
//
//   magic      "SZDD" 0x88 0xF0 0x27 0x33
//   mode       'A'
//   last char  the character the compressed file's name lost (unused here)
//   size       expanded size, 32-bit little-endian
//   body       LZSS: a flag byte, then eight tokens, flag bits LSB first;
//              1 = one literal byte, 0 = a match of two bytes b0 b1 naming
//              window position b0 | (b1 & 0xF0) << 4 and length (b1 & 0x0F) + 3.
//              The 4096-byte window starts filled with blanks, writing at 4096 - 16.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace prv::szdd {

inline constexpr std::size_t kHeaderSize = 14;

enum class ExpandError {
    None,
    NotCompressed,       // no SZDD magic: the file is stored as it is
    ShortHeader,         // magic, but the header is cut off
    UnknownMode,         // a compression mode other than 'A'
    Truncated,           // input ends inside a match, or before the declared size
    LongerThanDeclared,  // the body expands past the declared size
};

const char* describe(ExpandError error);

// True when the bytes begin with the eight magic bytes.
bool hasMagic(std::span<const std::uint8_t> bytes);

struct Expansion {
    ExpandError error = ExpandError::None;
    std::vector<std::uint8_t> bytes;  // empty unless error is None
};

// Expands a whole compressed file. Never reads past the input, and never
// produces more than the declared size plus one match before it stops.
Expansion expand(std::span<const std::uint8_t> file);

}  // namespace prv::szdd
