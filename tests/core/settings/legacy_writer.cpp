/*
 * Encodes test fields in two passes, the inverse of what the legacy reader undoes, using the shift
 * functions and separator from the settings code so that both sides agree.
 */
#include "tests/core/settings/legacy_writer.h"

#include <cstdint>

#include "core/settings/legacy_settings.h"

namespace prv::test {

std::string encodeLegacyValue(const std::vector<std::string>& fields) {
    std::string plain;
    for (const std::string& field : fields) {
        std::size_t p = 0;
        for (; p < field.size(); ++p) {
            plain += static_cast<char>(static_cast<std::uint8_t>(field[p]) + legacyFieldShift(p));
        }
        // Here p equals the field's length, so the separator takes the shift of the position after
        // the last character.
        plain += static_cast<char>(kLegacySeparator + legacyFieldShift(p));
    }
    for (std::size_t i = 0; i < plain.size(); ++i) {
        plain[i] = static_cast<char>(static_cast<std::uint8_t>(plain[i]) + legacyValueShift(i));
    }
    return plain;
}

}  // namespace prv::test
