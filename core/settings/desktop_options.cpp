/*
 * Keeps the desktop notification choice as the text "1" or "0" in one registry value, which
 * loading and storing address through the same two constants.
 */
#include "core/settings/desktop_options.h"

#include <string>

namespace prv {
namespace {

const std::string kKey(kDesktopOptionsKey);
const std::string kDesktopNotification = "DesktopNotification";

}  // namespace

DesktopOptions loadDesktopOptions(const Registry& registry) {
    DesktopOptions options;
    // Any text other than exactly "1" reads as off.
    options.desktopNotification = registry.readValue(kKey, kDesktopNotification).value_or("0") == "1";
    return options;
}

bool storeDesktopOptions(Registry& registry, const DesktopOptions& options) {
    return registry.writeValue(kKey, kDesktopNotification, options.desktopNotification ? "1" : "0");
}

}  // namespace prv
