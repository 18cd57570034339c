#pragma once
// A fresh private directory under $TMPDIR (or /tmp), removed with everything
// in it when the object goes.
#include <filesystem>

namespace prv::test {

class TempDir {
public:
    explicit TempDir(const char* prefix = "prv");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace prv::test
