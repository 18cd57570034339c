// Every include between the rooms of the tree points down the layers: the
// core knows nothing above it, web mail only the core, the properties dialog
// and the desktop program meet only in widgets/ (start-up in ui/app alone
// picks the dialog), and the console check knows no desktop. Every top-level
// folder that holds code is a room of the table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Room {
    std::string dir;                   // a top-level folder, or a folder below one
    std::set<std::string> mayInclude;  // top-level folders besides its own
};

const std::set<std::string> kBelowTheDesktop = {"core", "platform", "webmail", "widgets"};

// A file belongs to the most specific room that holds it.
const std::vector<Room> kRooms = {
    {"core", {}},
    {"webmail", {"core"}},
    {"platform", {"core"}},
    {"widgets", {"core", "platform"}},
    {"config", kBelowTheDesktop},
    {"ui", kBelowTheDesktop},
    {"ui/app", {"core", "platform", "webmail", "widgets", "config"}},
    {"progroups", {"platform"}},
    {"installer", {"core", "platform", "progroups"}},
    {"tools/settings_text", {"core", "platform"}},
    {"tools/check", {"core", "platform", "webmail"}},
    // Renders every window to a picture: it stands above them all.
    {"tools/render", {"core", "platform", "webmail", "widgets", "config", "ui"}},
    {"tests", {"core", "platform", "webmail", "widgets", "config", "ui", "progroups", "installer", "tools"}},
};

bool isCode(const fs::path& p) {
    const auto ext = p.extension();
    return ext == ".h" || ext == ".cpp" || ext == ".c";
}

std::string topLevelOf(const std::string& rel) { return rel.substr(0, rel.find('/')); }

const Room* roomOf(const std::string& rel) {
    const Room* best = nullptr;
    for (const Room& room : kRooms) {
        if (rel.starts_with(room.dir + "/") && (!best || room.dir.size() > best->dir.size())) best = &room;
    }
    return best;
}

// The includes of a room's files (those of the table's rooms inside it left
// to them) that reach a folder the room may not include.
std::vector<std::string> wrongIncludes(const Room& room) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([a-z_]+)/[^"]*")re");
    std::vector<std::string> wrong;
    const fs::path root = PRV_SOURCE_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(root / room.dir)) {
        if (!entry.is_regular_file() || !isCode(entry.path())) continue;
        const std::string rel = fs::relative(entry.path(), root).generic_string();
        if (const Room* inner = roomOf(rel); inner && inner->dir.size() > room.dir.size()) continue;
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, m, include)) continue;
            const std::string target = m[1];
            if (target != topLevelOf(room.dir) && !room.mayInclude.contains(target)) wrong.push_back(rel + ": " + line);
        }
    }
    return wrong;
}

std::string listed(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "  " + l + "\n";
    return s;
}

TEST(IncludeDirection, EveryRoomIncludesOnlyTheRoomsBelowIt) {
    for (const auto& room : kRooms) {
        ASSERT_TRUE(fs::is_directory(fs::path(PRV_SOURCE_DIR) / room.dir)) << room.dir;
        const auto wrong = wrongIncludes(room);
        EXPECT_TRUE(wrong.empty()) << room.dir << " reaches up:\n" << listed(wrong);
    }
}

TEST(IncludeDirection, EveryTopLevelFolderWithCodeIsARoom) {
    const fs::path root = PRV_SOURCE_DIR;
    std::vector<std::string> homeless;
    for (const auto& top : fs::directory_iterator(root)) {
        const std::string name = top.path().filename().string();
        // Build trees may lie inside the source tree.
        if (!top.is_directory() || name.starts_with('.') || name.starts_with("build")) continue;
        for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
            if (!entry.is_regular_file() || !isCode(entry.path())) continue;
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            if (!roomOf(rel)) homeless.push_back(rel);
        }
    }
    EXPECT_TRUE(homeless.empty()) << "code in no room of the table:\n" << listed(homeless);
}

TEST(IncludeDirection, OnlyStartUpKnowsThePropertiesDialog) {
    // The check itself: a room that may not include config/ really finds
    // the dialog's header when it is there.
    const Room mainWindow{"ui/main_window", kBelowTheDesktop};
    EXPECT_TRUE(wrongIncludes(mainWindow).empty());
    const Room startUp{"ui/app", kBelowTheDesktop};
    EXPECT_FALSE(wrongIncludes(startUp).empty());
}

}  // namespace
