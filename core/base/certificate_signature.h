#pragma once
// The digest a certificate was signed with, read from its DER encoding (RFC
// 5280 section 4.1.1.2), to name why a chain was refused: TLS libraries
// refuse SHA-1 and MD5 signatures without naming them.
#include <string>
#include <string_view>

namespace prv {

// "SHA-1", "MD5" or "MD2" when the certificate's signature uses that digest;
// empty for any other, and for bytes that are not a certificate.
std::string_view weakSignatureDigest(std::string_view der);

// The reason shown for such a certificate.
std::string weakSignatureReason(std::string_view digest);

}  // namespace prv
