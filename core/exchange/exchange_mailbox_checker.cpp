#include "core/exchange/exchange_mailbox_checker.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "core/exchange/closed_channel.h"
#include "core/exchange/exchange_recorder.h"
#include "core/exchange/exchange_walk.h"
#include "core/exchange/folder_selection.h"

namespace prv {

struct ExchangeMailboxChecker::Run {
    Run(EventLoop& l, ExchangeCheckContext c, std::function<void(Result)> d, int m)
        : loop(l), context(std::move(c)), done(std::move(d)), mailbox(m) {}

    EventLoop& loop;
    std::atomic<bool> aborted{false};
    // The checker has gone: nothing of this run may reach the cycle.
    std::atomic<bool> closed{false};

    std::mutex mutex;
    std::condition_variable answered;
    std::optional<int> answer;            // guarded by mutex
    ExchangeSession* session = nullptr;   // guarded by mutex

    // The cycle's thread only.
    ExchangeCheckContext context;
    std::function<void(Result)> done;
    std::unique_ptr<ExchangeRecorder> recorder;
    int mailbox;

    // What the worker needs, copied on the cycle's thread.
    std::string profile;
    std::string password;
    std::string mailboxId;
    bool withBody = false;

    // Runs the task on the cycle's thread unless the checker has gone.
    void toCycle(std::function<void(Run&)> task) {
        loop.post([self = selfRef.lock(), task = std::move(task)] {
            if (self && !self->closed) task(*self);
        });
    }

    // Runs the task on the cycle's thread and waits for its answer; nothing
    // when the checker goes meanwhile.
    std::optional<int> ask(std::function<int(Run&)> task) {
        {
            std::lock_guard lock(mutex);
            answer.reset();
        }
        toCycle([task = std::move(task)](Run& run) {
            const int value = task(run);
            std::lock_guard lock(run.mutex);
            run.answer = value;
            run.answered.notify_all();
        });
        std::unique_lock lock(mutex);
        answered.wait(lock, [this] { return answer.has_value() || closed; });
        if (closed) return std::nullopt;
        return answer;
    }

    void interrupt() {
        std::lock_guard lock(mutex);
        if (session) session->interrupt();
    }

    void setSession(ExchangeSession* s) {
        std::lock_guard lock(mutex);
        session = s;
        if (session && (aborted || closed)) session->interrupt();
    }

    std::weak_ptr<Run> selfRef;
};

namespace {

using Run = ExchangeMailboxChecker::Run;

void reportError(Run& run, std::string_view message, std::string detail) {
    run.toCycle([message = std::string(message), detail = std::move(detail)](Run& r) {
        ClosedChannel channel;
        reportSessionError(r.context.env, channel, r.mailbox, message, detail);
    });
}

void finish(Run& run) {
    run.toCycle([](Run& r) {
        r.recorder.reset();
        if (auto done = std::move(r.done)) done(ExchangeMailboxCheck::Result::Done);
    });
}

constexpr std::string_view kTimeOut = "TimeOut in server response.";

void checkMailbox(Run& run, ExchangeSessions& sessions, const std::string& dataDir) {
    std::unique_ptr<ExchangeSession> session = sessions.create();
    if (!session) {
        reportError(run, "Couldn't connect to server.", "You don't have MAPI installed");
        return finish(run);
    }
    run.setSession(session.get());
    const auto release = [&] {
        run.setSession(nullptr);
        session.reset();
    };
    if (!session->logOn(run.profile, run.password)) {
        std::string detail = session->connectionError();
        if (run.aborted) detail = kTimeOut;
        if (detail.empty()) detail = "Wrong profile name or password";
        release();
        reportError(run, "Couldn't connect to server.", detail);
        return finish(run);
    }
    const auto user = session->currentUserName();
    if (!user || user->empty()) {
        // Nobody logged on: no count and no message.
        session->logOff();
        release();
        return finish(run);
    }
    run.toCycle([](Run& r) {
        r.context.env.tally.serverAnswered = true;
        r.context.resetTimeOut();
    });

    const std::vector<FolderInfo> selection = readFolderSelection(dataDir, run.mailboxId);
    ExchangeWalkHandler handler;
    handler.onMessage = [&run](ExchangeMessageInfo info) {
        const auto verdict = run.ask([info = std::move(info)](Run& r) {
            r.context.resetTimeOut();
            return static_cast<int>(r.recorder->onMessage(info, r.aborted));
        });
        return verdict ? static_cast<ExchangeVerdict>(*verdict) : ExchangeVerdict::Stop;
    };
    handler.onDeleted = [&run](bool removed) {
        run.toCycle([removed](Run& r) { r.recorder->onDeleted(removed); });
    };
    handler.onFolderOpened = [&run] {
        run.toCycle([](Run& r) { r.context.resetTimeOut(); });
    };
    handler.onEnd = [&run](int total) {
        const auto stop = run.ask([total](Run& r) { return r.recorder->onEnd(total, r.aborted) ? 1 : 0; });
        return !stop || *stop == 1;
    };
    const ExchangeWalkResult result = walkSelectedFolders(*session, selection, run.withBody, handler);

    run.toCycle([](Run& r) {
        const int code = mailboxLineCode(r.mailbox);
        r.context.env.lines.post(" ", code);
        r.context.env.lines.post(" ", code);
    });
    session->logOff();
    release();

    if (result.outcome == ExchangeWalkResult::Stopped ||
        (result.outcome == ExchangeWalkResult::Failed && run.aborted)) {
        reportError(run, "Couldn't check for new mail.", std::string(kTimeOut));
    } else if (result.outcome == ExchangeWalkResult::Failed) {
        reportError(run, "Couldn't check for new mail.",
                    "Probably becase a selected folder has been removed from the server");
    }
    finish(run);
}

}  // namespace

ExchangeMailboxChecker::ExchangeMailboxChecker(ExchangeSessions& sessions, EventLoop& loop, std::string dataDir)
    : sessions_(sessions), loop_(loop), dataDir_(std::move(dataDir)) {}

ExchangeMailboxChecker::~ExchangeMailboxChecker() {
    if (run_) {
        run_->closed = true;
        run_->aborted = true;
        run_->interrupt();
        std::lock_guard lock(run_->mutex);
        run_->answered.notify_all();
    }
    joinWorker();
}

void ExchangeMailboxChecker::joinWorker() {
    if (worker_.joinable()) worker_.join();
}

void ExchangeMailboxChecker::check(int mailbox, ExchangeCheckContext context, std::function<void(Result)> done) {
    // The last run has called back already; its worker is ending.
    joinWorker();
    auto run = std::make_shared<Run>(loop_, std::move(context), std::move(done), mailbox);
    run->selfRef = run;
    const MailboxRecord& box = run->context.env.model.mailboxes[static_cast<std::size_t>(mailbox)];
    run->profile = box.sUser.str();
    run->password = box.sPass.str();
    run->mailboxId = box.sMailboxId.str();
    run->withBody = run->context.env.model.settings.iShowLines > 0;
    run->recorder = std::make_unique<ExchangeRecorder>(run->context.env, mailbox);
    run_ = run;
    worker_ = std::thread([run, this] { checkMailbox(*run, sessions_, dataDir_); });
}

void ExchangeMailboxChecker::abort() {
    if (!run_) return;
    run_->aborted = true;
    run_->interrupt();
}

}  // namespace prv
