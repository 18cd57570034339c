#include "platform/qt/tick_pacer.h"

#include <QAbstractEventDispatcher>
#include <QThread>
#include <algorithm>

namespace prv {

TickPacer::TickPacer(std::function<int()> idleTicks, std::function<void(int)> tick, QObject* parent)
    : QObject(parent), idleTicks_(std::move(idleTicks)), tick_(std::move(tick)) {
    timer_.setSingleShot(true);
    // A coarse timer may fire up to 5 % early or late; a scheduled slot is
    // only a minute wide and an hour-long sleep would miss it.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TickPacer::fire);
}

TickPacer::~TickPacer() { stop(); }

void TickPacer::start() {
    if (started_) return;
    started_ = true;
    clock_.start();
    lastTickAt_ = 0;
    if (auto* dispatcher = QAbstractEventDispatcher::instance(thread())) {
        beforeWait_ = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TickPacer::arm);
    }
    arm();
}

void TickPacer::stop() {
    started_ = false;
    disconnect(beforeWait_);
    timer_.stop();
    armedFor_ = -1;
}

void TickPacer::arm() {
    if (!started_ || ticking_) return;
    const int ticks = std::max(1, idleTicks_());
    const qint64 due = lastTickAt_ + static_cast<qint64>(ticks) * kTickMilliseconds;
    if (timer_.isActive() && due == armedFor_) return;
    armedFor_ = due;
    timer_.start(static_cast<int>(std::max<qint64>(0, due - clock_.elapsed())));
}

void TickPacer::fire() {
    ++wakeUps_;
    const qint64 now = clock_.elapsed();
    // The ticks that really passed: a late timer (a busy or suspended
    // machine) still counts the time-outs and repeats in time.
    const qint64 passed = (now - lastTickAt_ + kTickMilliseconds / 2) / kTickMilliseconds;
    lastTickAt_ = now;
    armedFor_ = -1;
    ticking_ = true;
    tick_(static_cast<int>(std::clamp<qint64>(passed, 1, 1 << 20)));
    ticking_ = false;
    arm();
}

}  // namespace prv
