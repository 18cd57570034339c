#pragma once
// Paints the tray pictures: an envelope with a dark outline around light
// shapes, so that it reads on light and dark panels alike, and a small badge
// for the state.
#include <QImage>

#include "ui/icons/icon_set.h"

namespace prv::icons {

// A square picture of size x size pixels on a transparent background.
QImage paintIcon(Picture picture, int frame, int size);

}  // namespace prv::icons
