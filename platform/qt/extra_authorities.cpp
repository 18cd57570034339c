/*
 * Gets a second verdict on a server's certificate chain by calling a function found in a
 * separately loaded module, and turns its integer answer into Qt's error type. The caller first
 * asks for the file's path, then passes it on with the chain. An empty optional from either step
 * means there is no second verdict, and QtSocket then goes by the handshake's own errors. OpenSSL
 * supplies only constants here, none of its functions are called.
 */
#include "platform/qt/extra_authorities.h"

#include <openssl/x509_vfy.h>

#include <cstdlib>
#include <vector>

#include "platform/modules/program_module.h"
#include "platform/paths/program_paths.h"
#include "platform/qt/extra_authorities_export.h"

namespace prv {
namespace {

// The verifier's codes as the errors the handshake reports, so that a
// refusal reads the same whichever authorities refused it.
QSslError::SslError errorOf(int code) {
    switch (code) {
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT: return QSslError::UnableToGetIssuerCertificate;
        case X509_V_ERR_UNABLE_TO_DECRYPT_CERT_SIGNATURE: return QSslError::UnableToDecryptCertificateSignature;
        case X509_V_ERR_UNABLE_TO_DECODE_ISSUER_PUBLIC_KEY: return QSslError::UnableToDecodeIssuerPublicKey;
        case X509_V_ERR_CERT_SIGNATURE_FAILURE: return QSslError::CertificateSignatureFailed;
        case X509_V_ERR_CERT_NOT_YET_VALID: return QSslError::CertificateNotYetValid;
        case X509_V_ERR_CERT_HAS_EXPIRED: return QSslError::CertificateExpired;
        case X509_V_ERR_ERROR_IN_CERT_NOT_BEFORE_FIELD: return QSslError::InvalidNotBeforeField;
        case X509_V_ERR_ERROR_IN_CERT_NOT_AFTER_FIELD: return QSslError::InvalidNotAfterField;
        case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT: return QSslError::SelfSignedCertificate;
        case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN: return QSslError::SelfSignedCertificateInChain;
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY: return QSslError::UnableToGetLocalIssuerCertificate;
        case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE: return QSslError::UnableToVerifyFirstCertificate;
        case X509_V_ERR_CERT_REVOKED: return QSslError::CertificateRevoked;
        case X509_V_ERR_INVALID_CA: return QSslError::InvalidCaCertificate;
        case X509_V_ERR_PATH_LENGTH_EXCEEDED: return QSslError::PathLengthExceeded;
        case X509_V_ERR_INVALID_PURPOSE: return QSslError::InvalidPurpose;
        case X509_V_ERR_CERT_UNTRUSTED: return QSslError::CertificateUntrusted;
        case X509_V_ERR_CERT_REJECTED: return QSslError::CertificateRejected;
        // Codes without a case, such as those for a digest that is too weak, must stay
        // UnspecifiedError: reasonText in qt_socket.cpp looks for a weak signature only under that
        // error.
        default: return QSslError::UnspecifiedError;
    }
}

ProgramModule& trustModule() {
    // Built on the first call and shared by later ones.
    static ProgramModule module(executableDirectory(), kTrustModuleFile);
    return module;
}

}  // namespace

std::optional<QString> extraAuthoritiesFile() {
    const char* file = std::getenv("SSL_CERT_FILE");
    // A variable set to nothing counts as unset.
    if (file == nullptr || *file == '\0') return std::nullopt;
    return QString::fromLocal8Bit(file);
}

std::optional<ChainVerdict> verifyWithExtraAuthorities(const QString& file,
                                                       const QList<QSslCertificate>& chain) {
    // The fallback to chain.front() below needs at least one certificate.
    if (chain.isEmpty()) return std::nullopt;
    const auto verify = moduleFunction<VerifyChainFunction>(trustModule(), kVerifyChainExport);
    if (!verify) return std::nullopt;
    std::vector<QByteArray> ders;
    std::vector<const unsigned char*> data;
    std::vector<long> sizes;
    for (const QSslCertificate& cert : chain) ders.push_back(cert.toDer());
    // The pointers lead into the arrays that ders owns, so ders must stay alive and unchanged
    // until verify returns.
    for (const QByteArray& der : ders) {
        data.push_back(reinterpret_cast<const unsigned char*>(der.constData()));
        sizes.push_back(static_cast<long>(der.size()));
    }
    int depth = -1;
    const QByteArray path = file.toLocal8Bit();
    const int code = verify(path.constData(), data.data(), sizes.data(), static_cast<int>(data.size()), &depth);
    // Tested before errorOf, which would turn this code into a refusal.
    if (code == kTrustFileUnusable) return std::nullopt;
    if (code == X509_V_OK) return ChainVerdict{true, {}};
    // With three certificates, depth 1 picks the second; 3, or an untouched -1, falls back to the
    // server's own.
    const QSslCertificate concerned = depth >= 0 && depth < chain.size() ? chain[depth] : chain.front();
    return ChainVerdict{false, QSslError(errorOf(code), concerned)};
}

}  // namespace prv
