#pragma once
// Conversations written the way the protocol log shows them:
//
//   S: +OK POP3 ready
//   C: USER bob
//
// "S:" lines are what the server sends (CR LF is added to each); consecutive
// server lines travel as one packet. "C:" lines are what the client must send
// next, in order. Lines starting with "#" are comments. A replay feeds every
// packet whole, byte by byte, or split in two, because servers split their
// responses anywhere.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/fake_channel.h"

namespace prv::test {

enum class Feeding { Whole, ByteByByte, Split };

inline const char* feedingName(Feeding f) {
    switch (f) {
        case Feeding::Whole: return "whole";
        case Feeding::ByteByByte: return "byte by byte";
        case Feeding::Split: return "split";
    }
    return "?";
}

struct TranscriptTurn {
    std::string serverPacket;              // may be empty (client speaks first)
    std::vector<std::string> clientLines;  // expected after the packet
};

std::vector<TranscriptTurn> parseTranscript(std::string_view text);

// Feeds each server packet through `feed` (the way given) and checks that the
// channel sent exactly the expected client lines after it.
::testing::AssertionResult replayTranscript(std::string_view transcript, FakeChannel& channel,
                                            const std::function<void(std::string_view)>& feed,
                                            Feeding feeding);

inline constexpr Feeding kAllFeedings[] = {Feeding::Whole, Feeding::ByteByByte, Feeding::Split};

}  // namespace prv::test
