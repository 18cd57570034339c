// The logs and the settings export: what lies at the name decides what is
// written and whose mode changes.
#include "core/base/private_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace prv {
namespace {

namespace fs = std::filesystem;

enum class Planted { Nothing, OwnFile, OthersFile, LinkToOwnFile, DanglingLink, Pipe, Directory };

const char* nameOf(Planted p) {
    switch (p) {
        case Planted::Nothing: return "nothing";
        case Planted::OwnFile: return "own file";
        case Planted::OthersFile: return "another user's file";
        case Planted::LinkToOwnFile: return "link to own file";
        case Planted::DanglingLink: return "dangling link";
        case Planted::Pipe: return "pipe";
        case Planted::Directory: return "directory";
    }
    return "";
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

mode_t modeOf(const fs::path& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// A directory with `planted` at "the.log"; `hit` is what a write that
// follows links would change.
struct Scene {
    explicit Scene(Planted planted) {
        switch (planted) {
            case Planted::Nothing:
                break;
            case Planted::Directory:
                fs::create_directory(name);
                break;
            case Planted::OwnFile:
            case Planted::OthersFile:
                writeOld(name);
                if (planted == Planted::OthersFile) {
                    EXPECT_EQ(::chown(name.c_str(), 65534, 65534), 0);
                }
                break;
            case Planted::LinkToOwnFile:
                writeOld(hit = dir.path() / "target");
                fs::create_symlink(hit, name);
                break;
            case Planted::DanglingLink:
                fs::create_symlink(hit = dir.path() / "target", name);
                break;
            case Planted::Pipe:
                EXPECT_EQ(::mkfifo(name.c_str(), 0644), 0);
                ::chmod(name.c_str(), 0644);
                // A reader, so that a write into the pipe cannot hang.
                reader = ::open(name.c_str(), O_RDONLY | O_NONBLOCK);
                break;
        }
    }
    ~Scene() {
        if (reader >= 0) ::close(reader);
    }
    static void writeOld(const fs::path& path) {
        std::ofstream(path) << "old contents\n";
        ::chmod(path.c_str(), 0644);
    }
    std::string readPipe() const {
        char buffer[256];
        const ssize_t n = ::read(reader, buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }

    test::TempDir dir{"prv-private"};
    fs::path name = dir.path() / "the.log";
    fs::path hit = name;
    int reader = -1;
};

struct Expected {
    Planted planted;
    bool ok;
    const char* contents;  // of `hit` afterwards; null: there is none
    mode_t mode;           // of `hit` afterwards
};

void expectOutcome(const Expected& c, const Scene& scene, const PrivateFileResult& result) {
    SCOPED_TRACE(nameOf(c.planted));
    EXPECT_EQ(result.ok, c.ok) << result.error;
    EXPECT_EQ(result.error.empty(), c.ok);
    if (c.planted == Planted::Directory) return;
    if (c.planted == Planted::Pipe) {
        EXPECT_EQ(scene.readPipe(), c.contents ? c.contents : "");
    } else if (c.contents == nullptr) {
        EXPECT_FALSE(fs::exists(scene.hit));
    } else {
        EXPECT_EQ(readFile(scene.hit), c.contents);
    }
    EXPECT_EQ(modeOf(scene.hit), c.mode);
}

bool canGiveFilesAway() { return ::geteuid() == 0; }

// A log lies at a fixed name in a directory others may reach: only a
// regular file is written, and only one of ours is narrowed.
TEST(PrivateLog, OnlyARegularFileAtTheNameIsWritten) {
    const Expected cases[] = {
        {Planted::Nothing, true, "line\n", 0600},
        {Planted::OwnFile, true, "old contents\nline\n", 0600},
        {Planted::OthersFile, true, "old contents\nline\n", 0644},
        {Planted::LinkToOwnFile, false, "old contents\n", 0644},
        {Planted::DanglingLink, false, nullptr, 0},
        {Planted::Pipe, false, nullptr, 0644},
        {Planted::Directory, false, nullptr, 0},
    };
    for (const Expected& c : cases) {
        if (c.planted == Planted::OthersFile && !canGiveFilesAway()) continue;
        const Scene scene(c.planted);
        expectOutcome(c, scene, appendToPrivateLog(scene.name.string(), "line\n"));
    }
}

TEST(PrivateLog, TheRefusalSaysWhatLiesThere) {
    const Scene link(Planted::LinkToOwnFile);
    EXPECT_EQ(appendToPrivateLog(link.name.string(), "x").error, "it is a symbolic link");
    const Scene pipe(Planted::Pipe);
    EXPECT_EQ(appendToPrivateLog(pipe.name.string(), "x").error, "it is not a regular file");
}

// The export goes where the user named it, a link or a device included;
// only a regular file of ours has its mode changed.
TEST(PrivateFile, ReplacesWhatTheUserNamedAndNarrowsOnlyOwnRegularFiles) {
    const Expected cases[] = {
        {Planted::Nothing, true, "line\n", 0600},
        {Planted::OwnFile, true, "line\n", 0600},
        {Planted::OthersFile, true, "line\n", 0644},
        {Planted::LinkToOwnFile, true, "line\n", 0600},
        {Planted::DanglingLink, true, "line\n", 0600},
        {Planted::Pipe, true, "line\n", 0644},
    };
    for (const Expected& c : cases) {
        if (c.planted == Planted::OthersFile && !canGiveFilesAway()) continue;
        const Scene scene(c.planted);
        expectOutcome(c, scene, writePrivateFile(scene.name.string(), "line\n"));
    }
    const Scene directory(Planted::Directory);
    EXPECT_FALSE(writePrivateFile(directory.name.string(), "line\n").ok);
}

}  // namespace
}  // namespace prv
