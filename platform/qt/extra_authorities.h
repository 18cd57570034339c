#pragma once
// The authorities of the PEM file that SSL_CERT_FILE names, trusted beside
// the system's. Reading a file of them costs more than a whole check (the
// system's bundle is some 140 certificates), so a handshake looks the
// system's authorities up only as it needs them, and the file is consulted
// only for a chain the system's do not verify: by libprvtrust.so, a module
// opened the first time that happens and kept for the process, as its
// reading of the file is.
#include <QList>
#include <QSslCertificate>
#include <QSslError>

#include <optional>

namespace prv {

// The file's path when SSL_CERT_FILE is set; none otherwise.
std::optional<QString> extraAuthoritiesFile();

struct ChainVerdict {
    bool trusted = false;
    QSslError error;  // why not, when not
};

// The verdict of the file's authorities together with the system's on the
// chain (the server's certificate first); none without the file or the
// module, or when either cannot be read.
std::optional<ChainVerdict> verifyWithExtraAuthorities(const QString& file,
                                                       const QList<QSslCertificate>& chain);

}  // namespace prv
