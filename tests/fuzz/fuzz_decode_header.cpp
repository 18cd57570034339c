// Header values come straight from mail servers and web pages: whatever they
// hold, decoding must not crash, must give valid UTF-8 without a NUL, and must
// stay within a fixed multiple of the input's size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/text/header_text.h"
#include "core/text/utf8.h"

namespace {

// One input byte becomes at most a few UTF-8 bytes (a Latin-1 letter, a
// U+FFFD, a character of a multi-character mapping).
constexpr std::size_t kMaxGrowth = 16;

void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);

    const std::string plain = prv::decodeHeaderText(raw);
    require(plain.find('\0') == std::string::npos);
    require(prv::isValidUtf8(plain));
    require(plain.size() <= kMaxGrowth * size + kMaxGrowth);

    // A reference is never shorter than the character it stands for.
    const std::string replaced = prv::replaceNumericReferences(raw);
    require(replaced.size() <= size);
    return 0;
}
