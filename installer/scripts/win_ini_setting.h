#pragma once
// One value of the user's "win.ini" stand-in,
// "$XDG_CONFIG_HOME/parvolant32/win.ini".
#include <string>
#include <string_view>

namespace prv::installer {

std::string readWinIniSetting(std::string_view section, std::string_view key,
                              std::string_view defaultValue);

}  // namespace prv::installer
