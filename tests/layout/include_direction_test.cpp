// Every include between the top-level rooms points down the layers: the
// core knows nothing above it, and the properties dialog and the desktop
// program meet only in widgets/ (start-up in ui/app alone picks the dialog).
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
    std::string dir;
    std::set<std::string> mayInclude;  // rooms besides itself
    std::string exceptUnder;           // a subfolder allowed everything below ui/
};

const std::vector<Room> kRooms = {
    {"core", {}, ""},
    {"webmail", {"core"}, ""},
    {"platform", {"core"}, ""},
    {"widgets", {"core", "platform"}, ""},
    {"config", {"core", "platform", "webmail", "widgets"}, ""},
    {"ui", {"core", "platform", "webmail", "widgets"}, "ui/app/"},
};

std::vector<std::string> wrongIncludes(const Room& room) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([a-z_]+)/[^"]*")re");
    std::vector<std::string> wrong;
    const fs::path root = PRV_SOURCE_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(root / room.dir)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string rel = fs::relative(entry.path(), root).generic_string();
        if (!room.exceptUnder.empty() && rel.starts_with(room.exceptUnder)) continue;
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, m, include)) continue;
            const std::string target = m[1];
            if (target != room.dir && !room.mayInclude.contains(target)) wrong.push_back(rel + ": " + line);
        }
    }
    return wrong;
}

TEST(IncludeDirection, EveryRoomIncludesOnlyTheRoomsBelowIt) {
    for (const auto& room : kRooms) {
        const auto wrong = wrongIncludes(room);
        EXPECT_TRUE(wrong.empty()) << room.dir << " reaches up:\n"
                                   << [&] { std::string s; for (const auto& w : wrong) s += "  " + w + "\n"; return s; }();
    }
}

TEST(IncludeDirection, OnlyStartUpKnowsThePropertiesDialog) {
    // The check itself: a room that may not include config/ really finds
    // the dialog's header when it is there.
    const Room mainWindow{"ui/main_window", {"core", "platform", "webmail", "widgets", "ui"}, ""};
    EXPECT_TRUE(wrongIncludes(mainWindow).empty());
    const Room startUp{"ui/app", {"core", "platform", "webmail", "widgets", "ui"}, ""};
    EXPECT_FALSE(wrongIncludes(startUp).empty());
}

}  // namespace
