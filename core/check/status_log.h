#pragma once
// The status log "prvln32.log": one line per check, "YYYY-MM-DD hh:mm<TAB>status".
#include <string>

#include "core/base/date_time.h"

namespace prv {

// Appends one line; false when the file cannot be written.
bool appendStatusLog(const std::string& path, DateTime when, const std::string& statusText);

}  // namespace prv
