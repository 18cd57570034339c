#pragma once
// Where the main window appears and how its button panel follows its width.
#include <QRect>
#include <QSize>

#include "core/settings/records.h"

namespace prv {

inline constexpr int kButtonPanelWidth = 353;
inline constexpr int kHeadersSideMargin = 13;
// The panel and the two margins of the headers view.
inline constexpr int kMinimumClientWidth = kButtonPanelWidth + 2 * kHeadersSideMargin;

// The window's frame position and client size at creation: the stored size
// when the window is sizable (else the designed size), the stored position,
// centred vertically for a negative top and horizontally for a left beyond
// minus the width.
QRect initialHeadGeometry(const SettingsRecord& settings, QSize designedSize, QRect screen);

// The client width never drops below the panel and its margins.
int snappedClientWidth(int clientWidth);

// The panel is centred (integer division).
int buttonPanelLeft(int clientWidth);

}  // namespace prv
