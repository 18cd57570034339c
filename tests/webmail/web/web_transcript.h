#pragma once
// Web conversations written the way the protocol log shows them, with the
// socket's events and the session's actions on it:
//
//   O: www.hotmail.example:80      a connection is opened
//   E: connected                   the socket's events ("connected", "closed")
//   C: GET / HTTP/1.1              a line sent on its own (CR LF added)
//   P: POST /cgi-bin/start ...     one line of a request sent as one text
//   S: HTTP/1.1 200 OK             what the server sends (CR LF added);
//                                  consecutive lines travel as one packet
//   Z: close                       the session closes in the orderly way
//   X: close now                   the session closes at once
//   N: next mailbox                the session hands over to the next mailbox
//
// Before each S: packet and E: event, everything the session did so far must
// be what the transcript says so far. Packets are fed whole, byte by byte or
// split in two.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/session/session_channel.h"
#include "tests/support/transcript.h"

namespace prv {
class MailboxSession;
}

namespace prv::test {

class WebFakeChannel final : public SessionChannel {
public:
    bool sendLine(std::string_view line) override;
    bool sendSecretLine(std::string_view line) override { return sendLine(line); }
    void sendRaw(std::string_view bytes) override;
    void connectTo(const std::string& host, int port) override;
    void startTls() override { actions.push_back("start TLS"); }
    void closeNow() override;
    void closeOrderly() override;
    bool isOpen() const override { return open; }
    void startNextMailbox() override;
    int socketNumber() const override { return connections; }

    std::vector<std::string> actions;
    std::vector<std::string> rawTexts;  // each request sent as one text
    bool open = false;
    int connections = 0;
};

// Feeds the transcript's inputs to the session and checks its actions.
::testing::AssertionResult replayWebTranscript(std::string_view transcript, WebFakeChannel& channel,
                                               MailboxSession& session, Feeding feeding);

}  // namespace prv::test
