#include "platform/signin/password_command_runner.h"

#include <QObject>

#include "core/signin/password_command.h"

namespace prv {

PasswordCommandRunner::PasswordCommandRunner() {
    timer_.setSingleShot(true);
    timer_.callOnTimeout([this] {
        finish({SecretStatus::Failed, "", "the password command " + program_ + " did not answer within " +
                                              std::to_string(timeoutMs_ / 1000) + " seconds"});
    });
}

PasswordCommandRunner::~PasswordCommandRunner() { cancel(); }

void PasswordCommandRunner::start(const std::vector<std::string>& arguments, int timeoutMs, Done done) {
    cancel();
    done_ = std::move(done);
    output_.clear();
    timeoutMs_ = timeoutMs;
    program_ = arguments.empty() ? std::string() : arguments.front();
    process_ = std::make_unique<QProcess>();
    QProcess* p = process_.get();
    QStringList rest;
    for (std::size_t i = 1; i < arguments.size(); ++i) rest << QString::fromStdString(arguments[i]);
    p->setProgram(QString::fromStdString(program_));
    p->setArguments(rest);
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(p, &QProcess::readyReadStandardOutput, p, [this, p] { keep(p->readAllStandardOutput()); });
    QObject::connect(p, &QProcess::errorOccurred, p, [this, p](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        finish({SecretStatus::Failed, "", "the password command " + program_ + " could not be started (" +
                                              p->errorString().toStdString() + ")"});
    });
    QObject::connect(p, &QProcess::finished, p, [this, p](int code, QProcess::ExitStatus status) {
        keep(p->readAllStandardOutput());
        if (status != QProcess::NormalExit || code != 0) {
            finish({SecretStatus::Failed, "", "the password command " + program_ + " ended with status " +
                                                  std::to_string(status == QProcess::NormalExit ? code : -1)});
            return;
        }
        if (auto line = firstOutputLine(output_)) {
            finish({SecretStatus::Done, std::move(*line)});
        } else {
            finish({SecretStatus::Failed, "", "the password command " + program_ + " printed no password"});
        }
    });
    timer_.start(timeoutMs);
    p->start();
}

void PasswordCommandRunner::keep(const QByteArray& bytes) {
    const std::size_t room = kMaxCommandOutput - output_.size();
    output_.append(bytes.constData(), std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), room));
}

void PasswordCommandRunner::finish(SecretResult result) {
    timer_.stop();
    if (process_) {
        process_->disconnect();
        if (process_->state() != QProcess::NotRunning) {
            process_->kill();
            process_->waitForFinished(1000);
        }
        // Deleted later: this may run inside one of its own signals.
        process_.release()->deleteLater();
    }
    std::fill(output_.begin(), output_.end(), '\0');
    output_.clear();
    if (Done done = std::exchange(done_, nullptr)) done(std::move(result));
}

void PasswordCommandRunner::cancel() {
    done_ = nullptr;
    if (process_) finish({});
}

}  // namespace prv
