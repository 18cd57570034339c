#pragma once
// Mailbox identifiers: they tie a mailbox to its Exchange folder file.
#include <string>

#include "core/ports/clock.h"

namespace prv {

// The current date-time value's 8 bytes, lowest first, each as two upper-case
// hexadecimal digits. Waits 1 ms afterwards so that identifiers made in a row differ.
std::string makeMailboxId(Clock& clock);

}  // namespace prv
