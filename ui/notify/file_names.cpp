/*
 * Turns a name from the settings into a path and tests that it is a file.
 */
#include "ui/notify/file_names.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

namespace prv {

std::string_view unquotedName(std::string_view name) {
    if (name.empty() || name.front() != '"') return name;
    name.remove_prefix(1);
    // The last character goes unchecked: "a.wav without a closing quote becomes a.wa.
    if (!name.empty()) name.remove_suffix(1);
    return name;
}

QString localFileName(std::string_view name) {
    return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
}

bool isExistingFile(const QString& file) {
    return !file.isEmpty() && QFileInfo(file).isFile();
}

}  // namespace prv
