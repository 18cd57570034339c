#include "installer/scripts/win_ini_setting.h"

#include "platform/ini/ini_file.h"
#include "platform/paths/program_paths.h"

namespace prv::installer {
namespace {

// The buffer the installer reads the language name into.
constexpr std::size_t kSettingLimit = 255;

}  // namespace

std::string readWinIniSetting(std::string_view section, std::string_view key,
                              std::string_view defaultValue) {
    const IniFile winIni = IniFile::load(userConfigDirectory() + "win.ini");
    return winIni.readString(section, key, defaultValue, kSettingLimit);
}

}  // namespace prv::installer
