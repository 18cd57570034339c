// The tray pictures as the build writes them into the program directory.
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include <set>

#include <QIcon>

#include "ui/icons/icon_set.h"
#include "ui/icons/panel_sheet.h"

namespace {

using prv::icons::iconFiles;
using prv::icons::iconSizes;
using prv::icons::Sheet;
using prv::icons::sheetFileName;

// Examines the icon files in the build's bin directory, which must have been written before these
// tests run. The expected files come from iconFiles() combined with the two sheets, one for light
// and one for dark panels, and sheetFileName() turns each pair into a name. The tests check that
// the set is complete, that animation frames are numbered properly and differ, and that the pixels
// have enough contrast. The last two tests need no files: they check the naming and the choice of
// sheet from a palette.
constexpr Sheet kSheets[] = {Sheet::LightPanel, Sheet::DarkPanel};

QString programDir() { return QStringLiteral(PRV_BINARY_DIR "/bin"); }

QString pathOf(const QString& name) { return QDir(programDir()).filePath(name); }

// Every image of an ICO file, in file order.
std::vector<QImage> readAll(const QString& path) {
    // Images are converted to ARGB32 so that two of them compare equal by their pixels, whatever
    // format the file used. Reading stops at the first image that cannot be reached.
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

// Gives a null image when the size is absent; callers check isNull() where the difference matters.
QImage imageOfSize(const std::vector<QImage>& images, int size) {
    for (const QImage& image : images)
        if (image.width() == size && image.height() == size)
            return image;
    return {};
}

// Largest n in 0..9 for which "<stem><n>.ico" exists, as the program counts frames.
int probedFrameCount(const QString& stem) {
    // Keeps the largest number found and does not stop at a gap, so files 1, 2 and 4 give 4. Only
    // one digit is tried, so a set may have at most 9 frames to be counted in full.
    int count = 0;
    for (int n = 0; n <= 9; ++n)
        if (QFileInfo::exists(pathOf(stem + QString::number(n) + ".ico")))
            count = n;
    return count;
}

TEST(IconFiles, EveryFileOfBothSheetsReadsBackAtEverySize) {
    ASSERT_EQ(iconSizes().back(), 128) << "HiDPI trays ask for 128 pixels";
    for (const Sheet sheet : kSheets) {
        for (const auto& file : iconFiles()) {
            const QString name = sheetFileName(file.name, sheet);
            SCOPED_TRACE(name.toStdString());
            const std::vector<QImage> images = readAll(pathOf(name));
            // With equal counts and every size found below, the file holds each size once and
            // nothing besides.
            ASSERT_EQ(images.size(), iconSizes().size());
            // Qt's own icon class opens the same file, since a size missing there would be drawn
            // by scaling another one.
            const QIcon icon(pathOf(name));
            for (int size : iconSizes()) {
                const QImage image = imageOfSize(images, size);
                ASSERT_FALSE(image.isNull()) << "no " << size << " pixel image";
                EXPECT_TRUE(image.hasAlphaChannel());
                // The tray takes its picture through QIcon: each size must be
                // there unscaled.
                EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
            }
        }
    }
}

TEST(IconFiles, ProgramDirectoryHoldsExactlyTheSet) {
    std::set<QString> expected;
    for (const Sheet sheet : kSheets)
        for (const auto& file : iconFiles())
            expected.insert(sheetFileName(file.name, sheet));
    // The patterns cover all the names of the set, so a leftover file from an earlier build fails
    // the test just as a lacking one does. Files with other names are ignored.
    const QStringList present = QDir(programDir()).entryList(
        {"nomail*.ico", "gotmail*.ico", "disabled*.ico", "nonet*.ico", "prvlant*.ico"}, QDir::Files);
    // Sets are compared because the order of a directory listing does not matter.
    const std::set<QString> actual(present.begin(), present.end());
    EXPECT_EQ(actual, expected);
    // These names are spelled out because the expected set is made by the program's own functions;
    // an error in those would otherwise agree with itself.
    for (const char* name : {"nomail.ico", "gotmail.ico", "disabled.ico", "nonet.ico", "prvlant1.ico",
                             "nomail-darkpanel.ico", "prvlant8-darkpanel.ico", "gotmail4-darkpanel.ico"})
        EXPECT_TRUE(expected.count(QString::fromLatin1(name))) << name;
}

TEST(IconFiles, FramesRunFromOneWithoutGaps) {
    struct Case {
        const char* stem;
        int frames;
    };
    for (const Case& c : {Case{"prvlant", prv::icons::kCheckingFrames}, Case{"gotmail", prv::icons::kMailFrames}}) {
        SCOPED_TRACE(c.stem);
        const QString stem = QString::fromLatin1(c.stem);
        // A single picture would be no animation.
        EXPECT_GT(c.frames, 1);
        // Numbering begins at 1, so a file ending in 0 must not exist.
        EXPECT_FALSE(QFileInfo::exists(pathOf(stem + "0.ico")));
        for (int n = 1; n <= c.frames; ++n)
            EXPECT_TRUE(QFileInfo::exists(pathOf(stem + QString::number(n) + ".ico"))) << n;
        // The count found by probing must equal the constant, so a frame beyond it fails here,
        // while a gap fails in the loop above.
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
            // With 4 frames, 3 gives 3 % 4 + 1 = 4 and 4 gives 4 % 4 + 1 = 1, so the step back to
            // the start is compared too.
            const int next = n % c.frames + 1;  // the last frame is followed by the first
            const QString stem = QString::fromLatin1(c.stem);
            const auto these = readAll(pathOf(stem + QString::number(n) + ".ico"));
            const auto those = readAll(pathOf(stem + QString::number(next) + ".ico"));
            for (int size : iconSizes()) {
                const QImage a = imageOfSize(these, size);
                const QImage b = imageOfSize(those, size);
                // A null image would differ from any real one, so a missing size must stop the
                // test before the comparison.
                ASSERT_FALSE(a.isNull());
                ASSERT_FALSE(b.isNull());
                EXPECT_NE(a, b) << c.stem << n << " and " << next << " at " << size;
            }
        }
    }
}

TEST(IconFiles, StatesLookDifferentAtTraySize) {
    // The first checking frame stands for the whole animation. The inner loop starts after i, so
    // each of the ten pairs is compared once and no picture with itself.
    const char* stills[] = {"nomail.ico", "gotmail.ico", "disabled.ico", "nonet.ico", "prvlant1.ico"};
    for (size_t i = 0; i < std::size(stills); ++i)
        for (size_t j = i + 1; j < std::size(stills); ++j)
            EXPECT_NE(imageOfSize(readAll(pathOf(stills[i])), 16), imageOfSize(readAll(pathOf(stills[j])), 16))
                << stills[i] << " and " << stills[j];
}

// Opaque dark and light pixels both, in either sheet: outline and fill
// contrast with each other.
TEST(IconFiles, EveryPictureHasDarkAndLightPixels) {
    for (const Sheet sheet : kSheets)
    for (const auto& file : iconFiles()) {
        const QString name = sheetFileName(file.name, sheet);
        for (const QImage& image : readAll(pathOf(name))) {
            bool dark = false;
            bool light = false;
            int transparent = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb px = image.pixel(x, y);
                    // Nearly clear pixels count as background. Those with alpha from 16 to 229 are
                    // smoothed edges and count neither as background nor as dark or light.
                    if (qAlpha(px) < 16)
                        ++transparent;
                    if (qAlpha(px) < 230)
                        continue;
                    const int gray = qGray(px);
                    // The gap between 70 and 200 leaves middle tones out, so the picture needs
                    // real contrast, not two similar greys.
                    dark = dark || gray < 70;
                    light = light || gray > 200;
                }
            }
            EXPECT_TRUE(dark) << name.toStdString() << " at " << image.width();
            EXPECT_TRUE(light) << name.toStdString() << " at " << image.width();
            // Drawn on a clear background, not a filled square.
            EXPECT_GT(transparent, 0) << name.toStdString() << " at " << image.width();
        }
    }
}

