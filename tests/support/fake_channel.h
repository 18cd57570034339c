/*
 * Implements the session's channel without a network: calls end up in public lists, counters and a
 * flag that a test reads afterwards. Both ways of closing clear the same flag, and only their
 * counters tell them apart.
 */
#pragma once
// A connection that records what a session did with it.
#include <string>
#include <string_view>
#include <vector>

#include "core/session/session_channel.h"

namespace prv::test {

class FakeChannel : public SessionChannel {
public:
    bool sendLine(std::string_view line) override {
        if (!isSingleLine(line)) {
            // A refused line is kept apart and never reaches sent, so takeSent does not return it.
            refused.emplace_back(line);
            return false;
        }
        sent.emplace_back(line);
        return true;
    }
    // Secret lines join the same list, in order with the others and readable by the test.
    bool sendSecretLine(std::string_view line) override { return sendLine(line); }
    void sendRaw(std::string_view bytes) override { raw.emplace_back(bytes); }
    void connectTo(const std::string& host, int port) override {
        connects.push_back(host + ":" + std::to_string(port));
        open = true;
    }
    void startTls() override { ++tlsStarts; }
    void closeNow() override {
        open = false;
        ++closedNow;
    }
    void closeOrderly() override {
        open = false;
        ++closedOrderly;
    }
    bool isOpen() const override { return open; }
    void startNextMailbox() override { ++nextMailboxCalls; }

    // Lines sent since the last call.
    std::vector<std::string> takeSent() {
        // With five lines sent and taken at 3, this returns the last two and moves taken to 5.
        // taken must not exceed sent.size(), so a test that clears sent has to reset it too.
        std::vector<std::string> out(sent.begin() + static_cast<long>(taken), sent.end());
        taken = sent.size();
        return out;
    }

    std::vector<std::string> sent;
    std::vector<std::string> refused;
    std::vector<std::string> raw;
    std::vector<std::string> connects;
    std::size_t taken = 0;
    // Starts open, so a session can be tested without connectTo. Sending does not look at this
    // flag.
    bool open = true;
    int closedNow = 0;
    int tlsStarts = 0;
    int closedOrderly = 0;
    int nextMailboxCalls = 0;
};

}  // namespace prv::test
