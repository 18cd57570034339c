#include "platform/signin/loopback_listener.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace prv {
namespace {

// A connection that sends no whole head within this long is closed.
constexpr int kHeadTimeoutMs = 10000;

}  // namespace

LoopbackListener::LoopbackListener() {
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
    });
}

bool LoopbackListener::listen() {
    // 127.0.0.1 only: nothing on the network may answer in the browser's place.
    return server_.isListening() || server_.listen(QHostAddress::LocalHost, 0);
}

void LoopbackListener::await(std::string state, Visited visited) {
    state_ = std::move(state);
    visited_ = std::move(visited);
}

void LoopbackListener::stop() {
    visited_ = nullptr;
    // Connections still open finish their answer, or their time-out ends them.
    server_.close();
}

void LoopbackListener::serve(QTcpSocket* socket) {
    auto head = std::make_shared<std::string>();
    auto timer = new QTimer(socket);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->abort(); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, [socket] { socket->deleteLater(); });
    auto answered = std::make_shared<bool>(false);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head, answered] {
        if (*answered) {
            socket->readAll();
            return;
        }
        const QByteArray bytes = socket->read(static_cast<qint64>(kMaxRedirectHead - head->size()));
        head->append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        socket->readAll();  // past the head: nothing we read
        const RedirectVisit visit = readRedirectVisit(*head, state_);
        if (visit.kind == RedirectVisit::Kind::Incomplete) return;
        *answered = true;
        const std::string page = redirectAnswer(visit);
        socket->write(page.data(), static_cast<qint64>(page.size()));
        socket->disconnectFromHost();
        if (visit.kind == RedirectVisit::Kind::Code || visit.kind == RedirectVisit::Kind::Refused) {
            if (Visited done = std::exchange(visited_, nullptr)) {
                server_.close();
                // Not from within the socket's signal: the caller may end us.
                QTimer::singleShot(0, &server_, [done, visit] { done(visit); });
            }
        }
    });
    timer->start(kHeadTimeoutMs);
}

}  // namespace prv
