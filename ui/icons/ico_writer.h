#pragma once
// Writes several pictures of one icon into a single ICO file. Each image is
// stored PNG-compressed, which every current ICO reader accepts.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

namespace prv::icons {

struct IcoBytes {
    QByteArray bytes;  // the whole file; empty on error
    QString error;     // why nothing was made
};

// Images must be 1..256 pixels each way; at most 65535 of them.
IcoBytes icoFile(const std::vector<QImage>& images);

// Writes the file whole (temporary file renamed over the old one).
// Returns an error text, empty on success.
QString writeIcoFile(const QString& path, const std::vector<QImage>& images);

}  // namespace prv::icons
