#pragma once
// The services of the desktop session as this process sees them: the
// "PROGMAN" service runs here, on the user's XDG menu. Tests put a service of
// their own under a name with dde::ScopedDdeServer.
#include "platform/dde/dde_registry.h"

namespace prv::progroups {

dde::DdeRegistry& desktopServices();

}  // namespace prv::progroups
