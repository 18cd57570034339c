/*
 * Compares MD5 digests with known values, then checks that feeding the input in two pieces gives
 * the same digest as hashing it in one call.
 */
#include "core/base/md5.h"

#include <gtest/gtest.h>

namespace prv {
namespace {

// RFC 1321's suite, and lengths either side of the padding's block boundary.
TEST(Md5, KnownDigests) {
    // Padding adds one byte and an eight-byte length: 55 bytes fill a 64-byte block exactly, 56
    // need a second one, and 119 is 64 + 55.
    const struct {
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {std::string(55, 'A'), "e38a93ffe074a99b3fed47dfbe37db21"},
        {std::string(56, 'A'), "a2f3e2024931bd470555002aa5ccc010"},
        {std::string(64, 'A'), "d289a97565bc2d27ac8b8545a5ddba45"},
        {std::string(119, 'A'), "4f428c9ec478ab46260c143f95b68bd6"},
        {std::string(1000, 'A'), "7644672d049290f0390d9c993c7d343d"},
    };
    for (const auto& c : cases) EXPECT_EQ(md5Hex(c.input), c.digest) << c.input.size() << " bytes";
}

TEST(Md5, PiecesGiveTheDigestOfTheWhole) {
    std::string whole;
    // 130 bytes cover two blocks and two bytes more. As 7 is odd, no byte value repeats, so a lost
    // or swapped byte changes the input.
    for (int i = 0; i < 130; ++i) whole.push_back(static_cast<char>(i * 7 + 1));
    const std::string expected = md5Hex(whole);
    // Both ends are included, so an empty first or second piece is tried too.
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        Md5 md5;
        md5.update(std::string_view(whole).substr(0, cut));
        md5.update(std::string_view(whole).substr(cut));
        std::string hex;
        for (const auto byte : md5.finish()) {
            static constexpr char kHex[] = "0123456789abcdef";
            hex += kHex[byte >> 4];
            hex += kHex[byte & 0x0F];
        }
        EXPECT_EQ(hex, expected) << "cut at " << cut;
    }
}

}  // namespace
}  // namespace prv
