#include "widgets/common/display_text.h"

#include <QStringDecoder>

namespace prv {

QString displayText(std::string_view bytes) {
    const QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(raw);
    return utf8.hasError() ? QString::fromLatin1(raw) : text;
}

std::string storedText(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace prv
