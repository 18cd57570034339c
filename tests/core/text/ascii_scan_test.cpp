#include "core/text/ascii_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace prv {
namespace {

// The word-at-a-time answers are those of a byte-by-byte look, wherever in
// a word (and in the tail after the last whole word) the telling byte lies.
TEST(AsciiScan, AgreesWithAByteByByteLookAtEveryPlace) {
    const auto plain = [](unsigned char c) { return (c >= 0x20 && c < 0x7F) || c == '\t'; };
    for (const unsigned char odd : {0x00, 0x09, 0x0A, 0x0D, 0x1F, 0x20, 0x7E, 0x7F, 0x80, 0xC3, 0xFF}) {
        for (std::size_t size = 1; size <= 20; ++size) {
            for (std::size_t at = 0; at < size; ++at) {
                // The byte before it is the largest that is still plain, so that
                // a borrow or carry across bytes would show.
                std::string text(size, '~');
                text[at] = static_cast<char>(odd);
                const std::string what = "byte " + std::to_string(odd) + " at " + std::to_string(at) +
                                         " of " + std::to_string(size);
                EXPECT_EQ(isPlainAscii(text), plain(odd)) << what;
                EXPECT_EQ(hasControl(text), odd < 0x20) << what;
                EXPECT_EQ(asciiPrefix(text), odd < 0x80 ? size : at) << what;
            }
        }
    }
    EXPECT_TRUE(isPlainAscii(""));
    EXPECT_FALSE(hasControl(""));
    EXPECT_EQ(asciiPrefix(""), 0u);
}

}  // namespace
}  // namespace prv
