#pragma once
// Paints the tray pictures: an envelope whose outline contrasts with the
// panel (dark on light panels, light on dark ones), and a small badge for the
// state.
#include <QImage>

#include "ui/icons/icon_set.h"
#include "ui/icons/panel_sheet.h"

namespace prv::icons {

// A square picture of size x size pixels on a transparent background.
QImage paintIcon(Picture picture, int frame, int size, Sheet sheet = Sheet::LightPanel);

}  // namespace prv::icons
