#pragma once
// The secret source of the desktop programs: the settings' own copy at once,
// the keyring on a worker thread (its calls wait for D-Bus, and for the
// user when the keyring asks to be unlocked), a password command as a
// process of its own. Answers come on the event loop's thread.
#include <QObject>
#include <memory>

#include "core/ports/secret_source.h"
#include "platform/signin/password_command_runner.h"

namespace prv {

class DesktopSecretSource final : public SecretSource {
public:
    // keyring may be null: no keyring, as without a Secret Service.
    DesktopSecretSource(SecretStore* keyring, int commandTimeoutMs);
    ~DesktopSecretSource() override;

    void fetch(const SecretRequest& request, std::function<void(SecretResult)> done) override;
    void cancel() override;

private:
    SecretStore* keyring_;
    int commandTimeoutMs_;
    PasswordCommandRunner command_;
    QObject context_;  // answers are queued to this thread through it
    // Raised by cancel(): a worker's answer for an older request is dropped.
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

}  // namespace prv
