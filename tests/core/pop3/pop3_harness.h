#pragma once
// One POP3 mailbox "Home" (index 0) checked through a recording channel, as
// the check cycle hands it over: its title line is posted, then the session
// begins and the server's packets arrive.
#include <string>
#include <vector>

#include "core/pop3/pop3_session.h"
#include "tests/support/fake_channel.h"
#include "tests/support/posted_line.h"
#include "tests/support/session_env_fixture.h"
#include "tests/support/transcript.h"

namespace prv::test {

class Pop3Harness {
public:
    explicit Pop3Harness(char mailboxKind = kind::Pop3) {
        f.addMailbox("Home", mailboxKind, "bob", "secret");
        SettingsRecord& s = f.model.settings;
        s.bGetHeaders = 1;
        s.bShowTo = s.bShowFrom = s.bShowDate = s.bShowSubject = 1;
        s.bShowDeleted = 1;
        s.iShowLines = 0;
    }

    MailboxRecord& mailbox() { return f.model.mailboxes[0]; }

    void start() {
        f.lines.post("Home  ( Logging in... )", 10000);
        session.begin(0);
    }

    // Replays the conversation; an orderly close is answered by the
    // session-closed event, as the socket raises it.
    ::testing::AssertionResult replay(std::string_view transcript, Feeding feeding) {
        return closedAfter(replayTranscript(
            transcript, channel, [this](std::string_view d) { session.receive(d); }, feeding));
    }

    // The same with every server packet cut into pieces of `size` bytes.
    ::testing::AssertionResult replayInPieces(std::string_view transcript, std::size_t size) {
        const auto inPieces = [this, size](std::string_view packet) {
            for (std::size_t at = 0; at < packet.size(); at += size) session.receive(packet.substr(at, size));
        };
        return closedAfter(replayTranscript(transcript, channel, inPieces, Feeding::Whole));
    }

    std::vector<Line> lines() const { return postedLines(f.lines); }
    std::vector<std::string> storeTexts() const {
        std::vector<std::string> out;
        for (int i = 0; i < f.currentStore.size(); ++i) out.push_back(f.currentStore.entryText(i));
        return out;
    }

    SessionEnvFixture f;
    FakeChannel channel;
    Pop3Session session{f.env, channel};

private:
    ::testing::AssertionResult closedAfter(::testing::AssertionResult result) {
        if (channel.closedOrderly > 0 && !closeSignalled_) {
            closeSignalled_ = true;
            session.sessionClosed();
        }
        return result;
    }

    bool closeSignalled_ = false;
};

// A TOP response for one message: header lines, an empty line, body lines.
inline std::string topResponse(const std::vector<std::string>& header,
                               const std::vector<std::string>& body = {}) {
    std::string t = "S: +OK\n";
    for (const auto& h : header) t += "S: " + h + "\n";
    t += "S:\n";
    for (const auto& b : body) t += "S: " + b + "\n";
    return t + "S: .\n";
}

}  // namespace prv::test
