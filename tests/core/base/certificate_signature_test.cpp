// The digest of a certificate's signature, read from its DER bytes.
#include "core/base/certificate_signature.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace prv {
namespace {

std::string fixture(const std::string& name) {
    std::ifstream in(PRV_SOURCE_DIR "/tests/core/base/data/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CertificateSignature, ShaOneIsNamedAndSha256IsNot) {
    const std::string sha1 = fixture("sha1_signed.der");
    const std::string sha256 = fixture("sha256_signed.der");
    ASSERT_FALSE(sha1.empty());
    ASSERT_FALSE(sha256.empty());
    EXPECT_EQ(weakSignatureDigest(sha1), "SHA-1");
    EXPECT_EQ(weakSignatureDigest(sha256), "");
    // Cut short anywhere, it is no certificate, and nothing is read past its end.
    for (std::size_t size = 0; size < sha1.size(); ++size) {
        EXPECT_EQ(weakSignatureDigest(std::string_view(sha1).substr(0, size)), "") << size;
    }
    EXPECT_EQ(weakSignatureDigest("not a certificate"), "");
}

}  // namespace
}  // namespace prv
