#include "tests/webmail/web/web_transcript.h"

#include <sstream>

#include "core/session/mailbox_session.h"

namespace prv::test {

bool WebFakeChannel::sendLine(std::string_view line) {
    if (!isSingleLine(line)) {
        actions.push_back("refused " + std::string(line));
        return false;
    }
    actions.push_back("C: " + std::string(line));
    return true;
}

void WebFakeChannel::sendRaw(std::string_view bytes) {
    rawTexts.emplace_back(bytes);
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", pos);
        if (end == std::string_view::npos) {
            actions.push_back("P: " + std::string(bytes.substr(pos)) + " (no CR LF)");
            break;
        }
        actions.push_back("P: " + std::string(bytes.substr(pos, end - pos)));
        pos = end + 2;
    }
}

void WebFakeChannel::connectTo(const std::string& host, int port) {
    ++connections;
    open = true;
    actions.push_back("O: " + host + ":" + std::to_string(port));
}

void WebFakeChannel::closeNow() {
    open = false;
    actions.push_back("X: close now");
}

void WebFakeChannel::closeOrderly() {
    open = false;
    actions.push_back("Z: close");
}

void WebFakeChannel::startNextMailbox() { actions.push_back("N: next mailbox"); }

namespace {

std::string_view bodyOf(std::string_view line) {
    line.remove_prefix(2);
    if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    return line;
}

::testing::AssertionResult compare(const std::vector<std::string>& expected,
                                   const std::vector<std::string>& got, std::string_view where) {
    if (expected == got) return ::testing::AssertionSuccess();
    std::ostringstream msg;
    msg << "before " << where << "\n  expected:";
    for (const auto& l : expected) msg << "\n    " << l;
    msg << "\n  did:";
    for (const auto& l : got) msg << "\n    " << l;
    return ::testing::AssertionFailure() << msg.str();
}

}  // namespace

::testing::AssertionResult replayWebTranscript(std::string_view transcript, WebFakeChannel& channel,
                                               MailboxSession& session, Feeding feeding) {
    std::vector<std::string> expected;
    std::string packet;
    const auto feedPacket = [&]() -> ::testing::AssertionResult {
        if (packet.empty()) return ::testing::AssertionSuccess();
        auto same = compare(expected, channel.actions, "server packet [" + packet + "]");
        if (!same) return same << " (" << feedingName(feeding) << ")";
        switch (feeding) {
            case Feeding::Whole: session.receive(packet); break;
            case Feeding::ByteByByte:
                for (char c : packet) session.receive(std::string_view(&c, 1));
                break;
            case Feeding::Split:
                session.receive(std::string_view(packet).substr(0, packet.size() / 2));
                session.receive(std::string_view(packet).substr(packet.size() / 2));
                break;
        }
        packet.clear();
        return ::testing::AssertionSuccess();
    };

    std::size_t pos = 0;
    while (pos <= transcript.size()) {
        std::size_t end = transcript.find('\n', pos);
        if (end == std::string_view::npos) end = transcript.size();
        std::string_view line = transcript.substr(pos, end - pos);
        pos = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.empty() || line.front() == '#') continue;
        const char tag = line.front();
        if (line.size() < 2 || line[1] != ':') {
            return ::testing::AssertionFailure() << "not a transcript line: " << line;
        }
        if (tag == 'S') {
            packet.append(bodyOf(line)).append("\r\n");
            continue;
        }
        if (auto fed = feedPacket(); !fed) return fed;
        if (tag == 'E') {
            const std::string_view event = bodyOf(line);
            auto same = compare(expected, channel.actions, "event " + std::string(event));
            if (!same) return same << " (" << feedingName(feeding) << ")";
            if (event == "connected") {
                session.onConnected();
            } else if (event == "closed") {
                channel.open = false;
                session.onClosed();
            } else {
                return ::testing::AssertionFailure() << "unknown event " << event;
            }
            continue;
        }
        if (std::string_view("OCPZXN").find(tag) == std::string_view::npos) {
            return ::testing::AssertionFailure() << "not a transcript line: " << line;
        }
        expected.push_back(std::string(1, tag) + ": " + std::string(bodyOf(line)));
    }
    if (auto fed = feedPacket(); !fed) return fed;
    return compare(expected, channel.actions, "the end") << " (" << feedingName(feeding) << ")";
}

}  // namespace prv::test
