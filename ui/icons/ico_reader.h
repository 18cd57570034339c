#pragma once
// The pictures of an icon file, read only up to the size they are shown at.
// An icon file of ours holds nine sizes of PNG pictures; Qt's own reader
// decodes them all, and finds each PNG by asking every image-format plugin
// in turn, which loads them all. Here the PNG pictures are read as PNG; an
// icon file with pictures of the old bitmap kind goes to Qt's reader, and a
// file that is no icon file is read as the picture it is.
#include <QIcon>
#include <QImage>
#include <QString>
#include <vector>

namespace prv::icons {

// The pictures up to `largest` pixels wide (the smallest one when all are
// larger), smallest first; empty when the file cannot be read.
std::vector<QImage> readIconPictures(const QString& file, int largest);

// The same as an icon; null when the file cannot be read.
QIcon iconFromFile(const QString& file, int largest);

// The largest picture the desktop shows of the program's icons (a tray
// icon, a window's icon, the window switcher's), in device pixels.
int largestShownPicture();

}  // namespace prv::icons
