/*
 * Finds a certificate's signature algorithm by stepping over the first few DER elements and looks
 * its identifier up in a table of weak ones. One reader does the parsing: an element's content
 * view leads down into it, and its rest view leads to the sibling that follows. Malformed input
 * and an identifier outside the table give the same empty answer. The views point into the
 * caller's bytes, while the digest names returned are literals.
 */
#include "core/base/certificate_signature.h"

#include <optional>

namespace prv {
namespace {

struct Element {
    unsigned char tag;
    std::string_view content;
    std::string_view rest;  // what follows the element
};

// One DER element: tag, length (short or long form), content.
std::optional<Element> readElement(std::string_view der) {
    if (der.size() < 2) return std::nullopt;
    const unsigned char tag = static_cast<unsigned char>(der[0]);
    std::size_t length = static_cast<unsigned char>(der[1]);
    std::size_t header = 2;
    if (length & 0x80) {
        const std::size_t octets = length & 0x7F;
        // In the long form 0x82 0x01 0x0A means two length octets, 1 * 256 + 10 = 266. No octets
        // would be the indefinite form, which DER does not have, and four at most keep the value
        // within a 32-bit size_t.
        if (octets == 0 || octets > 4 || der.size() < 2 + octets) return std::nullopt;
        length = 0;
        for (std::size_t i = 0; i < octets; ++i) length = length << 8 | static_cast<unsigned char>(der[2 + i]);
        header += octets;
    }
    // The header is known to fit by now, so the subtraction cannot wrap, whereas header + length
    // might.
    if (der.size() - header < length) return std::nullopt;
    return Element{tag, der.substr(header, length), der.substr(header + length)};
}

constexpr unsigned char kSequence = 0x30;
constexpr unsigned char kObjectIdentifier = 0x06;

struct WeakAlgorithm {
    std::string_view oid;  // the identifier's content octets
    std::string_view digest;
};

using namespace std::string_view_literals;
constexpr WeakAlgorithm kWeakAlgorithms[] = {
    {"\x2A\x86\x48\x86\xF7\x0D\x01\x01\x05"sv, "SHA-1"},  // sha1WithRSAEncryption
    {"\x2B\x0E\x03\x02\x1D"sv, "SHA-1"},                  // sha1WithRSASignature (OIW)
    {"\x2A\x86\x48\xCE\x3D\x04\x01"sv, "SHA-1"},          // ecdsa-with-SHA1
    {"\x2A\x86\x48\xCE\x38\x04\x03"sv, "SHA-1"},          // id-dsa-with-sha1
    {"\x2A\x86\x48\x86\xF7\x0D\x01\x01\x04"sv, "MD5"},    // md5WithRSAEncryption
    {"\x2A\x86\x48\x86\xF7\x0D\x01\x01\x02"sv, "MD2"},    // md2WithRSAEncryption
};

}  // namespace

// Certificate ::= SEQUENCE { tbsCertificate SEQUENCE, signatureAlgorithm
// AlgorithmIdentifier, signatureValue BIT STRING }
// AlgorithmIdentifier ::= SEQUENCE { algorithm OBJECT IDENTIFIER, parameters ANY OPTIONAL }
std::string_view weakSignatureDigest(std::string_view der) {
    const auto certificate = readElement(der);
    if (!certificate || certificate->tag != kSequence) return {};
    const auto tbs = readElement(certificate->content);
    if (!tbs || tbs->tag != kSequence) return {};
    // Starting at the rest skips the whole signed body unparsed.
    const auto algorithm = readElement(tbs->rest);
    if (!algorithm || algorithm->tag != kSequence) return {};
    const auto oid = readElement(algorithm->content);
    if (!oid || oid->tag != kObjectIdentifier) return {};
    for (const WeakAlgorithm& weak : kWeakAlgorithms) {
        if (oid->content == weak.oid) return weak.digest;
    }
    return {};
}

std::string weakSignatureReason(std::string_view digest) {
    return "The certificate is signed with " + std::string(digest) + ", which is too weak to be trusted";
}

}  // namespace prv
