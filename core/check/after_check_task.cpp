/*
 * Runs the steps after a check as a chain of callbacks: hang up if the policy says so, pause, call
 * the pager if there is cause, hang that up, finish. Each step starts the next, with facts_ and
 * done_ carrying the run's state between them. The callbacks are wrapped by guarded, so one that
 * arrives after the task's destruction does nothing.
 */
#include "core/check/after_check_task.h"

#include "core/base/working_set.h"
#include "core/text/text_match.h"

namespace prv {

std::string pagerDigits(const SettingsRecord& s, int waitingMessages) {
    return s.sPagerCode.str() + std::to_string(waitingMessages) + "#";
}

bool hangsUpAfterCheck(const SettingsRecord& s, const AfterCheckFacts& facts) {
    if (!s.bUseDialup) return false;
    // 1 hangs up in any case, 0 when there is no new mail; other values leave the line up.
    return s.iDisconnect == 1 || (s.iDisconnect == 0 && !facts.newMail);
}

bool pagesAfterCheck(const SettingsRecord& s, const AfterCheckFacts& facts) {
    if (!s.bUsePager || s.bPagerPaused) return false;
    if (s.bPageOnlyImp) return facts.importantChanged;
    return facts.newMail && facts.waitingMessages > 0;
}

AfterCheckTask::AfterCheckTask(AfterCheckDeps deps) : d_(std::move(deps)) {}

AfterCheckTask::~AfterCheckTask() = default;

// The weak pointer expires with alive_, so f and the this it captured are not used after
// destruction.
template <typename F>
auto AfterCheckTask::guarded(F f) {
    return [alive = std::weak_ptr<bool>(alive_), f = std::move(f)](auto&&... args) {
        if (alive.expired()) return;
        f(std::forward<decltype(args)>(args)...);
    };
}

void AfterCheckTask::run(const AfterCheckFacts& facts, std::function<void()> done) {
    facts_ = facts;
    done_ = std::move(done);
    running_ = true;
    if (!d_.settings.bUseDialup) {
        callPager();
        return;
    }
    if (!hangsUpAfterCheck(d_.settings, facts_)) {
        // The pause after a hang-up is kept on dial-up even when the line stays up.
        afterHangUp();
        return;
    }
    d_.showInfo(d_.tr.translate("Hanging up."));
    d_.dialUp.hangUp(guarded([this](const std::string& result) {
        if (!trimBlanks(result).empty()) d_.postLine(d_.tr.translate(result));
        afterHangUp();
    }));
}

void AfterCheckTask::afterHangUp() {
    d_.loop.postDelayed(kPauseAfterHangUpMs, guarded([this] { callPager(); }));
}

void AfterCheckTask::callPager() {
    if (!pagesAfterCheck(d_.settings, facts_)) {
        finish();
        return;
    }
    d_.loop.postDelayed(kPauseBeforePagerMs, guarded([this] {
        d_.pager.checkLine(d_.settings.sPagerEntry.str(), guarded([this](bool inUse) {
            if (inUse) {
                d_.showInfo(d_.tr.translate("Can't dial pager. Modem is in use."));
                finish();
                return;
            }
            placePagerCall();
        }));
    }));
}

void AfterCheckTask::placePagerCall() {
    d_.showInfo(d_.tr.translate("Dialing pager and leaving message."));
    const std::string digits = pagerDigits(d_.settings, facts_.waitingMessages);
    d_.pager.call(d_.settings.sPagerEntry.str(), digits, guarded([this](const std::string& error) {
        if (!error.empty()) {
            d_.showInfo(d_.tr.translate("Couldn't dial pager because:"));
            d_.showInfo(d_.tr.translate(error));
        }
        // A failed call goes through the hang-up too, so the chain still reaches finish.
        d_.loop.postDelayed(kPauseBeforePagerHangUpMs, guarded([this] {
            d_.showInfo(d_.tr.translate("Hanging up pager."));
            d_.pager.hangUp(guarded([this] { finish(); }));
        }));
    }));
}

void AfterCheckTask::finish() {
    trimWorkingSet();
    running_ = false;
    if (done_) {
        // Moved out and cleared first, because the callback may call run again and set a new
        // done_.
        auto done = std::move(done_);
        done_ = nullptr;
        done();
    }
}

}  // namespace prv
