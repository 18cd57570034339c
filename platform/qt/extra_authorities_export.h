#pragma once
// The one export of libprvtrust.so (see extra_authorities.h); the name
// changes with the interface, so that a module of another build is refused
// rather than called.
namespace prv {

inline constexpr char kTrustModuleFile[] = "libprvtrust.so";
inline constexpr char kVerifyChainExport[] = "prv_verify_chain_v1";
// Not an X509_V_ERR code: the file or a certificate could not be read.
inline constexpr int kTrustFileUnusable = -1;
inline constexpr int kTrustAuthLevel = 2;

}  // namespace prv

extern "C" {
// The chain as DER certificates, the server's own first. 0 (X509_V_OK) when
// it verifies, else the X509_V_ERR code and in *errorDepth the place of the
// certificate it concerns.
using VerifyChainFunction = int (*)(const char* trustFile, const unsigned char* const* certificates,
                                    const long* sizes, int count, int* errorDepth);
}
