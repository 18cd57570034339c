/*
 * Parses a written conversation into turns, each a server packet with the client lines due after
 * it, and plays the turns against a client. The replay feeds a turn's packet, takes what the
 * channel sent and compares the two lists whole, so a missing, extra or reordered line fails. It
 * stops at the first turn that differs, since later turns build on it.
 */
#include "tests/support/transcript.h"

#include <sstream>

namespace prv::test {

std::vector<TranscriptTurn> parseTranscript(std::string_view text) {
    // Starts with one empty turn, so leading C: lines have a turn to go to, one without a server
    // packet.
    std::vector<TranscriptTurn> turns(1);
    bool lastWasClient = false;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // A last line without a newline sets pos to size + 1 and ends the loop; a final newline
        // costs one more pass over an empty line, which is skipped.
        pos = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (line.starts_with("S:")) {
            std::string_view body = line.substr(2);
            // Only one space is dropped, so further ones belong to the text; a bare "S:" sends an
            // empty line.
            if (!body.empty() && body.front() == ' ') body.remove_prefix(1);
            // A server line after a client line opens a new turn: S a, S b, C x, S c gives "a b"
            // expecting x, then "c" expecting nothing.
            if (lastWasClient) turns.emplace_back();
            turns.back().serverPacket.append(body).append("\r\n");
            lastWasClient = false;
        } else if (line.starts_with("C:")) {
            std::string_view body = line.substr(2);
            if (!body.empty() && body.front() == ' ') body.remove_prefix(1);
            turns.back().clientLines.emplace_back(body);
            lastWasClient = true;
        } else {
            ADD_FAILURE() << "transcript line is neither S: nor C: " << line;
        }
    }
    return turns;
}

::testing::AssertionResult replayTranscript(std::string_view transcript, FakeChannel& channel,
                                            const std::function<void(std::string_view)>& feed,
                                            Feeding feeding) {
    int turnNumber = 0;
    for (const TranscriptTurn& turn : parseTranscript(transcript)) {
        ++turnNumber;
        const std::string& packet = turn.serverPacket;
        // Nothing is fed for an empty packet; the check below then covers what the client sent
        // unprompted.
        if (!packet.empty()) {
            switch (feeding) {
                case Feeding::Whole:
                    feed(packet);
                    break;
                case Feeding::ByteByByte:
                    for (char c : packet) feed(std::string_view(&c, 1));
                    break;
                case Feeding::Split: {
                    // Rounds down: 5 bytes go as 2 and 3, a single byte as an empty piece and then
                    // the byte.
                    const std::size_t half = packet.size() / 2;
                    feed(std::string_view(packet).substr(0, half));
                    feed(std::string_view(packet).substr(half));
                    break;
                }
            }
        }
        const std::vector<std::string> got = channel.takeSent();
        if (got != turn.clientLines) {
            std::ostringstream msg;
            msg << "turn " << turnNumber << " (" << feedingName(feeding) << "), after server packet ["
                << packet << "]\n  expected:";
            for (const auto& l : turn.clientLines) msg << "\n    C: " << l;
            msg << "\n  sent:";
            for (const auto& l : got) msg << "\n    C: " << l;
            return ::testing::AssertionFailure() << msg.str();
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace prv::test
