#include "platform/qt/qt_socket.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QSslCipher>
#include <QSignalBlocker>
#include <QSslConfiguration>
#include <QStringList>
#include <QTimer>

#include <unistd.h>

#include "core/base/certificate_signature.h"
#include "core/base/host_name_match.h"
#include "platform/qt/extra_authorities.h"

namespace prv {
namespace {

std::string protocolName(QSsl::SslProtocol protocol) {
    switch (protocol) {
        case QSsl::TlsV1_2: return "TLSv1.2";
        case QSsl::TlsV1_3: return "TLSv1.3";
        default: return "TLS";
    }
}

std::string whenText(const QDateTime& t) {
    return t.toUTC().toString(QStringLiteral("yyyy-MM-dd hh:mm 'UTC'")).toStdString();
}

std::string nameText(const QSslCertificate& cert, bool issuer) {
    const QStringList parts = issuer ? cert.issuerDisplayName().split(QChar('\n'))
                                     : cert.subjectDisplayName().split(QChar('\n'));
    return parts.join(QStringLiteral(", ")).toStdString();
}

// The names the certificate presents in its subjectAltName.
CertificateIdentities identitiesOf(const QSslCertificate& cert) {
    CertificateIdentities identities;
    const auto names = cert.subjectAlternativeNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.key() == QSsl::DnsEntry) identities.dnsNames.push_back(it.value().toStdString());
        if (it.key() == QSsl::IpAddressEntry) identities.ipAddresses.push_back(it.value().toStdString());
    }
    return identities;
}

std::string_view weakDigestOf(const QSslCertificate& cert) {
    if (cert.isNull()) return {};
    const QByteArray der = cert.toDer();
    return weakSignatureDigest(std::string_view(der.constData(), static_cast<std::size_t>(der.size())));
}

// The error's text; the TLS library calls a certificate signed with SHA-1
// only "Unknown error", so that one is named here.
QString reasonText(const QSslError& error, const QList<QSslCertificate>& chain) {
    if (error.error() == QSslError::UnspecifiedError) {
        std::string_view digest = weakDigestOf(error.certificate());
        if (error.certificate().isNull()) {
            for (const QSslCertificate& cert : chain) {
                if (digest.empty()) digest = weakDigestOf(cert);
            }
        }
        if (!digest.empty()) return QString::fromStdString(weakSignatureReason(digest));
    }
    return error.errorString();
}

constexpr qint64 kReadBufferSize = 64 * 1024;

}  // namespace

QtSocket::QtSocket(QObject* parent) : QObject(parent) { useSocket(false); }

QtSocket::~QtSocket() {
    events_ = nullptr;
    socket_->disconnect(this);
    socket_->abort();
}

void QtSocket::replaceSocket(QTcpSocket* next) {
    if (socket_ != nullptr) {
        socket_->disconnect(this);
        socket_->abort();
        // It may be the sender of the signal being handled.
        socket_->deleteLater();
    }
    socket_ = next;
    // Replies are handed on as they come; a fast server must not pile up
    // megabytes in the socket while the check works through them.
    socket_->setReadBufferSize(kReadBufferSize);
    connect(socket_, &QTcpSocket::connected, this, &QtSocket::onConnected);
    connect(socket_, &QTcpSocket::readyRead, this, &QtSocket::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &QtSocket::onDisconnected);
    connect(socket_, &QTcpSocket::errorOccurred, this, &QtSocket::onErrorOccurred);
    if (QSslSocket* secure = secureSocket()) {
        connect(secure, &QSslSocket::encrypted, this, &QtSocket::onEncrypted);
        connect(secure, &QSslSocket::sslErrors, this, &QtSocket::onSslErrors);
    }
}

void QtSocket::useSocket(bool secure) {
    if (socket_ != nullptr && !secure && secureSocket() == nullptr) {
        socket_->abort();
        return;
    }
    // A secure socket serves one connection: it keeps the errors it was
    // told to ignore, which would let the next server's certificate through.
    replaceSocket(secure ? new QSslSocket(this) : new QTcpSocket(this));
}

bool QtSocket::moveToSecureSocket() {
    // The secure socket takes a duplicate of the descriptor; closing the
    // plain one then leaves the connection itself standing. Bytes the plain
    // socket still holds came after the grant and are dropped, as the
    // session drops them.
    const int descriptor = ::dup(static_cast<int>(socket_->socketDescriptor()));
    auto* secure = new QSslSocket(this);
    replaceSocket(secure);
    if (descriptor < 0) return false;
    if (!secure->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState)) {
        ::close(descriptor);
        return false;
    }
    return true;
}

