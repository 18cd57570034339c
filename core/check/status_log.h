#pragma once
// The status log "prvln32.log": one line per check, "YYYY-MM-DD hh:mm<TAB>status".
#include <string>

#include "core/base/date_time.h"
#include "core/base/private_file.h"

namespace prv {

// Appends one line; not ok, with the reason, when the file cannot be written.
PrivateFileResult appendStatusLog(const std::string& path, DateTime when, const std::string& statusText);

}  // namespace prv
