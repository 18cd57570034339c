#include "widgets/common/desktop_opener.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace prv {
namespace {

// One opener while it runs, under a shell of its own that waits for it:
// what ends with this object is the shell, never the opener or what it
// started, which carry on as the desktop's.
class OpenerRun final : public QObject {
public:
    OpenerRun(const QString& executable, const QStringList& arguments, QObject* context,
              std::function<void()> failed)
        : QObject(context), failed_(std::move(failed)) {
        shell_.setProgram(QStringLiteral("/bin/sh"));
        shell_.setArguments(QStringList{QStringLiteral("-c"), QStringLiteral("\"$@\" & wait $!"),
                                        QStringLiteral("sh"), executable} +
                            arguments);
        // Its complaints reach the terminal, as a detached opener's do.
        shell_.setProcessChannelMode(QProcess::ForwardedChannels);
        shell_.setStandardInputFile(QProcess::nullDevice());
        connect(&shell_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
            end(status == QProcess::NormalExit && code != 0 && running_.elapsed() < kOpenerAnswerMs);
        });
        connect(&shell_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) end(true);
        });
        running_.start();
        shell_.start();
    }

    ~OpenerRun() override {
        if (shell_.state() == QProcess::NotRunning) return;
        shell_.kill();
        shell_.waitForFinished(1000);
    }

private:
    void end(bool failed) {
        if (ended_) return;
        ended_ = true;
        if (failed && failed_) failed_();
        deleteLater();
    }

    QProcess shell_;
    QElapsedTimer running_;
    std::function<void()> failed_;
    bool ended_ = false;
};

}  // namespace

void runDesktopOpener(const QString& opener, const QStringList& arguments, QObject* context,
                      std::function<void()> failed) {
    const QString executable = QStandardPaths::findExecutable(opener);
    if (executable.isEmpty()) {
        // Told from the event loop, as a failure that the opener reports is.
        QTimer::singleShot(0, context, [failed = std::move(failed)] {
            if (failed) failed();
        });
        return;
    }
    new OpenerRun(executable, arguments, context, std::move(failed));
}

}  // namespace prv
