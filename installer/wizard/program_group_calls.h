#pragma once
// A program group and its items made through the grpdde32 commands.
#include <string>
#include <vector>

#include "installer/scripts/program_items.h"

namespace prv::installer {

// The group's show command: normal size, not activated.
inline constexpr unsigned kShowGroupCommand = 6;
// The Startup group of the program-group service.
inline constexpr const char* kStartupGroupName = "Startup";

// Creates the group (an empty groupFile gives none) and adds the items; false
// as soon as an item cannot be added. A group that cannot be created or shown
// is not an error: the items tell.
bool createGroupWithItems(const std::string& groupName, const std::string& groupFile,
                          const std::vector<ProgramItem>& items);

}  // namespace prv::installer
