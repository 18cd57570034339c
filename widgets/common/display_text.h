#pragma once
// Texts are bytes in the core. For display, valid UTF-8 is read as UTF-8 and
// anything else as Latin-1; what the user types goes back as UTF-8.
#include <QString>
#include <string>
#include <string_view>

namespace prv {

QString displayText(std::string_view bytes);
std::string storedText(const QString& text);

}  // namespace prv
