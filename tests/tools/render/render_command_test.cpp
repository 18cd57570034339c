// prvln32-render run as the README runs it: a check of its own loopback
// server, then every window written as a picture.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace prv::test {
namespace {

namespace fs = std::filesystem;

TEST(RenderCommand, ChecksItsServerAndWritesEveryWindow) {
    TempDir dir{"prv-render"};
    const fs::path out = dir.path() / "windows";
    const std::string command = std::string(PRV_BINARY_DIR) + "/bin/prvln32-render " + out.string();
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string listed;
    std::array<char, 4096> buf{};
    for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0;) listed.append(buf.data(), n);
    const int raw = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << listed;

    std::vector<std::string> names;
    std::istringstream lines(listed);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_GT(fs::file_size(line), 0u) << line;
        names.push_back(fs::path(line).filename().string());
    }
    // The message window shows only when the check found mail.
    for (const char* expected : {"main_window.png", "tray_menu.png", "message_window.png", "about.png"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    }
}

}  // namespace
}  // namespace prv::test
