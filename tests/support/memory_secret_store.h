#pragma once
// A keyring in memory, for tests of what goes in and out of it: it can be
// made to be absent, locked, or to refuse writes.
#include <map>
#include <string>

#include "core/ports/secret_store.h"

namespace prv::test {

class MemorySecretStore final : public SecretStore {
public:
    bool present = true;
    bool locked = false;
    bool refuseWrites = false;
    std::map<SecretKey, std::string> items;
    int writes = 0;
    int reads = 0;

    bool available() override { return present; }
    SecretResult read(const SecretKey& key) override {
        ++reads;
        if (SecretResult r = refusal(); !present || locked) return r;
        const auto it = items.find(key);
        if (it == items.end()) return {SecretStatus::NotFound};
        return {SecretStatus::Done, it->second};
    }
    SecretResult write(const SecretKey& key, std::string_view secret, std::string_view) override {
        ++writes;
        if (SecretResult r = refusal(); !present || locked) return r;
        if (refuseWrites) return {SecretStatus::Failed, "", "the collection is read-only"};
        items[key] = std::string(secret);
        return {SecretStatus::Done};
    }
    SecretResult erase(const SecretKey& key) override {
        if (SecretResult r = refusal(); !present || locked) return r;
        items.erase(key);
        return {SecretStatus::Done};
    }

private:
    SecretResult refusal() const {
        return {present ? SecretStatus::Locked : SecretStatus::Unavailable};
    }
};

}  // namespace prv::test
