// The ICO writer against Qt's own ICO reader.
#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ui/icons/ico_writer.h"

namespace {

using prv::icons::icoFile;

// Writes icons from plain coloured squares and reads them back with Qt's ICO reader, so the writer
// is judged by an independent one. A few header bytes are also checked directly. Both icoFile()
// and writeIcoFile() report failure by a non-empty error text, and the tests check that text for
// empty, null and oversized input. The square's one transparent corner pixel makes the comparison
// cover alpha as well as colour.
QImage square(int size, QRgb colour) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    return image;
}

std::vector<QImage> readBack(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is named so that no other Qt reader can accept the bytes.
    QImageReader reader(&buffer, "ico");
    std::vector<QImage> images;
    const int count = reader.imageCount();
    // Stops at the first image that cannot be reached, so a short result shows up in the size
    // comparison. Converting to ARGB32 matches the format of the source squares.
    for (int i = 0; i < count && reader.jumpToImage(i); ++i)
        images.push_back(reader.read().convertToFormat(QImage::Format_ARGB32));
    return images;
}

quint16 wordAt(const QByteArray& bytes, int offset) {
    // ICO words have the low byte first: 04 00 is 4. The casts to quint8 keep bytes of 128 and
    // above from turning negative.
    return quint16(quint8(bytes[offset]) | quint8(bytes[offset + 1]) << 8);
}

TEST(IcoWriter, ImagesReadBackInOrderWithTheirPixels) {
    const std::vector<QImage> images = {square(16, qRgb(200, 10, 10)), square(48, qRgb(10, 200, 10)),
                                        square(128, qRgb(200, 200, 10)), square(256, qRgb(10, 10, 200))};
    const auto ico = icoFile(images);
    ASSERT_TRUE(ico.error.isEmpty()) << ico.error.toStdString();
    // The header is three words: a reserved 0, type 1 for an icon, and the number of images.
    EXPECT_EQ(wordAt(ico.bytes, 0), 0);
    EXPECT_EQ(wordAt(ico.bytes, 2), 1);
    EXPECT_EQ(wordAt(ico.bytes, 4), 4);
    // The directory follows the 6-byte header with 16 bytes per image, and each entry begins with
    // its width. The third image is thus at 6 + 32 = 38. A width byte ends at 255, which is why
    // 256 needs 0.
    EXPECT_EQ(quint8(ico.bytes[6 + 2 * 16]), 128);
    EXPECT_EQ(quint8(ico.bytes[6 + 3 * 16]), 0) << "256 is written as 0";

    const auto read = readBack(ico.bytes);
    ASSERT_EQ(read.size(), images.size());
    for (size_t i = 0; i < images.size(); ++i)
        EXPECT_EQ(read[i], images[i]) << i;
}

TEST(IcoWriter, RefusesWhatNoIconCanHold) {
    EXPECT_FALSE(icoFile({}).error.isEmpty());
    EXPECT_FALSE(icoFile({QImage()}).error.isEmpty());
    EXPECT_FALSE(icoFile({square(16, qRgb(1, 2, 3)), square(257, qRgb(1, 2, 3))}).error.isEmpty());
    // One image of 257 pixels spoils the whole file: no bytes come back, not even for the good
    // 16-pixel image.
    EXPECT_TRUE(icoFile({square(16, qRgb(1, 2, 3)), square(257, qRgb(1, 2, 3))}).bytes.isEmpty());
}

TEST(IcoWriter, WritesTheFileOrSaysWhyNot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("x.ico");
    EXPECT_TRUE(prv::icons::writeIcoFile(path, {square(32, qRgb(9, 9, 9))}).isEmpty());
    EXPECT_EQ(QImageReader(path).size(), QSize(32, 32));
    // The directory "missing" does not exist, so opening the file fails and the reason must be
    // returned.
    EXPECT_FALSE(prv::icons::writeIcoFile(dir.filePath("missing/x.ico"), {square(32, qRgb(9, 9, 9))}).isEmpty());
    EXPECT_FALSE(prv::icons::writeIcoFile(path, {}).isEmpty());
    EXPECT_EQ(QImageReader(path).size(), QSize(32, 32)) << "a refused write leaves the old file";
}

}  // namespace
