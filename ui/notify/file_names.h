#pragma once
// Sound and video file names as the settings hold them.
#include <QString>
#include <string_view>

namespace prv {

// A name that begins with a double quote loses its first and last character.
std::string_view unquotedName(std::string_view name);

// The file a name stands for, in the file-name encoding.
QString localFileName(std::string_view name);

// The name refers to an existing file (not a directory).
bool isExistingFile(const QString& file);

}  // namespace prv
