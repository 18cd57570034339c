#include "core/check/status_log.h"

#include <fstream>

namespace prv {

bool appendStatusLog(const std::string& path, DateTime when, const std::string& statusText) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) return false;
    out << formatDateAndTime(when) << '\t' << statusText << '\n';
    return static_cast<bool>(out);
}

}  // namespace prv
