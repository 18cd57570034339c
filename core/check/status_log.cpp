#include "core/check/status_log.h"

#include "core/base/private_file.h"

namespace prv {

bool appendStatusLog(const std::string& path, DateTime when, const std::string& statusText) {
    return appendToPrivateFile(path, formatDateAndTime(when) + '\t' + statusText + '\n');
}

}  // namespace prv
