#include "installer/wizard/program_group_calls.h"

#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/text/text_match.h"
#include "progroups/grpdde32.h"

namespace prv::installer {
namespace {

// In double quotes, so that commas and parentheses stay in the name.
std::string groupArgument(const std::string& name) { return '"' + name + '"'; }

bool groupListed(const std::string& name) {
    std::unique_ptr<char, decltype(&std::free)> list(pmGetGroups(), &std::free);
    if (!list) return false;
    std::string_view rest(list.get());
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        if (equalsNoCase(rest.substr(0, end), name)) return true;
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
    }
    return false;
}

}  // namespace

bool createGroupWithItems(const std::string& groupName, const std::string& groupFile,
                          const std::vector<ProgramItem>& items) {
    const std::string group = groupArgument(groupName);
    const bool existed = groupListed(groupName);
    pmCreateGroup(group.c_str(), groupFile.c_str());
    bool added = false;
    for (const ProgramItem& item : items) {
        if (pmAddItem(item.commandLine.c_str(), item.name.c_str(), item.iconPath.c_str(), item.iconIndex,
                      item.defaultDirectory.c_str()) == 0) {
            // A group this call made and left empty goes again.
            if (!existed && !added) pmDeleteGroup(group.c_str());
            return false;
        }
        added = true;
    }
    pmShowGroup(group.c_str(), kShowGroupCommand);
    return true;
}

}  // namespace prv::installer
