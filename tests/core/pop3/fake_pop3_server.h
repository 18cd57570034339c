#pragma once
// A POP3 maildrop that answers whatever the session sent, in order, all the
// replies to one write in one packet (as a server answers pipelined
// commands), so that the same mailbox can be checked with and without the
// extensions. DELE takes effect at QUIT, as RFC 1939 has it.
#include <string>
#include <vector>

#include "tests/core/pop3/pop3_harness.h"

namespace prv::test {

struct FakeMessage {
    std::string uidl;
    std::string header;  // lines ending in CR LF, without the empty line
    std::string body = "body line\r\n";
};

inline FakeMessage fakeMessage(const std::string& uidl, const std::string& from,
                               const std::string& subject) {
    return {uidl, "From: " + from + "\r\nDate: Mon, 1 Jan 2024 10:00:00 +0000\r\nSubject: " +
                      subject + "\r\n"};
}

class FakePop3Server {
public:
    std::vector<FakeMessage> messages;
    std::string capabilities;   // lines after "+OK"; empty: CAPA is refused
    int cutAfterTopReplies = -1;  // the connection breaks after that many
    int refusedTop = -1;          // TOP of this message is answered "-ERR"

    std::vector<std::string> received;  // every command, in order
    std::vector<std::size_t> writes;    // commands per write of the session
    int topReplies = 0;
    bool cut = false;

    // The session talks to this server from its greeting to its close.
    void serve(Pop3Harness& h, std::size_t packetSize = 0) {
        h.start();
        h.session.receive("+OK ready\r\n");
        while (true) {
            const std::vector<std::string> commands = h.channel.takeSent();
            if (commands.empty()) break;
            writes.push_back(commands.size());
            std::string out;
            for (const std::string& c : commands) {
                received.push_back(c);
                out += reply(c);
                if (cut) break;
            }
            deliver(h, out, packetSize);
            if (cut) {
                h.channel.open = false;
                h.session.sessionClosed();
                break;
            }
            if (h.channel.closedOrderly > 0) {
                h.session.sessionClosed();
                break;
            }
            if (h.channel.closedNow > 0) break;
        }
    }

    std::vector<std::string> commandsLike(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& c : received) {
            if (c.starts_with(prefix)) out.push_back(c);
        }
        return out;
    }

private:
    static void deliver(Pop3Harness& h, const std::string& out, std::size_t packetSize) {
        if (packetSize == 0) {
            if (!out.empty()) h.session.receive(out);
            return;
        }
        for (std::size_t i = 0; i < out.size(); i += packetSize) h.session.receive(out.substr(i, packetSize));
    }

    std::vector<bool> marked_;

    const FakeMessage* message(const std::string& arg, int& n) const {
        n = std::atoi(arg.c_str());
        if (n < 1 || n > static_cast<int>(messages.size())) return nullptr;
        return &messages[static_cast<std::size_t>(n - 1)];
    }

    std::string reply(const std::string& c) {
        marked_.resize(messages.size());
        const std::string arg = c.find(' ') == std::string::npos ? "" : c.substr(c.find(' ') + 1);
        if (c == "CAPA") return capabilities.empty() ? "-ERR\r\n" : "+OK\r\n" + capabilities + ".\r\n";
        if (c == "STAT") return "+OK " + std::to_string(messages.size()) + " 1000\r\n";
        if (c == "LIST" || c == "UIDL") {
            std::string out = "+OK\r\n";
            for (std::size_t i = 0; i < messages.size(); ++i) {
                out += std::to_string(i + 1) + " " +
                       (c == "LIST" ? std::to_string(100 + i) : messages[i].uidl) + "\r\n";
            }
            return out + ".\r\n";
        }
        if (c.starts_with("TOP ")) {
            int n = 0;
            const FakeMessage* m = message(arg, n);
            if (!m || n == refusedTop) return "-ERR no such message\r\n";
            if (++topReplies == cutAfterTopReplies) cut = true;
            return "+OK\r\n" + m->header + "\r\n" + m->body + ".\r\n";
        }
        if (c.starts_with("DELE ")) {
            int n = 0;
            if (!message(arg, n)) return "-ERR no such message\r\n";
            marked_[static_cast<std::size_t>(n - 1)] = true;
            return "+OK marked\r\n";
        }
        if (c == "QUIT") {
            std::vector<FakeMessage> kept;
            for (std::size_t i = 0; i < messages.size(); ++i) {
                if (!marked_[i]) kept.push_back(messages[i]);
            }
            messages = std::move(kept);
            marked_.clear();
            return "+OK bye\r\n";
        }
        return "+OK\r\n";  // UTF8, USER, PASS
    }
};

}  // namespace prv::test
