#pragma once
// One conversation with the "PROGMAN" service per call, as the library's
// exports hold it: nothing is kept from one call to the next.
#include <cstdint>

#include "progroups/command_buffer.h"

namespace prv::progroups {

// 1 when the conversation was made and the command sent, whatever the service
// made of it; 0 when no conversation could be made.
std::int32_t sendCommand(const CommandBuffer& command);

// A malloc'ed, zero-terminated copy of the "PROGMAN" item; null when there is
// no conversation, no such item, or no memory.
char* requestGroupList();

}  // namespace prv::progroups
