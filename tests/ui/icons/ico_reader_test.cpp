// Reading the tray pictures only up to the size they are shown at.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

#include "ui/icons/ico_reader.h"

namespace {

using prv::icons::readIconPictures;

// Checks which pictures readIconPictures() returns for a file and a largest wanted size. The first
// test reads the icons the build put into its bin directory, so they must exist before it runs.
// The second writes its own files into a temporary directory: images under a misleading name or in
// the older bitmap form, and pieces of a shipped icon. Results are compared as lists of widths,
// where an empty list means that nothing could be read.
QString shipped(const char* name) { return QDir(QStringLiteral(PRV_BINARY_DIR "/bin")).filePath(QLatin1String(name)); }

std::vector<int> widths(const std::vector<QImage>& images) {
    std::vector<int> out;
    for (const QImage& i : images) out.push_back(i.width());
    return out;
}

TEST(IcoReader, ReadsTheShippedPicturesUpToTheShownSize) {
    struct Row {
        int largest;
        // Expected widths, smallest first. The limit is inclusive, so 20 gives 16 and 20; when
        // every picture is larger than the limit, as with 8, the smallest is returned instead of
        // none.
        std::vector<int> widths;
    } rows[] = {
        {32, {16, 20, 22, 24, 32}},
        {20, {16, 20}},
        {8, {16}},  // all larger: the smallest
        {128, {16, 20, 22, 24, 32, 48, 64, 96, 128}},
    };
    for (const Row& row : rows) EXPECT_EQ(widths(readIconPictures(shipped("nomail.ico"), row.largest)), row.widths);
    const std::vector<QImage> pictures = readIconPictures(shipped("gotmail.ico"), 32);
    ASSERT_FALSE(pictures.empty());
    EXPECT_FALSE(pictures.back().isNull());
    EXPECT_TRUE(pictures.back().hasAlphaChannel());
}

TEST(IcoReader, OtherFilesGoToQtsReadersAndDamagedOnesReadAsNothing) {
    QTemporaryDir dir;
    // Writes the bytes under the given name and returns the full path. The file object closes on
    // return, so the data is on disk before the reader opens it.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    QImage square(24, 24, QImage::Format_ARGB32);
    square.fill(Qt::red);
    QByteArray png;
    {
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        ASSERT_TRUE(square.save(&out, "PNG"));
    }
    QByteArray bitmapIco;
    {
        QBuffer out(&bitmapIco);
        out.open(QIODevice::WriteOnly);
        ASSERT_TRUE(square.save(&out, "ICO"));  // the old bitmap kind
    }
    EXPECT_EQ(widths(readIconPictures(write("plain-png.ico", png), 64)), std::vector<int>{24}) << "a PNG by another name";
    EXPECT_EQ(widths(readIconPictures(write("bitmap.ico", bitmapIco), 64)), std::vector<int>{24});

    QFile good(shipped("nomail.ico"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    // The limit of 128 asks for every picture, including those whose data is cut off. One damaged
    // picture makes the whole result empty.
    EXPECT_TRUE(readIconPictures(write("cut.ico", bytes.left(bytes.size() / 2)), 128).empty()) << "cut short";
    // 40 bytes hold the 6-byte header and two directory entries of 16 bytes, but no picture data.
    EXPECT_TRUE(readIconPictures(write("header.ico", bytes.left(40)), 16).empty());
    EXPECT_TRUE(readIconPictures(dir.filePath(QStringLiteral("missing.ico")), 16).empty());
}

}  // namespace
