#pragma once
// The keyring port over libsecret: one item per secret in the default
// collection, with the attributes "program" (prvln32), "mailbox" (the
// mailbox identifier, left out for the submission and dial-up secrets) and
// "kind". Each call opens its own connection to the service and waits for
// the answer, so it may be made from any thread; a locked collection is
// unlocked by the service's own prompt when it has one.
#include "core/ports/secret_store.h"

namespace prv {

class SecretServiceStore final : public SecretStore {
public:
    bool available() override;
    SecretResult read(const SecretKey& key) override;
    SecretResult write(const SecretKey& key, std::string_view secret, std::string_view label) override;
    SecretResult erase(const SecretKey& key) override;
};

}  // namespace prv
