#pragma once
// The dial-up facility. Connecting blocks, so callers run it off the
// user-interface thread.
#include <string>
#include <vector>

namespace prv {

struct DialResult {
    bool connected = false;
    std::string errorText;  // shown as a header line when not connected
};

class DialUp {
public:
    virtual ~DialUp() = default;
    // False when the system has no dial-up facility.
    virtual bool load() = 0;
    virtual DialResult connect(const std::string& entry, const std::string& password) = 0;
    virtual bool isOnline() = 0;
    virtual void hangUp() = 0;
    virtual std::vector<std::string> listEntries() = 0;
};

// A system without a dial-up facility: nothing to dial, never online.
class NoDialUp final : public DialUp {
public:
    bool load() override { return false; }
    DialResult connect(const std::string&, const std::string&) override {
        return {false, "No dial-up networking is installed."};
    }
    bool isOnline() override { return false; }
    void hangUp() override {}
    std::vector<std::string> listEntries() override { return {}; }
};

}  // namespace prv
