#include "platform/system/posix_system_info.h"

#include <climits>
#include <unistd.h>

#include "platform/system/system_version.h"

namespace prv {

namespace {

// Name given when the system has none to tell.
constexpr const char* kFallbackHostName = "localhost";

}  // namespace

std::string PosixSystemInfo::localHostName() const {
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return kFallbackHostName;
    return name;
}

std::string PosixSystemInfo::versionText() const { return describeSystemVersion(readSystemVersion(), translator_); }

bool PosixSystemInfo::systemVersionSupported() const { return isSystemVersionSupported(readSystemVersion()); }

}  // namespace prv
