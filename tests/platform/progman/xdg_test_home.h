#pragma once
// XDG_DATA_HOME and XDG_CONFIG_HOME pointed at fresh directories for one
// test, and given back as they were afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/scoped_environment.h"
#include "tests/support/temp_dir.h"

namespace prv::test {

class XdgTestHome {
public:
    XdgTestHome() : data_("XDG_DATA_HOME", dataHome().string()), config_("XDG_CONFIG_HOME", configHome().string()) {}

    std::filesystem::path root() const { return root_.path(); }
    std::filesystem::path dataHome() const { return root_.path() / "data"; }
    std::filesystem::path configHome() const { return root_.path() / "config"; }

private:
    TempDir root_;
    ScopedEnvironment data_;
    ScopedEnvironment config_;
};

// The whole file; empty when it cannot be read.
inline std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace prv::test
