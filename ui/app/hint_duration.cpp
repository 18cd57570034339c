#include "ui/app/hint_duration.h"

#include <QEvent>
#include <QWidget>

namespace prv {

bool HintDuration::eventFilter(QObject* watched, QEvent* event) {
    // Set just before the hint shows, so every window gets it, also those
    // made later; a duration a window chose itself stays.
    if (event->type() == QEvent::ToolTip) {
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->toolTipDuration() < 0)
            widget->setToolTipDuration(kMilliseconds);
    }
    return false;
}

}  // namespace prv
