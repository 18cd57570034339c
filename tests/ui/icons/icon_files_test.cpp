// The tray pictures as the build writes them into the program directory.
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include <set>

#include "ui/icons/icon_set.h"

namespace {

using prv::icons::iconFiles;
using prv::icons::iconSizes;

QString programDir() { return QStringLiteral(PRV_BINARY_DIR "/bin"); }

QString pathOf(const QString& name) { return QDir(programDir()).filePath(name); }

// Every image of an ICO file, in file order.
std::vector<QImage> readAll(const QString& path) {
    std::vector<QImage> images;
    QImageReader reader(path, "ico");
    const int count = reader.imageCount();
    for (int i = 0; i < count; ++i) {
        if (!reader.jumpToImage(i))
            break;
        images.push_back(reader.read().convertToFormat(QImage::Format_ARGB32));
    }
    return images;
}

QImage imageOfSize(const std::vector<QImage>& images, int size) {
    for (const QImage& image : images)
        if (image.width() == size && image.height() == size)
            return image;
    return {};
}

// Largest n in 0..9 for which "<stem><n>.ico" exists, as the program counts frames.
int probedFrameCount(const QString& stem) {
    int count = 0;
    for (int n = 0; n <= 9; ++n)
        if (QFileInfo::exists(pathOf(stem + QString::number(n) + ".ico")))
            count = n;
    return count;
}

TEST(IconFiles, EveryFileReadsBackAtEverySize) {
    for (const auto& file : iconFiles()) {
        SCOPED_TRACE(file.name.toStdString());
        const std::vector<QImage> images = readAll(pathOf(file.name));
        ASSERT_EQ(images.size(), iconSizes().size());
        for (int size : iconSizes()) {
            const QImage image = imageOfSize(images, size);
            ASSERT_FALSE(image.isNull()) << "no " << size << " pixel image";
            EXPECT_TRUE(image.hasAlphaChannel());
        }
    }
}

TEST(IconFiles, ProgramDirectoryHoldsExactlyTheSet) {
    std::set<QString> expected;
    for (const auto& file : iconFiles())
        expected.insert(file.name);
    const QStringList present = QDir(programDir()).entryList(
        {"nomail*.ico", "gotmail*.ico", "disabled*.ico", "nonet*.ico", "prvlant*.ico"}, QDir::Files);
    const std::set<QString> actual(present.begin(), present.end());
    EXPECT_EQ(actual, expected);
    for (const char* still : {"nomail.ico", "gotmail.ico", "disabled.ico", "nonet.ico"})
        EXPECT_TRUE(expected.count(QString::fromLatin1(still))) << still;
}

TEST(IconFiles, FramesRunFromOneWithoutGaps) {
    struct Case {
        const char* stem;
        int frames;
    };
    for (const Case& c : {Case{"prvlant", prv::icons::kCheckingFrames}, Case{"gotmail", prv::icons::kMailFrames}}) {
        SCOPED_TRACE(c.stem);
        const QString stem = QString::fromLatin1(c.stem);
        EXPECT_GT(c.frames, 1);
        EXPECT_FALSE(QFileInfo::exists(pathOf(stem + "0.ico")));
        for (int n = 1; n <= c.frames; ++n)
            EXPECT_TRUE(QFileInfo::exists(pathOf(stem + QString::number(n) + ".ico"))) << n;
        EXPECT_EQ(probedFrameCount(stem), c.frames);
    }
}

TEST(IconFiles, EachFrameDiffersFromTheNextOneShown) {
    struct Case {
        const char* stem;
        int frames;
    };
    for (const Case& c : {Case{"prvlant", prv::icons::kCheckingFrames}, Case{"gotmail", prv::icons::kMailFrames}}) {
        for (int n = 1; n <= c.frames; ++n) {
            const int next = n % c.frames + 1;  // the last frame is followed by the first
            const QString stem = QString::fromLatin1(c.stem);
            const auto these = readAll(pathOf(stem + QString::number(n) + ".ico"));
            const auto those = readAll(pathOf(stem + QString::number(next) + ".ico"));
            for (int size : iconSizes()) {
                const QImage a = imageOfSize(these, size);
                const QImage b = imageOfSize(those, size);
                ASSERT_FALSE(a.isNull());
                ASSERT_FALSE(b.isNull());
                EXPECT_NE(a, b) << c.stem << n << " and " << next << " at " << size;
            }
        }
    }
}

TEST(IconFiles, StatesLookDifferentAtTraySize) {
    const char* stills[] = {"nomail.ico", "gotmail.ico", "disabled.ico", "nonet.ico", "prvlant1.ico"};
    for (size_t i = 0; i < std::size(stills); ++i)
        for (size_t j = i + 1; j < std::size(stills); ++j)
            EXPECT_NE(imageOfSize(readAll(pathOf(stills[i])), 16), imageOfSize(readAll(pathOf(stills[j])), 16))
                << stills[i] << " and " << stills[j];
}

// Opaque dark and light pixels both: the outline shows on a light panel,
// the fill on a dark one.
TEST(IconFiles, EveryPictureHasDarkAndLightPixels) {
    for (const auto& file : iconFiles()) {
        for (const QImage& image : readAll(pathOf(file.name))) {
            bool dark = false;
            bool light = false;
            int transparent = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb px = image.pixel(x, y);
                    if (qAlpha(px) < 16)
                        ++transparent;
                    if (qAlpha(px) < 230)
                        continue;
                    const int gray = qGray(px);
                    dark = dark || gray < 70;
                    light = light || gray > 200;
                }
            }
            EXPECT_TRUE(dark) << file.name.toStdString() << " at " << image.width();
            EXPECT_TRUE(light) << file.name.toStdString() << " at " << image.width();
            // Drawn on a clear background, not a filled square.
            EXPECT_GT(transparent, 0) << file.name.toStdString() << " at " << image.width();
        }
    }
}

}  // namespace
