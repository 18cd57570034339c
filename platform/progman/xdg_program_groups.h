#pragma once
// Program groups kept in the desktop's XDG menu:
//   a group  $XDG_DATA_HOME/desktop-directories/progman-<group>.directory (its Name)
//            $XDG_CONFIG_HOME/menus/applications-merged/progman-<group>.menu
//   an item  $XDG_DATA_HOME/applications/progman-<group>-<item>.desktop, which
//            the group's menu includes
// The Startup group is the autostart directory: its items are
//            $XDG_CONFIG_HOME/autostart/progman-<item>.desktop
// <group> and <item> are file ids of the names (file_id.h). Files are written
// whole and renamed into place.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/progman/desktop_entry.h"
#include "platform/progman/xdg_directories.h"

namespace prv::progman {

inline constexpr std::string_view kStartupGroup = "Startup";

class XdgProgramGroups {
public:
    explicit XdgProgramGroups(XdgDirectories directories) : dirs_(std::move(directories)) {}

    static bool isStartupGroup(std::string_view group);
    static bool sameGroup(std::string_view a, std::string_view b);

    bool exists(std::string_view group) const;
    // Makes the files the group lacks; an existing group keeps its name and items.
    bool create(std::string_view group);
    // The group with its items; of the Startup group only its items go.
    bool remove(std::string_view group);
    // The group's menu written anew from the item files there are.
    bool rewriteMenu(std::string_view group);

    // Adds the item to an existing group, replacing an item of the same name.
    bool addItem(std::string_view group, const ApplicationEntry& item);
    bool removeItem(std::string_view group, std::string_view item);
    bool hasItem(std::string_view group, std::string_view item) const;

    // The names of the groups, the Startup group among them, in file order.
    std::vector<std::string> groupNames() const;

private:
    std::filesystem::path directoryFile(const std::string& groupId) const;
    std::filesystem::path menuFile(const std::string& groupId) const;
    std::filesystem::path itemFile(std::string_view group, std::string_view item) const;
    std::vector<std::filesystem::path> itemFiles(std::string_view group) const;

    XdgDirectories dirs_;
};

}  // namespace prv::progman
