#include "installer/wizard/program_group_calls.h"

#include "progroups/grpdde32.h"

namespace prv::installer {

bool createGroupWithItems(const std::string& groupName, const std::string& groupFile,
                          const std::vector<ProgramItem>& items) {
    pmCreateGroup(groupName.c_str(), groupFile.c_str());
    for (const ProgramItem& item : items) {
        if (pmAddItem(item.commandLine.c_str(), item.name.c_str(), item.iconPath.c_str(), item.iconIndex,
                      item.defaultDirectory.c_str()) == 0) {
            return false;
        }
    }
    pmShowGroup(groupName.c_str(), kShowGroupCommand);
    return true;
}

}  // namespace prv::installer
