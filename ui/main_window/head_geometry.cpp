/*
 * Works out the main window's first frame, its least width and the left edge of its button row by
 * plain arithmetic, keeping nothing between calls.
 */
#include "ui/main_window/head_geometry.h"

#include <algorithm>

namespace prv {

QRect initialHeadGeometry(const SettingsRecord& settings, QSize designedSize, QRect screen) {
    QSize size = designedSize;
    if (settings.bWinSizable) size = QSize(settings.iHeadWidth, settings.iHeadHeight);
    // A stored size of nothing (a damaged record) would leave no window to click.
    if (size.width() <= 0 || size.height() <= 0) size = designedSize;
    // Widened before the centring below, which needs the final width.
    size.setWidth(snappedClientWidth(size.width()));

    int left = settings.iHeadLeft;
    int top = settings.iHeadTop;
    if (top < 0) top = screen.top() + (screen.height() - size.height()) / 2;
    // At width 480, a left of -480 is kept; -481 is centred, giving 720 on a screen 1920 wide
    // starting at 0.
    if (left < -size.width()) left = screen.left() + (screen.width() - size.width()) / 2;
    return QRect(QPoint(left, top), size);
}

int snappedClientWidth(int clientWidth) {
    return std::max(clientWidth, kMinimumClientWidth);
}

int buttonPanelLeft(int clientWidth) {
    return (clientWidth - kButtonPanelWidth) / 2;
}

}  // namespace prv