// The envelope's edge is dark for light panels and light for dark ones, and
// its paper the opposite, at every size.
TEST(IconFiles, SheetsSwapOutlineAndPaper) {
    struct Case {
        Sheet sheet;
        bool darkOutline;
    };
    // The same picture is read from both sheets with opposite expectations.
    for (const Case c : {Case{Sheet::LightPanel, true}, Case{Sheet::DarkPanel, false}}) {
        const QString name = sheetFileName(QStringLiteral("nomail.ico"), c.sheet);
        for (const QImage& image : readAll(pathOf(name))) {
            SCOPED_TRACE(name.toStdString() + " at " + std::to_string(image.width()));
            const int size = image.width();
            // The first opaque pixel from the left, across the envelope's side.
            const int row = size * 6 / 10;
            // -1 means nothing found yet. The first gray value of 0 or more ends the loop, so the
            // pixel taken is the outline and not the paper behind it.
            int edge = -1;
            for (int x = 0; x < size && edge < 0; ++x)
                if (qAlpha(image.pixel(x, row)) >= 230)
                    edge = qGray(image.pixel(x, row));
            ASSERT_GE(edge, 0);
            // Below the flap, between the folds.
            const int paper = qGray(image.pixel(size / 2, size * 72 / 100));
            if (c.darkOutline) {
                EXPECT_LT(edge, 70);
                EXPECT_GT(paper, 200);
            } else {
                EXPECT_GT(edge, 200);
                EXPECT_LT(paper, 70);
            }
        }
    }
}

