/*
 * Assembles an ICO file in memory and saves it. Every picture is encoded before the directory is
 * written, because each entry states the length and position of its PNG data. Errors travel as
 * text: icoFile returns either the bytes or a reason, and writeIcoFile passes that reason on
 * without touching the disk.
 */
#include "ui/icons/ico_writer.h"

#include <QBuffer>
#include <QSaveFile>

namespace prv::icons {
namespace {

constexpr int kHeaderSize = 6;
constexpr int kEntrySize = 16;

// Low byte first, as the format is little-endian; putDword relies on the same order for its two
// halves.
void putWord(QByteArray& out, quint16 value) {
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

void putDword(QByteArray& out, quint32 value) {
    putWord(out, quint16(value & 0xFFFF));
    putWord(out, quint16(value >> 16));
}

// 256 is written as 0 in the one-byte size fields.
char sizeByte(int pixels) { return char(pixels == 256 ? 0 : pixels); }

}  // namespace

IcoBytes icoFile(const std::vector<QImage>& images) {
    if (images.empty())
        return {{}, QStringLiteral("no images")};
    // The directory stores the count in 16 bits.
    if (images.size() > 0xFFFF)
        return {{}, QStringLiteral("too many images")};

    std::vector<QByteArray> pngs;
    for (const QImage& image : images) {
        if (image.isNull() || image.width() > 256 || image.height() > 256)
            return {{}, QStringLiteral("image size %1x%2 does not fit an icon").arg(image.width()).arg(image.height())};
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The conversion gives each picture the 32-bit depth that its directory entry states.
        if (!image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"))
            return {{}, QStringLiteral("PNG encoding failed")};
        pngs.push_back(png);
    }

    QByteArray out;
    putWord(out, 0);  // reserved
    putWord(out, 1);  // icon, not cursor
    putWord(out, quint16(images.size()));
    // Picture data starts right after the directory. With two pictures that is 6 + 2 * 16 = 38; if
    // the first PNG takes 500 bytes, the second starts at 538.
    quint32 offset = kHeaderSize + kEntrySize * quint32(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        out.append(sizeByte(images[i].width()));
        out.append(sizeByte(images[i].height()));
        out.append(char(0));  // no palette
        out.append(char(0));  // reserved
        putWord(out, 1);      // colour planes
        putWord(out, 32);     // bits per pixel
        putDword(out, quint32(pngs[i].size()));
        putDword(out, offset);
        offset += quint32(pngs[i].size());
    }
    // The data must follow in the order of the entries, without padding, or the offsets above
    // would be wrong.
    for (const QByteArray& png : pngs)
        out.append(png);
    return {out, {}};
}

QString writeIcoFile(const QString& path, const std::vector<QImage>& images) {
    const IcoBytes ico = icoFile(images);
    if (!ico.error.isEmpty())
        return ico.error;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Until commit succeeds, the file at path keeps its old content; a short write returns before
    // commit, and the temporary file is dropped.
    if (file.write(ico.bytes) != ico.bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

}  // namespace prv::icons
