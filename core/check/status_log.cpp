#include "core/check/status_log.h"

namespace prv {

PrivateFileResult appendStatusLog(const std::string& path, DateTime when, const std::string& statusText) {
    return appendToPrivateLog(path, formatDateAndTime(when) + '\t' + statusText + '\n');
}

}  // namespace prv
