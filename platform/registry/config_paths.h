#pragma once
// Where the per-user stand-ins of the Windows registry and of win.ini live:
// $XDG_CONFIG_HOME/parvolant32/, or ~/.config/parvolant32/ when that is unset.
#include <string>

namespace prv {

std::string userConfigDirectory();  // without a trailing "/"
std::string defaultRegistryPath();  // .../registry.ini
std::string defaultWinIniPath();    // .../win.ini

}  // namespace prv
