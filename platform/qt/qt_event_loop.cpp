/*
 * Runs tasks from single-shot timers bound to this object, so destroying it drops those still
 * pending.
 */
#include "platform/qt/qt_event_loop.h"

#include <QTimer>

namespace prv {

void QtEventLoop::post(std::function<void()> task) { postDelayed(0, std::move(task)); }

void QtEventLoop::postDelayed(int milliseconds, std::function<void()> task) {
    QTimer::singleShot(milliseconds, this, std::move(task));
}

}  // namespace prv
