/*
 * Loads the pictures of an icon file up to a wanted width and can wrap them in a QIcon. The
 * leading bytes choose the route: a file without an icon header, or with an entry that is not PNG,
 * is decoded by Qt and trimmed afterwards, while an all-PNG file is decoded entry by entry in
 * width order and stops at the limit. The directory is checked against the file size before an
 * entry's bytes are read.
 */
#include "ui/icons/ico_reader.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <QScreen>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <optional>

namespace prv::icons {
namespace {

// Icon files of ours are some tens of kilobytes; one far larger is no icon file.
constexpr qint64 kLargestFile = 4 * 1024 * 1024;
constexpr int kHeaderSize = 6;
constexpr int kEntrySize = 16;
const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

struct Entry {
    int width;
    int height;
    quint32 size;
    quint32 offset;
};

bool isIconFile(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    // The length test must stay first, since it keeps both reads inside the array.
    return bytes.size() >= kHeaderSize && qFromLittleEndian<quint16>(data) == 0 &&
           qFromLittleEndian<quint16>(data + 2) == 1;
}

// The directory of an icon file; nothing when it does not fit in the file.
std::optional<std::vector<Entry>> directoryOf(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const int count = qFromLittleEndian<quint16>(data + 4);
    // Nine entries need 6 + 9 * 16 = 150 bytes. The count itself can be read because isIconFile
    // has already required a full header.
    if (count == 0 || bytes.size() < kHeaderSize + qsizetype(count) * kEntrySize) return std::nullopt;
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        const uchar* e = data + kHeaderSize + i * kEntrySize;
        // A size byte of 0 stands for 256, which one byte cannot hold.
        Entry entry{e[0] == 0 ? 256 : e[0], e[1] == 0 ? 256 : e[1], qFromLittleEndian<quint32>(e + 8),
                    qFromLittleEndian<quint32>(e + 12)};
        // Subtracting avoids the 32-bit overflow that offset + size could hit, and the offset test
        // before it stops the subtraction from wrapping. In a 1000-byte file, offset 900 with size
        // 200 fails because 200 > 100.
        if (entry.offset > quint64(bytes.size()) || entry.size > quint64(bytes.size()) - entry.offset)
            return std::nullopt;
        entries.push_back(entry);
    }
    return entries;
}

bool isPng(const QByteArray& bytes, const Entry& e) {
    // Comparing the size first keeps the signature check within the entry; directoryOf has already
    // placed the entry within the file.
    return e.size >= quint32(kPngSignature.size()) &&
           QByteArrayView(bytes.constData() + e.offset, kPngSignature.size()) == kPngSignature;
}

// What Qt's readers make of the file: every picture it holds.
std::vector<QImage> readByQt(const QString& file) {
    std::vector<QImage> images;
    QImageReader reader(file);
    for (QImage image; reader.read(&image);) {
        images.push_back(image);
        if (!reader.jumpToNextImage()) break;
    }
    return images;
}

std::vector<QImage> upTo(std::vector<QImage> images, int largest) {
    std::sort(images.begin(), images.end(), [](const QImage& a, const QImage& b) { return a.width() < b.width(); });
    auto shown = std::find_if(images.begin(), images.end(), [&](const QImage& i) { return i.width() > largest; });
    // With a limit of 20, widths 16, 32, 64 leave 16, while 32, 64 leave 32. An empty list passes
    // through unchanged.
    if (shown == images.begin() && shown != images.end()) ++shown;  // all larger: the smallest
    images.erase(shown, images.end());
    return images;
}

}  // namespace

std::vector<QImage> readIconPictures(const QString& file, int largest) {
    QFile f(file);
    // The size is tested before readAll, so an oversized file is never loaded into memory.
    if (!f.open(QIODevice::ReadOnly) || f.size() > kLargestFile) return {};
    const QByteArray bytes = f.readAll();
    if (!isIconFile(bytes)) return upTo(readByQt(file), largest);
    const std::optional<std::vector<Entry>> entries = directoryOf(bytes);
    if (!entries) return {};  // damaged: the old picture stays
    // One entry that is not PNG sends the whole file to Qt.
    if (!std::all_of(entries->begin(), entries->end(), [&](const Entry& e) { return isPng(bytes, e); }))
        return upTo(readByQt(file), largest);
    std::vector<Entry> wanted = *entries;
    std::sort(wanted.begin(), wanted.end(), [](const Entry& a, const Entry& b) { return a.width < b.width; });
    std::vector<QImage> images;
    for (const Entry& e : wanted) {
        // The empty test lets the smallest picture through even when it exceeds the limit. The
        // width comes from the directory, so larger pictures are skipped without decoding.
        if (!images.empty() && e.width > largest) break;
        QImage image = QImage::fromData(QByteArrayView(bytes.constData() + e.offset, e.size), "PNG");
        if (image.isNull()) return {};  // a damaged file keeps the old picture
        images.push_back(std::move(image));
    }
    return images;
}

QIcon iconFromFile(const QString& file, int largest) {
    QIcon icon;
    for (const QImage& image : readIconPictures(file, largest)) icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

int largestShownPicture() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    // 64 logical pixels, rounded up after scaling: a ratio of 1.3 gives 83.2, so 84. Without a
    // screen the ratio counts as 1.
    return int(std::ceil(64 * std::max<qreal>(ratio, 1.0)));
}

}  // namespace prv::icons
