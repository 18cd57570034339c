#include "installer/scripts/file_copy.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unistd.h>

#include "installer/scripts/install_path.h"
#include "platform/szdd/lz_file.h"

namespace prv::installer {
namespace {

namespace fs = std::filesystem;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

void carryExecutableBits(const std::string& source, const std::string& destination) {
    std::error_code ec;
    const fs::perms from = fs::status(source, ec).permissions();
    if (ec || (from & fs::perms::owner_exec) == fs::perms::none) return;
    makeExecutable(destination);
}

// A name of its own beside the destination, for the file being written.
std::string temporaryBeside(const std::string& destination) {
    const fs::path path(destination);
    return (path.parent_path() / ("." + path.filename().string() + ".installing-" + std::to_string(::getpid())))
        .string();
}

}  // namespace

void makeExecutable(const std::string& destination) {
    std::error_code ec;
    const fs::perms to = fs::status(destination, ec).permissions();
    if (ec) return;
    fs::perms exec = fs::perms::owner_exec;
    if ((to & fs::perms::group_read) != fs::perms::none) exec |= fs::perms::group_exec;
    if ((to & fs::perms::others_read) != fs::perms::none) exec |= fs::perms::others_exec;
    fs::permissions(destination, exec, fs::perm_options::add, ec);
}

bool isRunningProgram(const std::string& path) {
    std::error_code ec;
    const fs::path wanted = fs::weakly_canonical(path, ec);
    if (ec) return false;
    for (const fs::directory_entry& process : fs::directory_iterator("/proc", ec)) {
        const std::string pid = process.path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code unreadable;
        const fs::path exe = fs::read_symlink(process.path() / "exe", unreadable);
        if (!unreadable && exe == wanted) return true;
    }
    return false;
}

namespace {

// Writes the open source to destination; false on any read or write error.
bool writeChunks(szdd::LzFile& in, std::FILE* out, std::int64_t size, const ChunkProgress& progress) {
    std::uint8_t chunk[kCopyChunk];
    std::int64_t copied = 0;
    progress(copied, size);
    for (;;) {
        const std::int64_t n = in.read(chunk, sizeof chunk);
        if (n < 0) return false;
        copied += n;
        progress(copied, size);
        if (std::fwrite(chunk, 1, static_cast<std::size_t>(n), out) != static_cast<std::size_t>(n)) {
            return false;
        }
        if (n < static_cast<std::int64_t>(sizeof chunk)) return true;
    }
}

}  // namespace

std::int64_t expandedSize(const std::string& path) {
    szdd::LzFile file = szdd::LzFile::open(path);
    const std::int64_t size = file.seek(0, szdd::SeekOrigin::End);
    return size < 0 ? 0 : size;
}

std::int64_t copyExpanded(const std::string& source, const std::string& destination,
                          const ChunkProgress& progress) {
    szdd::LzFile in = szdd::LzFile::open(source);
    const std::int64_t size = in.seek(0, szdd::SeekOrigin::End);
    if (size < 1 || in.seek(0, szdd::SeekOrigin::Begin) != 0) return 0;

    std::error_code ignored;
    fs::create_directories(fs::path(destination).parent_path(), ignored);

    const std::string temporary = temporaryBeside(destination);
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(temporary.c_str(), "wb"));
    if (!out) return 0;
    bool ok = writeChunks(in, out.get(), size, progress);
    in.close();
    if (std::fclose(out.release()) != 0) ok = false;
    if (ok) {
        carryExecutableBits(source, temporary);
        std::error_code renamed;
        fs::rename(temporary, destination, renamed);
        ok = !renamed;
    }
    if (!ok) {
        fs::remove(temporary, ignored);
        return 0;
    }
    return size;
}

CopyOutcome copyAllFiles(const FilesScript& script, const std::string& installerDir,
                         const std::string& installDir, CopyObserver& observer) {
    std::int64_t total = 0;
    for (const FilePair& pair : script.files) total += expandedSize(installerDir + pair.source);

    CopyOutcome outcome;
    std::int64_t finished = 0;
    for (const FilePair& pair : script.files) {
        const std::string destination = installDir + pair.destination;
        std::int64_t written = 0;
        const bool running = isRunningProgram(destination);
        if (isContainedRelativePath(pair.destination)) {
            written = copyExpanded(installerDir + pair.source, destination,
                                   [&](std::int64_t copied, std::int64_t size) {
                                       observer.progress(destination, copied, size, finished, total);
                                   });
        }
        if (written < 1) return CopyOutcome{false, pair.destination, {}};
        if (running) outcome.replacedWhileRunning.push_back(destination);
        finished += written;
    }
    return outcome;
}

int percentOf(std::int64_t part, std::int64_t whole) {
    if (whole <= 0 || part <= 0) return 0;
    if (part >= whole) return 100;
    return static_cast<int>(part * 100 / whole);
}

}  // namespace prv::installer
