/*
 * Answers POP3 commands on a loopback socket from messages held in memory. Each connection has its
 * own user name, set by USER and looked up by the commands after it, while the mailboxes are
 * shared by all connections. serve cuts the input into lines and passes each to answer, which
 * returns the full reply and asks for the close through `quit`. No command changes the messages:
 * DELE is acknowledged, but the message stays.
 */
#include "tools/render/canned_pop3_server.h"

#include <QTcpSocket>

#include <charconv>
#include <memory>

namespace prv {
namespace {

// "TOP n k": the header and the first k lines of the body, dot-stuffed.
std::string topOf(const std::string& message, int bodyLines) {
    // With bodyLines 2, a header, the blank line and the body lines "x", ".y" and "z" come out as
    // the header, the blank line, "x" and "..y".
    std::string out;
    std::size_t pos = 0;
    bool inBody = false;
    int taken = 0;
    while (pos < message.size()) {
        std::size_t end = message.find("\r\n", pos);
        if (end == std::string::npos) end = message.size();
        const std::string line = message.substr(pos, end - pos);
        pos = end + 2;
        // The blank line after the header sets inBody only after this test, so it is sent even for
        // 0 lines and is not counted.
        if (inBody && taken++ >= bodyLines) break;
        // A line with a single dot ends a multi-line reply, so dots at the start of a line are
        // doubled.
        out += (line.starts_with(".") ? "." : "") + line + "\r\n";
        if (line.empty()) inBody = true;
    }
    return out;
}

// A number as the client wrote it; 0 for anything else.
std::size_t number(const std::string& text) {
    // 0 works for both uses in TOP: as a message number it is refused, since numbers start at 1,
    // and as a line count it means the header alone.
    std::size_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

CannedPop3Server::CannedPop3Server(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
    });
}

void CannedPop3Server::addMailbox(const std::string& user, std::vector<std::string> messages) {
    mailboxes_[user] = std::move(messages);
}

// Port 0 lets the system pick a free port, so port() is of use only after this has succeeded.
bool CannedPop3Server::listen() { return server_.listen(QHostAddress::LocalHost, 0); }

int CannedPop3Server::port() const { return server_.serverPort(); }

void CannedPop3Server::serve(QTcpSocket* socket) {
    // Shared with the lambda below, so the name lasts from one command to the next.
    auto user = std::make_shared<std::string>();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, user] {
        while (socket->canReadLine()) {
            std::string line = socket->readLine().toStdString();
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
            bool quit = false;
            socket->write(QByteArray::fromStdString(answer(line, *user, quit)));
            if (quit) socket->disconnectFromHost();
        }
    });
    // In POP3 the server speaks first; a client waits for this greeting before it sends USER.
    socket->write("+OK ready\r\n");
}

std::string CannedPop3Server::answer(const std::string& line, std::string& user, bool& quit) {
    const std::string command = line.substr(0, line.find(' '));
    const std::string argument = line.size() > command.size() ? line.substr(command.size() + 1) : "";
    static const std::vector<std::string> kNone;
    // For an unknown user the commands below see an empty mailbox; only PASS reports the error.
    const auto known = mailboxes_.find(user);
    const std::vector<std::string>& messages = known != mailboxes_.end() ? known->second : kNone;
    if (command == "USER") {
        user = argument;
        return "+OK\r\n";
    }
    if (command == "PASS") return known != mailboxes_.end() ? "+OK\r\n" : "-ERR unknown user\r\n";
    if (command == "STAT") {
        std::size_t total = 0;
        for (const std::string& m : messages) total += m.size();
        return "+OK " + std::to_string(messages.size()) + " " + std::to_string(total) + "\r\n";
    }
    if (command == "LIST") {
        std::string out = "+OK\r\n";
        for (std::size_t i = 0; i < messages.size(); ++i)
            out += std::to_string(i + 1) + " " + std::to_string(messages[i].size()) + "\r\n";
        return out + ".\r\n";
    }
    if (command == "TOP") {
        const std::size_t blank = argument.find(' ');
        const std::size_t n = number(argument.substr(0, blank));
        const int lines = blank == std::string::npos ? 0 : static_cast<int>(number(argument.substr(blank + 1)));
        if (n == 0 || n > messages.size()) return "-ERR no such message\r\n";
        return "+OK\r\n" + topOf(messages[n - 1], lines) + ".\r\n";
    }
    if (command == "CAPA") return "+OK\r\nUSER\r\nTOP\r\n.\r\n";
    if (command == "QUIT") {
        quit = true;
        return "+OK bye\r\n";
    }
    if (command == "NOOP" || command == "RSET" || command == "DELE") return "+OK\r\n";
    // A plain "+OK" would leave a client waiting for the rest of a
    // multi-line reply to a command it expects one of.
    return "-ERR unknown command\r\n";
}

}  // namespace prv
