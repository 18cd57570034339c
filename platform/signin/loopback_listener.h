#pragma once
// The listener the browser is sent back to (RFC 8252 7.3): on 127.0.0.1
// only, on a port the system picks, for one sign-in. Each connection's
// request head is read (up to kMaxRedirectHead) and answered; the first
// visit that brings our state back with a code or an error ends the wait.
#include <QTcpServer>
#include <functional>
#include <string>

#include "core/signin/loopback_redirect.h"

namespace prv {

class LoopbackListener {
public:
    using Visited = std::function<void(RedirectVisit)>;

    LoopbackListener();
    ~LoopbackListener() { stop(); }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // False when no port could be had.
    bool listen();
    int port() const { return server_.serverPort(); }
    // Calls visited once, with Code or Refused, unless stop() comes first.
    void await(std::string state, Visited visited);
    void stop();

private:
    void serve(class QTcpSocket* socket);

    QTcpServer server_;
    std::string state_;
    Visited visited_;
};

}  // namespace prv
