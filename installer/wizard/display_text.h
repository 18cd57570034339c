#pragma once
// Script texts are 8-bit: valid UTF-8 is shown as UTF-8, anything else as Latin-1.
// Paths go back to bytes in the file-name encoding.
#include <QString>
#include <string>

namespace prv::installer {

QString displayText(const std::string& bytes);
std::string pathBytes(const QString& path);

}  // namespace prv::installer
