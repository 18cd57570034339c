/*
 * Both forms end in one IniFile::load for each lookup and keep nothing between calls; the shorter
 * one supplies the default path.
 */
#include "platform/registry/win_ini.h"

#include "platform/ini/ini_file.h"
#include "platform/registry/config_paths.h"

namespace prv {

std::optional<std::string> readWinIni(std::string_view section, std::string_view key) {
    return readWinIni(defaultWinIniPath(), section, key);
}

std::optional<std::string> readWinIni(const std::string& path, std::string_view section,
                                      std::string_view key) {
    return IniFile::load(path).value(section, key);
}

}  // namespace prv
