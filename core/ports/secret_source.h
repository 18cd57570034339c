#pragma once
// Where the secret a sign-in needs comes from: the settings as they are, the
// desktop keyring, or a password command. Getting it may take a while (a
// D-Bus call, a program that asks the user), so it is asked for and
// answered later, on the event loop's thread.
#include <functional>
#include <string>
#include <vector>

#include "core/ports/secret_store.h"

namespace prv {

struct SecretRequest {
    enum class From { Settings, Keyring, Command };
    From from = From::Settings;
    SecretKey key;
    std::string value;                  // with Settings
    std::vector<std::string> command;   // with Command: the program and its arguments
    std::string problem;                // not empty: the request cannot be met, and this says why
};

class SecretSource {
public:
    virtual ~SecretSource() = default;
    // Calls done once, never from within fetch, unless cancel() comes first.
    // Only one request is under way at a time.
    virtual void fetch(const SecretRequest& request, std::function<void(SecretResult)> done) = 0;
    virtual void cancel() = 0;
};

}  // namespace prv
