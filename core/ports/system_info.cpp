/*
 * Default answers that a platform class may override, drawn from the C library's clock and time
 * zone and from std::random_device.
 */
#include "core/ports/system_info.h"

#include <cstdio>
#include <ctime>
#include <random>

namespace prv {

int SystemInfo::utcOffsetMinutes() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // tm_gmtoff counts seconds east of UTC, daylight saving included: 19800 gives 330, and -18000
    // gives -300.
    return static_cast<int>(local.tm_gmtoff / 60);
}

std::string SystemInfo::uniqueToken() const {
    std::random_device random;
    char token[48];
    std::snprintf(token, sizeof token, "%08x%08x.%lld", random(), random(),
                  static_cast<long long>(std::time(nullptr)));
    return token;
}

}  // namespace prv
