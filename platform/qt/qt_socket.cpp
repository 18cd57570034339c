#include "platform/qt/qt_socket.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QStringList>
#include <QTimer>

#include <cstdlib>

#include <unistd.h>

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

// The authorities of the file SSL_CERT_FILE names, read for each connection;
// none when it is not set.
QList<QSslCertificate> extraAuthorities() {
    const char* extra = std::getenv("SSL_CERT_FILE");
    if (extra == nullptr || *extra == '\0') return {};
    return QSslCertificate::fromPath(QString::fromLocal8Bit(extra), QSsl::Pem);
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
    if (socket_ != nullptr && (secureSocket() != nullptr) == secure) {
        socket_->abort();
        return;
    }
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
    closeReported_ = false;
    handshaking_ = false;
    refusal_.reset();
    socket_->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
}

void QtSocket::connectEncrypted(const std::string& host, int port, const TlsPeer& peer) {
    closeReported_ = true;
    useSocket(true);
    ++number_;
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
    refusal_.reset();
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // Without extra authorities the system's are looked up as the handshake
    // needs them, which saves reading them all for each process.
    if (const QList<QSslCertificate> extra = extraAuthorities(); !extra.isEmpty()) {
        static const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
        config.setCaCertificates(system + extra);
    }
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    config.setProtocol(QSsl::TlsV1_2OrLater);
    secureSocket()->setSslConfiguration(config);
}

CertificateReport QtSocket::certificateReport() const {
    CertificateReport report;
    report.host = peer_.verifyName;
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
    handshaking_ = false;
    TlsSessionInfo info;
    info.protocol = protocolName(secureSocket()->sessionProtocol());
    info.cipher = secureSocket()->sessionCipher().name().toStdString();
    info.certificate = certificateReport();
    if (events_) events_->onEncrypted(info);
}

void QtSocket::onSslErrors(const QList<QSslError>& errors) {
    const CertificateReport report = certificateReport();
    if (!peer_.acceptedFingerprint.empty() && report.fingerprint == peer_.acceptedFingerprint) {
        secureSocket()->ignoreSslErrors(errors);
        return;
    }
    QStringList reasons;
    for (const QSslError& e : errors) {
        if (!reasons.contains(e.errorString())) reasons << e.errorString();
    }
    refusal_ = reasons.join(QStringLiteral("; ")).toStdString();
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
    if (socket_->state() == QAbstractSocket::ConnectedState) {
        // disconnected() follows once what was written has gone out.
        socket_->disconnectFromHost();
        return;
    }
    // Still looking up or connecting: there is nothing to close gracefully,
    // but the closed event is owed all the same.
    socket_->abort();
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
    CertificateReport report;
    if (tls) {
        report = certificateReport();
        report.reason = refusal_.value_or(text);
    }
    handshaking_ = false;
    refusal_.reset();
    socket_->abort();
    if (!events_) return;
    if (tls) {
        // Told from the event loop: a session may connect again at once,
        // which the socket cannot do from inside its own error signal.
        const int failed = number_;
        QTimer::singleShot(0, this, [this, failed, report] {
            if (number_ == failed && events_) events_->onTlsFailed(report);
        });
    } else {
        events_->onError(static_cast<int>(error), text);
    }
}

}  // namespace prv
