#pragma once
// The "PROGMAN" service: carries out Program Manager command strings on the
// desktop's XDG menu (xdg_program_groups.h) and answers the "PROGMAN" item
// with the group names, each followed by CR LF.
//
// Commands, names compared without regard to case:
//   CreateGroup(name[,groupFile])  makes the group when it is new; it becomes current
//   ShowGroup(name,showCommand)    an existing group becomes current; nothing to show
//   AddItem(commandLine[,name[,iconPath[,iconIndex[,x,y[,directory[,...]]]]]])
//                                  into the current group
//   DeleteItem(name), ReplaceItem(name)
//                                  the item of the current group goes
//   DeleteGroup(name), ReloadGroup(name)
//   ExitProgman([flag])            nothing to do
// A string's commands run in order until one fails; a string that breaks the
// syntax runs none. A failed command is refused, as the Program Manager
// refuses it: the client learns only that the conversation took place.
//
// Conversations are refused when the XDG data or config directory cannot be
// written. The current group is the service's own and outlives conversations,
// as the Program Manager's active group does.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/dde/dde_server.h"
#include "platform/progman/dde_command.h"
#include "platform/progman/xdg_program_groups.h"

namespace prv::progman {

inline constexpr std::string_view kProgmanService = "PROGMAN";

class ProgramManager : public dde::DdeServer, public std::enable_shared_from_this<ProgramManager> {
public:
    std::unique_ptr<dde::DdeConversation> connect(std::string_view topic) override;

    // One command of a conversation; true when it was carried out.
    bool run(XdgProgramGroups& groups, const DdeCommand& command);

private:
    bool createGroup(XdgProgramGroups& groups, const DdeCommand& command);
    bool showGroup(XdgProgramGroups& groups, const DdeCommand& command);
    bool addItem(XdgProgramGroups& groups, const DdeCommand& command);
    bool deleteItem(XdgProgramGroups& groups, const DdeCommand& command);
    bool deleteGroup(XdgProgramGroups& groups, const DdeCommand& command);
    bool reloadGroup(XdgProgramGroups& groups, const DdeCommand& command);

    std::string currentGroup() const;
    void setCurrentGroup(std::string group);

    mutable std::mutex mutex_;
    std::string currentGroup_;  // empty: none yet
};

}  // namespace prv::progman
