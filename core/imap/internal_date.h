#pragma once
// A message's INTERNALDATE (RFC 9051 section 9, date-time):
// "17-Jul-1996 02:44:25 -0700", the day possibly led by a blank.
#include <optional>
#include <string_view>

#include "core/base/date_time.h"

namespace prv {

// The moment in local time; nothing when the text is not of that form.
std::optional<DateTime> parseInternalDate(std::string_view text);

}  // namespace prv
