/*
 * Gives a test its own directory tree, addressed by paths relative to its root, and an environment
 * variable set for one scope. Tests write their input files through it, hand its absolute paths to
 * the installer code and read the results back.
 */
#pragma once
// A temporary directory for installer tests, with helpers to write files into it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/mscompress.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_dir.h"

namespace prv::installer::test {

class TempTree {
public:
    TempTree() : root_(dir_.path()) {}

    // The directory as the installer names directories: ending with "/".
    std::string dir(const std::string& sub = "") const {
        // Asking for a directory also creates it; use path() where it must not exist yet.
        const std::filesystem::path p = root_ / sub;
        std::filesystem::create_directories(p);
        std::string s = p.string();
        if (s.back() != '/') s += '/';
        return s;
    }
    std::string path(const std::string& relative) const { return (root_ / relative).string(); }

    void write(const std::string& relative, const std::string& content) const {
        const std::filesystem::path p = root_ / relative;
        // Makes missing parent folders first, because opening a stream does not create them.
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    std::string read(const std::string& relative) const {
        // A missing file reads as empty text, so use exists() to tell the two apart.
        std::ifstream in(root_ / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::string readAbsolute(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& relative) const { return std::filesystem::exists(root_ / relative); }

private:
    // Must stay above root_, which is initialised from it.
    prv::test::TempDir dir_{"installer-test"};
    std::filesystem::path root_;
};

using prv::test::runMscompress;

// Sets an environment variable for the life of the object.
struct ScopedEnv : prv::test::ScopedEnvironment {
    ScopedEnv(const char* name, const std::string& value) : ScopedEnvironment(name, value) {}
};

}  // namespace prv::installer::test
