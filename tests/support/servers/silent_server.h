#pragma once
// A server on loopback that accepts connections and never says anything:
// the peer for time-outs. What clients send is read and dropped, and their
// connections stay open until the object goes.
#include <atomic>
#include <thread>

namespace prv::test {

class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int port() const { return port_; }
    int acceptedCount() const { return accepted_.load(); }

private:
    void serve();

    int listenFd_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;
    std::atomic<int> accepted_{0};
    std::thread thread_;
};

}  // namespace prv::test
