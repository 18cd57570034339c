/*
 * One background thread polls the listening socket, the accepted connections and a wake-up pipe.
 * The constructor sets up the descriptors and then starts the thread; the destructor writes to the
 * pipe, joins and closes them. The client connections belong to the thread alone, and the accepted
 * count is atomic because tests read it from outside.
 */
#include "tests/support/servers/silent_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace prv::test {

SilentServer::SilentServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname() reads back below.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int wake[2];
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(wake, O_CLOEXEC) != 0) {
        // Saved first, as close() may change errno. pipe2 comes last in the chain, so on failure
        // just the socket can be open.
        std::string error = std::strerror(errno);
        if (listenFd_ >= 0) ::close(listenFd_);
        throw std::runtime_error("silent server: " + error);
    }
    port_ = ntohs(address.sin_port);
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    // Started last, since serve() uses the descriptors set above.
    thread_ = std::thread([this] { serve(); });
}

SilentServer::~SilentServer() {
    char stop = 0;
    (void)!::write(wakeWrite_, &stop, 1);
    // The thread may still be polling these descriptors, so it must end before they are closed.
    thread_.join();
    ::close(wakeRead_);
    ::close(wakeWrite_);
    ::close(listenFd_);
}

void SilentServer::serve() {
    // The first two slots are fixed; clients follow from index 2.
    std::vector<pollfd> fds{{wakeRead_, POLLIN, 0}, {listenFd_, POLLIN, 0}};
    while (true) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents) break;
        if (fds[1].revents & POLLIN) {
            int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                fds.push_back({client, POLLIN, 0});
                ++accepted_;
            }
        }
        // A client accepted in this round has revents 0 and waits for the next poll. After an
        // erase the next client moves into slot i, so i must not advance.
        for (size_t i = 2; i < fds.size();) {
            char dropped[4096];
            if (fds[i].revents && ::read(fds[i].fd, dropped, sizeof dropped) <= 0) {
                ::close(fds[i].fd);  // the peer has gone
                fds.erase(fds.begin() + std::ptrdiff_t(i));
            } else {
                ++i;
            }
        }
    }
    for (size_t i = 2; i < fds.size(); ++i) ::close(fds[i].fd);
}

}  // namespace prv::test
