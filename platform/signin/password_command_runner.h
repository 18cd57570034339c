#pragma once
// Runs a password command: the program with its arguments and no shell, its
// input closed, its errors thrown away, its output kept up to
// kMaxCommandOutput and never logged; killed when it takes longer than the
// time-out. A command that ends well gives the first line it printed.
#include <QProcess>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ports/secret_store.h"

namespace prv {

class PasswordCommandRunner {
public:
    using Done = std::function<void(SecretResult)>;

    PasswordCommandRunner();
    ~PasswordCommandRunner();
    PasswordCommandRunner(const PasswordCommandRunner&) = delete;
    PasswordCommandRunner& operator=(const PasswordCommandRunner&) = delete;

    // Calls done once, from the event loop, unless cancel() comes first.
    void start(const std::vector<std::string>& arguments, int timeoutMs, Done done);
    void cancel();
    bool running() const { return process_ != nullptr; }

private:
    void keep(const QByteArray& bytes);  // up to kMaxCommandOutput
    void finish(SecretResult result);

    std::unique_ptr<QProcess> process_;
    QTimer timer_;
    Done done_;
    std::string output_;
    std::string program_;
    int timeoutMs_ = 0;
};

}  // namespace prv
