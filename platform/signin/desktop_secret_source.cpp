/*
 * Fetches one secret at a time: fetch() cancels the request before it, then answers from the
 * settings, a command or the keyring through one lambda that checks the generation number.
 * Settings values, problems and keyring results are queued on context_, so for these done is not
 * called from within fetch().
 */
#include "platform/signin/desktop_secret_source.h"

#include <QMetaObject>
#include <QThreadPool>
#include <QTimer>

namespace prv {

DesktopSecretSource::DesktopSecretSource(SecretStore* keyring, int commandTimeoutMs)
    : keyring_(keyring), commandTimeoutMs_(commandTimeoutMs) {}

DesktopSecretSource::~DesktopSecretSource() {
    cancel();
    // A keyring call under way still refers to the store: let it end.
    QThreadPool::globalInstance()->waitForDone();
}

void DesktopSecretSource::fetch(const SecretRequest& request, std::function<void(SecretResult)> done) {
    cancel();
    // Read after cancel() has raised it: if it is 1 here, the next fetch makes it 2, and an answer
    // still carrying 1 is dropped.
    const int generation = *generation_;
    std::weak_ptr<int> alive = generation_;
    const auto answer = [this, alive, generation, done](SecretResult result) {
        const auto current = alive.lock();
        if (!current || *current != generation) return;
        done(std::move(result));
    };
    if (!request.problem.empty()) {
        QTimer::singleShot(0, &context_, [answer, problem = request.problem] {
            answer({SecretStatus::Failed, "", problem});
        });
        return;
    }
    switch (request.from) {
        case SecretRequest::From::Settings:
            QTimer::singleShot(0, &context_, [answer, value = request.value] { answer({SecretStatus::Done, value}); });
            return;
        case SecretRequest::From::Command:
            command_.start(request.command, commandTimeoutMs_, answer);
            return;
        case SecretRequest::From::Keyring:
            break;
    }
    if (!keyring_) {
        QTimer::singleShot(0, &context_, [answer] { answer({SecretStatus::Unavailable}); });
        return;
    }
    SecretStore* keyring = keyring_;
    QObject* context = &context_;
    // The key is copied, as the caller's request may be gone when the worker runs. The context
    // pointer stays valid because the destructor waits for the pool before members are destroyed.
    QThreadPool::globalInstance()->start([keyring, context, answer, key = request.key] {
        SecretResult result = keyring->read(key);
        QMetaObject::invokeMethod(context, [answer, result] { answer(result); }, Qt::QueuedConnection);
    });
}

// A keyring read under way is not interrupted; only its answer is dropped.
void DesktopSecretSource::cancel() {
    ++*generation_;
    command_.cancel();
}

}  // namespace prv
