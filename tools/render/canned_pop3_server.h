#pragma once
// A small POP3 server on loopback that serves a fixed set of messages per
// user, so that the windows can be rendered with what a real check shows.
#include <QTcpServer>
#include <map>
#include <string>
#include <vector>

namespace prv {

class CannedPop3Server : public QObject {
    Q_OBJECT
public:
    explicit CannedPop3Server(QObject* parent = nullptr);

    // Messages as RFC 822 text with CR LF line ends.
    void addMailbox(const std::string& user, std::vector<std::string> messages);
    bool listen();
    int port() const;

private:
    void serve(QTcpSocket* socket);
    std::string answer(const std::string& line, std::string& user, bool& quit);

    QTcpServer server_;
    std::map<std::string, std::vector<std::string>> mailboxes_;
};

}  // namespace prv
