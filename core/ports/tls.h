#pragma once
// What the program knows of a TLS connection: the server's certificate as
// checked against the system's trusted authorities and the server's name,
// and the protocol and cipher agreed on.
#include <string>

namespace prv {

struct CertificateReport {
    std::string host;         // the name the certificate was checked against
    std::string reason;       // why it is not trusted; empty when it is
    std::string fingerprint;  // SHA-256, upper-case hexadecimal pairs joined by ':'
    std::string subject;
    std::string issuer;
    std::string validFrom;    // "yyyy-mm-dd hh:mm UTC"
    std::string validUntil;
    int port = 0;             // of the server that showed it
};

struct TlsSessionInfo {
    std::string protocol;  // "TLSv1.3"
    std::string cipher;    // "TLS_AES_256_GCM_SHA384"
    CertificateReport certificate;
};

// Whom a connection must prove to be: the name its certificate must carry,
// and the fingerprint of a certificate the user accepted for it though it
// does not verify (empty: none).
struct TlsPeer {
    std::string verifyName;
    std::string acceptedFingerprint;
};

}  // namespace prv
