#pragma once
// "defsett.ini": settings an installation presets for a first run. Section
// "Settings"; a key that is present replaces the setting of its name, a
// missing key leaves it. The file is only read.
#include <span>
#include <string_view>

#include "core/settings/records.h"
#include "platform/ini/ini_file.h"

namespace prv {

inline constexpr std::string_view kDefaultSettingsFileName = "defsett.ini";
inline constexpr std::string_view kDefaultSettingsSection = "Settings";

// The keys in the order they are read.
std::span<const std::string_view> defaultSettingsKeys();

// "b" keys are flags (any non-zero integer is 1), "i" keys integers (the
// INI integer rule), "s" keys texts of at most 255 characters (the notify
// address and subject: 127).
void applyDefaultSettings(const IniFile& file, SettingsRecord& settings);

// Whether the file presets "bNews" (read as an integer; a value of -101
// counts as absent).
bool presetsNews(const IniFile& file);

}  // namespace prv
