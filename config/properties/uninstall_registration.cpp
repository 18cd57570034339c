/*
 * Rewrites the display name and removal command under an uninstall key that already exists; both
 * writes are tried before the result is combined, so one failure never skips the other.
 */
#include "config/properties/uninstall_registration.h"

#include "core/settings/uninstall_key.h"

namespace prv {

bool registerForRemoval(Registry& registry, const std::string& programDir, const std::string& programPath) {
    const std::string key(kUninstallKey);
    if (!registry.keyExists(key)) return false;
    const bool named = registry.writeValue(key, "DisplayName", "Parvolant 32 (" + programDir + ")");
    const bool command = registry.writeValue(key, "UninstallString", "\"" + programPath + "\" /uninstall");
    return named && command;
}

}  // namespace prv