TEST(PanelSheet, DarkPanelNamesSitBesideTheDefaultOnes) {
    struct Case {
        const char* name;
        Sheet sheet;
        const char* expected;
    };
    // The suffix goes before the extension, and the directory and the spelling of the extension
    // are kept. A name without an extension comes back unchanged, as does any name for the light
    // sheet.
    for (const Case& c : {Case{"nomail.ico", Sheet::LightPanel, "nomail.ico"},
                          Case{"nomail.ico", Sheet::DarkPanel, "nomail-darkpanel.ico"},
                          Case{"prvlant12.ico", Sheet::DarkPanel, "prvlant12-darkpanel.ico"},
                          Case{"/opt/prv/gotmail3.ICO", Sheet::DarkPanel, "/opt/prv/gotmail3-darkpanel.ICO"},
                          Case{"readme", Sheet::DarkPanel, "readme"}})
        EXPECT_EQ(sheetFileName(QString::fromLatin1(c.name), c.sheet), QString::fromLatin1(c.expected)) << c.name;
}

TEST(PanelSheet, FollowsTheWindowColourOfThePalette) {
    struct Case {
        QColor window;
        Sheet expected;
    };
    // Besides plain light and dark greys, a strong blue is tried: its gray value is (48 * 11 + 80
    // * 16 + 144 * 5) / 32 = 79, and it must count as dark although one channel is above the
    // middle.
    for (const Case& c : {Case{QColor(0xef, 0xef, 0xef), Sheet::LightPanel}, Case{QColor(0x2a, 0x2e, 0x32), Sheet::DarkPanel},
                          Case{QColor(Qt::white), Sheet::LightPanel}, Case{QColor(Qt::black), Sheet::DarkPanel},
                          Case{QColor(0x30, 0x50, 0x90), Sheet::DarkPanel}}) {
        QPalette palette;
        // Only the window colour is set, since the choice of sheet has to rest on it.
        palette.setColor(QPalette::Window, c.window);
        EXPECT_EQ(prv::icons::sheetFor(palette), c.expected) << c.window.name().toStdString();
    }
}

}  // namespace
