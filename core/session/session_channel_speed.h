#pragma once
// The low-speed rule of the one connection. A server that drips a byte now
// and then never lets the idle time-out run out; this rule ends such a reply
// within one time-out: once a reply has begun, it must grow by
// kMinBytesPerSecond on average over each window of the time-out's length,
// or the session ends as on a time-out.
//
// A reply begins with the first byte after a command went out or the
// connection came up, so a server that thinks before it answers is judged
// by the idle time-out alone, and one whose replies come whole is never
// judged at all.
#include <cstddef>

namespace prv {

class LowSpeedRule {
public:
    static constexpr long long kMinBytesPerSecond = 64;

    // A command went out or a connection came up: the next bytes begin a
    // new reply, and nothing is measured until they come.
    void restart();
    void received(std::size_t bytes);
    // Tenths of a second passed. True when a window of windowTenths ended
    // with fewer bytes than the rate asks for; the rule then waits for the
    // next reply.
    bool tooSlow(int tenths, int windowTenths);

private:
    bool measuring_ = false;
    long long elapsed_ = 0;  // tenths of a second of the window so far
    long long bytes_ = 0;    // received in the window
};

}  // namespace prv