void QtSocket::connectTo(const std::string& host, int port) {
    closeReported_ = true;
    useSocket(false);
    ++number_;
    port_ = port;
    closeReported_ = false;
    handshaking_ = false;
    refusal_.reset();
    socket_->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
}

void QtSocket::connectEncrypted(const std::string& host, int port, const TlsPeer& peer) {
    closeReported_ = true;
    useSocket(true);
    ++number_;
    port_ = port;
    closeReported_ = false;
    prepareTls(peer);
    secureSocket()->connectToHostEncrypted(QString::fromStdString(host), static_cast<quint16>(port),
                                           QString::fromStdString(peer.verifyName));
}

void QtSocket::startTls(const TlsPeer& peer) {
    if (closeReported_ || socket_->state() != QAbstractSocket::ConnectedState) return;
    if (secureSocket() == nullptr && !moveToSecureSocket()) {
        closeReported_ = true;
        if (events_) events_->onError(static_cast<int>(QAbstractSocket::SslInternalError),
                                      "The connection could not be handed to TLS.");
        return;
    }
    prepareTls(peer);
    secureSocket()->setPeerVerifyName(QString::fromStdString(peer.verifyName));
    secureSocket()->startClientEncryption();
}

void QtSocket::prepareTls(const TlsPeer& peer) {
    peer_ = peer;
    handshaking_ = true;
    certificateTaken_ = false;
    refusal_.reset();
    // No authorities of our own: the system's are looked up as the handshake
    // needs them, which saves reading them all for each process. Those of
    // SSL_CERT_FILE come in only for a chain the system's do not verify.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // A resumed session is not verified again: each connection's certificate
    // is checked against its own server's name and accepted fingerprint.
    config.setSslOption(QSsl::SslOptionDisableSessionSharing, true);
    config.setProtocol(QSsl::TlsV1_2OrLater);
    secureSocket()->setSslConfiguration(config);
}

CertificateReport QtSocket::certificateReport() const {
    CertificateReport report;
    report.host = peer_.verifyName;
    report.port = port_;
    const QSslSocket* secure = secureSocket();
    if (secure == nullptr) return report;
    const QSslCertificate cert = secure->peerCertificate();
    if (cert.isNull()) return report;
    report.fingerprint = cert.digest(QCryptographicHash::Sha256).toHex(':').toUpper().toStdString();
    report.subject = nameText(cert, false);
    report.issuer = nameText(cert, true);
    report.validFrom = whenText(cert.effectiveDate());
    report.validUntil = whenText(cert.expiryDate());
    return report;
}

void QtSocket::onEncrypted() {
    // The handshake found nothing wrong; the name is still ours to check.
    if (!certificateTaken_) {
        if (std::optional<std::string> refused = refusalOf({})) {
            CertificateReport report = certificateReport();
            report.reason = *refused;
            failTls(std::move(report));
            return;
        }
    }
    handshaking_ = false;
    TlsSessionInfo info;
    info.protocol = protocolName(secureSocket()->sessionProtocol());
    info.cipher = secureSocket()->sessionCipher().name().toStdString();
    info.certificate = certificateReport();
    if (events_) events_->onEncrypted(info);
}

void QtSocket::onSslErrors(const QList<QSslError>& errors) {
    refusal_ = refusalOf(errors);
    if (refusal_) return;  // the handshake fails and says so
    certificateTaken_ = true;
    secureSocket()->ignoreSslErrors(errors);
}

std::optional<std::string> QtSocket::refusalOf(const QList<QSslError>& errors) const {
    const QSslCertificate cert = secureSocket()->peerCertificate();
    if (!peer_.acceptedFingerprint.empty() &&
        certificateReport().fingerprint == peer_.acceptedFingerprint) {
        return std::nullopt;
    }
    QStringList reasons = chainRefusals(errors);
    if (!certificateNamesHost(identitiesOf(cert), peer_.verifyName)) {
        reasons << QString::fromUtf8(kHostNameMismatchText.data(), static_cast<qsizetype>(kHostNameMismatchText.size()));
    }
    if (reasons.isEmpty()) return std::nullopt;
    return reasons.join(QStringLiteral("; ")).toStdString();
}

