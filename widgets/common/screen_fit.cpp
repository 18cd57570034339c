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

// Takes the frame position again once the window has been shown and the
// window manager's frame is known, fitting the frame, not only the client
// area, into the available area. Window managers tell the frame a moment
// after the window is mapped (with its extents, or by moving the window
// into it), so each move and resize for a short while after the show is
// answered; an answer that changes nothing ends the round.
class FrameKeeper final : public QObject {
public:
    FrameKeeper(QWidget& window, QPoint framePos) : QObject(&window), window_(&window), framePos_(framePos) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        switch (event->type()) {
            case QEvent::Show:
                shown_ = true;
                QTimer::singleShot(0, this, [this] { fit(framePos_); });
                // The frame has come by then, or never comes.
                QTimer::singleShot(kFrameWaitMs, this, [this] {
                    if (!window_) return;
                    fit(window_->frameGeometry().topLeft());
                    window_->removeEventFilter(this);
                    deleteLater();
                });
                break;
            case QEvent::Move:
            case QEvent::Resize:
                // Where it is now: a move of the user's that stays inside is left alone.
                if (shown_) QTimer::singleShot(0, this, [this] {
                    if (window_) fit(window_->frameGeometry().topLeft());
                });
                break;
            default:
                break;
        }
        return false;
    }

private:
    static constexpr int kFrameWaitMs = 1500;

    void fit(QPoint framePos) {
        if (!window_ || !window_->isVisible()) return;
        // Now with the frame the window manager gave it, as far as it is known.
        const QRect frame(framePos, window_->frameGeometry().size());
        const QRect fitted = fitIntoArea(frame, availableAreaAt(framePos));
        if (fitted.size() != frame.size()) window_->resize(window_->size() - (frame.size() - fitted.size()));
        if (window_->frameGeometry().topLeft() != fitted.topLeft()) window_->move(fitted.topLeft());
    }

    QPointer<QWidget> window_;
    QPoint framePos_;
    bool shown_ = false;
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
