#pragma once
// The dial-up facility and the pager line. Dialling, hanging up and paging
// take seconds: they answer through a callback on the event loop's thread
// instead of blocking the windows. A callback may come at once, before the
// call returns.
#include <functional>
#include <string>
#include <vector>

namespace prv {

class DialUp {
public:
    // Empty text: connected, or a connection was up already.
    using DialDone = std::function<void(const std::string& errorText)>;
    // " " when there is nothing to report, "RasHangUp failed." otherwise.
    using HangUpDone = std::function<void(const std::string& result)>;

    virtual ~DialUp() = default;
    // False when the system has no dial-up facility: nothing is dialled,
    // no connection is online, and no message says so.
    virtual bool load() = 0;
    // A password that is not empty is the entry's secret for this dial only.
    virtual void connect(const std::string& entry, const std::string& password, DialDone done) = 0;
    // The state the system reported last; cheap enough for every tick.
    virtual bool isOnline() = 0;
    // A connection that the program dialled itself is up. Only such a
    // connection is ever hung up.
    virtual bool dialledByUs() const = 0;
    virtual void hangUp(HangUpDone done) = 0;
    // The entries' names in the system's order.
    virtual std::vector<std::string> listEntries() = 0;
};

// A system without a dial-up facility: nothing to dial, never online, and
// every operation reports success.
class NoDialUp final : public DialUp {
public:
    bool load() override { return false; }
    void connect(const std::string&, const std::string&, DialDone done) override { done(""); }
    bool isOnline() override { return false; }
    bool dialledByUs() const override { return false; }
    void hangUp(HangUpDone done) override { done(" "); }
    std::vector<std::string> listEntries() override { return {}; }
};

// The voice line that calls a numeric pager: the entry's number, then the
// digits as tones, then the hang-up.
class PagerLine {
public:
    using LineChecked = std::function<void(bool inUse)>;
    // Empty text: the call was answered and the digits were sent.
    using CallDone = std::function<void(const std::string& errorText)>;

    virtual ~PagerLine() = default;
    // Whether the entry's line is busy (a connection or a call on it).
    virtual void checkLine(const std::string& entry, LineChecked done) = 0;
    virtual void call(const std::string& entry, const std::string& digits, CallDone done) = 0;
    // Ends the call placed by call(), if any.
    virtual void hangUp(std::function<void()> done) = 0;
};

// No voice modem on this system.
class NoPagerLine final : public PagerLine {
public:
    void checkLine(const std::string&, LineChecked done) override { done(false); }
    void call(const std::string&, const std::string&, CallDone done) override {
        done("No modem that can place voice calls is available.");
    }
    void hangUp(std::function<void()> done) override { done(); }
};

}  // namespace prv