// What is wrong with the chain: the handshake's errors but its host-name
// check, which is looser than ours (it takes a subject's common name, an
// address written as a DNS name and a partial wildcard). A chain the
// system's authorities do not verify is verified again with those of
// SSL_CERT_FILE, and that verdict stands.
QStringList QtSocket::chainRefusals(const QList<QSslError>& errors) const {
    QList<QSslError> chainErrors;
    for (const QSslError& e : errors) {
        if (e.error() != QSslError::HostNameMismatch) chainErrors << e;
    }
    if (chainErrors.isEmpty()) return {};
    const QList<QSslCertificate> chain = secureSocket()->peerCertificateChain();
    if (const std::optional<QString> file = extraAuthoritiesFile()) {
        if (const std::optional<ChainVerdict> verdict = verifyWithExtraAuthorities(*file, chain)) {
            if (verdict->trusted) return {};
            chainErrors = {verdict->error};
        }
    }
    QStringList reasons;
    for (const QSslError& e : chainErrors) {
        const QString reason = reasonText(e, chain);
        if (!reasons.contains(reason)) reasons << reason;
    }
    return reasons;
}

void QtSocket::send(std::string_view bytes) {
    if (socket_->state() == QAbstractSocket::UnconnectedState) return;
    socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Hand the command to the system now rather than on the next pass of the
    // event loop: a check is one round trip per message.
    if (socket_->state() == QAbstractSocket::ConnectedState) socket_->flush();
}

void QtSocket::abort() {
    closeReported_ = true;
    socket_->abort();
}

void QtSocket::close() {
    if (closeReported_) return;
    if (socket_->state() == QAbstractSocket::ConnectedState && !handshaking_) {
        // disconnected() follows once what was written has gone out.
        socket_->disconnectFromHost();
        return;
    }
    // Still looking up or connecting, or inside the TLS handshake, which
    // holds an orderly close back until it ends: there is nothing to close
    // gracefully, but the closed event is owed all the same.
    handshaking_ = false;
    dropQuietly();
    const int closing = number_;
    QTimer::singleShot(0, this, [this, closing] {
        if (number_ == closing) raiseClosed();
    });
}

bool QtSocket::isOpen() const {
    return !closeReported_ && socket_->state() != QAbstractSocket::UnconnectedState;
}

void QtSocket::onConnected() {
    if (events_) events_->onConnected();
}

void QtSocket::onReadyRead() {
    const int connection = number_;
    while (socket_->bytesAvailable() > 0 && number_ == connection) {
        const QByteArray chunk = socket_->read(kMaxReceiveLength);
        if (chunk.isEmpty()) break;
        if (events_) events_->onDataAvailable(std::string(chunk.constData(), chunk.size()));
    }
}

void QtSocket::onDisconnected() {
    if (handshaking_) {
        // The server hung up in the middle of the handshake.
        onErrorOccurred(QAbstractSocket::SslHandshakeFailedError);
        return;
    }
    // Data that came with the close is delivered first.
    if (socket_->bytesAvailable() > 0) onReadyRead();
    raiseClosed();
}

void QtSocket::raiseClosed() {
    if (closeReported_) return;
    closeReported_ = true;
    if (events_) events_->onClosed();
}

void QtSocket::dropQuietly() {
    const QSignalBlocker quiet(socket_);
    socket_->abort();
}

void QtSocket::onErrorOccurred(QAbstractSocket::SocketError error) {
    // The peer closing is an ordinary end, reported by disconnected().
    if (error == QAbstractSocket::RemoteHostClosedError && !handshaking_) return;
    if (closeReported_) return;
    closeReported_ = true;
    const std::string text = socket_->errorString().toStdString();
    const bool tls = handshaking_ && socket_->state() != QAbstractSocket::HostLookupState &&
                     (refusal_ || error == QAbstractSocket::SslHandshakeFailedError ||
                      error == QAbstractSocket::RemoteHostClosedError ||
                      error == QAbstractSocket::SslInternalError ||
                      error == QAbstractSocket::SslInvalidUserDataError);
    if (tls) {
        CertificateReport report = certificateReport();
        report.reason = refusal_.value_or(text);
        failTls(std::move(report));
        return;
    }
    handshaking_ = false;
    refusal_.reset();
    socket_->abort();
    if (events_) events_->onError(static_cast<int>(error), text);
}

void QtSocket::failTls(CertificateReport report) {
    closeReported_ = true;
    handshaking_ = false;
    refusal_.reset();
    dropQuietly();
    // Told from the event loop: a session may connect again at once, which
    // the socket cannot do from inside its own signals.
    const int failed = number_;
    QTimer::singleShot(0, this, [this, failed, report = std::move(report)] {
        if (number_ == failed && events_) events_->onTlsFailed(report);
    });
}

}  // namespace prv
