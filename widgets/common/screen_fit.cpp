#include "widgets/common/screen_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace prv {
namespace {

// Takes the frame position again once the window has been shown, when the
// window manager's frame is known.
class FrameKeeper final : public QObject {
public:
    FrameKeeper(QWidget& window, QPoint framePos) : QObject(&window), window_(&window), framePos_(framePos) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) {
            QTimer::singleShot(0, window_, [window = window_, pos = framePos_] {
                if (!window) return;
                // Now with the frame the window manager gave it.
                const QRect frame(pos, window->frameGeometry().size());
                const QRect fitted = fitIntoArea(frame, availableAreaAt(pos));
                if (fitted.size() != frame.size()) window->resize(window->size() - (frame.size() - fitted.size()));
                if (window->frameGeometry().topLeft() != fitted.topLeft()) window->move(fitted.topLeft());
            });
            window_->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    QPoint framePos_;
};

}  // namespace

QRect fitIntoArea(const QRect& frame, const QRect& area) {
    if (!area.isValid()) return frame;
    QRect fitted(frame.topLeft(), frame.size().boundedTo(area.size()));
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() + 1 - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() + 1 - fitted.height()));
    return fitted;
}

QRect availableAreaAt(QPoint point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void placeFrame(QWidget& window, QPoint framePos) {
    const QRect frame = window.frameGeometry();
    // The frame beyond the client area, as far as it is known yet.
    const QSize border = frame.size() - window.size();
    const QRect fitted = fitIntoArea(QRect(framePos, frame.size()), availableAreaAt(framePos));
    if (fitted.size() != frame.size()) window.resize(fitted.size() - border);
    window.move(fitted.topLeft());
    if (!window.isVisible()) {
        for (QObject* child : window.children()) {
            if (auto* earlier = dynamic_cast<FrameKeeper*>(child)) earlier->deleteLater();
        }
        new FrameKeeper(window, fitted.topLeft());
    }
}

void centreOnParentOrScreen(QWidget& window) {
    const QWidget* parent = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect();
    const QPoint centre = parent && parent->isVisible() ? parent->frameGeometry().center() : screen.center();
    QRect frame = window.frameGeometry();
    frame.moveCenter(centre);
    placeFrame(window, frame.topLeft());
}

void centreWhenShown(QWidget& window) {
    QTimer::singleShot(0, &window, [w = &window] {
        if (w->isVisible()) centreOnParentOrScreen(*w);
    });
}

}  // namespace prv
