#pragma once
// The system's uninstall entry for the program. The registry stand-in keeps
// keys of the local machine under this prefix beside the user's own keys.
#include <string_view>

namespace prv {

constexpr std::string_view kUninstallKey =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Parvolant 32";

}  // namespace prv
