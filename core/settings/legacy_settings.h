#pragma once
// The legacy settings form: one text value "Settings" under the registry key
// "Software\Parvolant 32", written by earlier releases.
//
// Every character of the value carries a shift by its position in the value;
// under that, every character of a field carries a second shift by its
// position within the field, and each field ends with the separator (shifted
// like a character at that position). Numbers are decimal text, flags are
// read by parseFlagText.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/ports/clock.h"
#include "core/settings/settings_model.h"

namespace prv {

constexpr std::string_view kLegacySettingsKey = "Software\\Parvolant 32";
constexpr std::string_view kLegacySettingsValue = "Settings";

// Added to the character at that position of the whole value: 1 to 32.
constexpr std::uint8_t legacyValueShift(std::size_t position) {
    return static_cast<std::uint8_t>((position * 7 + 5) % 32 + 1);
}
// Added to the character at that position within a field: 1 to 3.
constexpr std::uint8_t legacyFieldShift(std::size_t position) {
    return static_cast<std::uint8_t>(position % 3 + 1);
}
// What the end of a field decodes to; settings texts hold no control characters.
constexpr std::uint8_t kLegacySeparator = 0x1E;

// Replaces the model's record and mailboxes by those of a non-empty legacy
// value and sets iVersion to the legacy version. Mailboxes of versions
// below 13 get kind "P", of versions below 14 a new identifier.
void readLegacySettings(std::string_view value, SettingsModel& model, Clock& clock);

}  // namespace prv
