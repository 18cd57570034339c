#pragma once
// Choices of the desktop program that the settings file has no room for,
// kept per user in the registry: whether new mail also goes to the
// desktop's notification list. Missing values are the defaults (off).
#include <string_view>

#include "core/ports/registry.h"

namespace prv {

inline constexpr std::string_view kDesktopOptionsKey = "Software\\Parvolant32\\Desktop";

struct DesktopOptions {
    bool desktopNotification = false;
};

DesktopOptions loadDesktopOptions(const Registry& registry);
// False when the registry could not be written.
bool storeDesktopOptions(Registry& registry, const DesktopOptions& options);

}  // namespace prv
