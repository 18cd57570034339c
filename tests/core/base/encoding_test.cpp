/*
 * Checks SHA-256 against fixed digests, and base64 through round trips, one known text and a list
 * of inputs it must refuse. The last test joins the two: it hashes a text and encodes the raw
 * digest bytes in the URL form. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/base/base64.h"
#include "core/base/sha256.h"

namespace prv {
namespace {

std::string hex(const std::array<std::uint8_t, 32>& digest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : digest) {
        // The high four bits come first, so the byte 0xe3 is written as "e3".
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

// FIPS 180-4's examples, and lengths either side of the padding's block boundary.
TEST(Sha256, KnownDigests) {
    // Padding adds at least 9 bytes, one marker byte and an 8-byte length. 55 + 9 = 64 just fills
    // one block, 56 needs a second, and 119 + 9 = 128 fills two.
    const struct {
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'A'), "8963cc0afd622cc7574ac2011f93a3059b3d65548a77542a1559e3d202e6ab00"},
        {std::string(56, 'A'), "6ea719cefa4b31862035a7fa606b7cc3602f46231117d135cc7119b3c1412314"},
        {std::string(64, 'A'), "d53eda7a637c99cc7fb566d96e9fa109bf15c478410a3f5eb4d4c4e26cd081f6"},
        {std::string(119, 'A'), "17d2f0f7197a6612e311d141781f2b9539c4aef7affd729246c401890e000dde"},
        {std::string(1000, 'A'), "c2e686823489ced2017f6059b8b239318b6364f6dcd835d0a519105a1eadd6e4"},
    };
    for (const auto& c : cases) EXPECT_EQ(hex(sha256(c.input)), c.digest) << c.input.size() << " bytes";
}

TEST(Base64, RoundTripsEveryLengthAndByte) {
    std::string bytes;
    for (int i = 0; i < 300; ++i) {
        // 37 is odd, so any 256 steps in a row give every byte value once; i = 7 gives 270, which
        // wraps to 14. The growing length passes through every remainder by 3, and so every amount
        // of padding.
        bytes.push_back(static_cast<char>(i * 37 + 11));
        const std::string text = base64Encoded(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(base64Decoded(text), bytes) << i;
    }
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end.
    EXPECT_EQ(base64Encoded(std::string("\0user\0pass", 10)), "AHVzZXIAcGFzcw==");
}

TEST(Base64, RefusesWhatIsNotBase64) {
    // Wrong lengths, misplaced padding, line breaks, blanks and the URL alphabet are all refused
    // rather than skipped.
    for (const char* text : {"A", "AB=", "A===", "AB=C", "ab\r\ncd", "ab cd===", "ab-_", "====", "Zm9v\n"}) {
        EXPECT_EQ(base64Decoded(text), std::nullopt) << text;
    }
    // Empty text is valid and gives empty bytes, unlike the nullopt of a refusal.
    EXPECT_EQ(base64Decoded(""), "");
    EXPECT_EQ(base64Decoded("Zm8="), "fo");
}

// RFC 7636 appendix B's verifier and challenge.
TEST(Base64, UrlFormHasNoPaddingAndTheUrlAlphabet) {
    const auto digest = sha256("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
    // The 32 raw bytes are encoded, not their hex text: 44 characters with padding, 43 once the
    // single "=" is dropped.
    const std::string bytes(digest.begin(), digest.end());
    EXPECT_EQ(base64UrlEncoded(bytes), "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

}  // namespace
}  // namespace prv
