#pragma once
// After every check, once the socket is free: the hang-up by the chosen
// policy, the call to the pager, and the working-set trim. The waits between
// the steps are posted to the event loop.
#include <functional>
#include <memory>
#include <string>

#include "core/ports/dial_up.h"
#include "core/ports/event_loop.h"
#include "core/ports/translator.h"
#include "core/settings/records.h"

namespace prv {

// What the check found, as far as the hang-up and the pager care.
struct AfterCheckFacts {
    bool newMail = false;
    int waitingMessages = 0;
    bool importantChanged = false;  // above 0 and not the previous check's count
};

// The digits the pager is sent for that many waiting messages.
std::string pagerDigits(const SettingsRecord& s, int waitingMessages);
bool hangsUpAfterCheck(const SettingsRecord& s, const AfterCheckFacts& facts);
bool pagesAfterCheck(const SettingsRecord& s, const AfterCheckFacts& facts);

struct AfterCheckDeps {
    const SettingsRecord& settings;
    DialUp& dialUp;
    PagerLine& pager;
    EventLoop& loop;
    Translator& tr;
    std::function<void(const std::string&)> postLine;  // always shown
    std::function<void(const std::string&)> showInfo;  // shown with bShowInfo
};

class AfterCheckTask {
public:
    static constexpr int kPauseAfterHangUpMs = 2000;
    static constexpr int kPauseBeforePagerMs = 3000;
    static constexpr int kPauseBeforePagerHangUpMs = 1000;

    explicit AfterCheckTask(AfterCheckDeps deps);
    ~AfterCheckTask();
    AfterCheckTask(const AfterCheckTask&) = delete;
    AfterCheckTask& operator=(const AfterCheckTask&) = delete;

    // done runs when the task is over (it may run before run() returns).
    void run(const AfterCheckFacts& facts, std::function<void()> done);
    bool running() const { return running_; }

private:
    // A callback that does nothing once the task is gone.
    template <typename F>
    auto guarded(F f);
    void afterHangUp();
    void callPager();
    void placePagerCall();
    void finish();

    AfterCheckDeps d_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    AfterCheckFacts facts_;
    std::function<void()> done_;
    bool running_ = false;
};

}  // namespace prv
