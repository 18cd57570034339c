#pragma once
// The stand-in of the user's win.ini (for the language of section "intl").
#include <optional>
#include <string>
#include <string_view>

namespace prv {

// The value, or nothing when the file, section or key is absent.
std::optional<std::string> readWinIni(std::string_view section, std::string_view key);
std::optional<std::string> readWinIni(const std::string& path, std::string_view section,
                                      std::string_view key);

}  // namespace prv
