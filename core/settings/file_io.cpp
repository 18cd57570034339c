/*
 * Reads files whole and replaces them in one step: new contents go to a temporary file beside the
 * target, are synced, and are then renamed over it, so the old file stays intact if anything fails
 * before that. A failed write removes its temporary file itself. One left behind by a program that
 * was stopped is found later by removeStaleTemporaryFiles, which relies on the name pattern and
 * the file mode that writeFileAtomically uses.
 */
#include "core/settings/file_io.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace prv {
namespace {

std::string systemError(int err) { return std::strerror(err); }

constexpr std::size_t kTemporarySuffix = 6;  // as mkostemp fills "XXXXXX"
constexpr time_t kStaleSeconds = 60;

// For "prvlnsec.cfg" (12 characters) only names of 12 + 1 + 6 = 19 match, such as
// "prvlnsec.cfg.a1B2c3". The size is compared first, so the index of the dot is within the name.
bool isTemporaryNameOf(std::string_view file, std::string_view name) {
    if (file.size() != name.size() + 1 + kTemporarySuffix || !file.starts_with(name) ||
        file[name.size()] != '.') {
        return false;
    }
    for (const char c : file.substr(name.size() + 1)) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum) return false;
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write may take fewer bytes than asked, so the loop goes on with the rest. On failure errno is
// left for the caller to read.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

FileReadResult readWholeFile(const std::string& path) {
    FileReadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a file that does not exist is Missing; one that cannot be opened for another reason
        // is Failed, with the system's text.
        if (errno == ENOENT) {
            result.status = FileReadResult::Status::Missing;
        } else {
            result.status = FileReadResult::Status::Failed;
            result.error = systemError(errno);
        }
        return result;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            result.status = FileReadResult::Status::Failed;
            // Taken before close, which may change errno. `bytes` can still hold the part read so
            // far, so the status has to be looked at first.
            result.error = systemError(errno);
            ::close(fd);
            return result;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    result.status = FileReadResult::Status::Read;
    return result;
}

FileWriteResult writeFileAtomically(const std::string& path, std::string_view bytes) {
    return writeFileAtomically(path, [bytes](const BytePut& put) { return put(bytes); });
}

FileWriteResult writeFileAtomically(const std::string& path,
                                    const std::function<bool(const BytePut& put)>& produce) {
    FileWriteResult result;
    std::string temp = path + ".XXXXXX";
    // Created in the target's directory because rename works only within one file system.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        result.error = systemError(errno);
        return result;
    }
    // Takes the error by value, since close and unlink may overwrite errno before it is turned
    // into text.
    auto discard = [&](int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        result.error = systemError(err);
        return result;
    };
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) return discard(errno);
    int writeError = 0;
    const bool written = produce([fd, &writeError](std::string_view piece) {
        if (writeAll(fd, piece)) return true;
        writeError = errno;
        return false;
    });
    // A producer can also give up without a failed write; errno says nothing then, so EIO is
    // reported.
    if (!written) return discard(writeError != 0 ? writeError : EIO);
    // Has to come before the rename: otherwise a crash could leave the final name on contents that
    // never reached the disk.
    if (::fsync(fd) != 0) return discard(errno);
    const int closed = ::close(fd);
    // Marks the descriptor as closed, so that discard does not close it a second time.
    fd = -1;
    if (closed != 0) return discard(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return discard(errno);
    // The rename itself reaches the disk with the directory.
    const int dir = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so a directory that cannot be opened does not make
    // the write fail.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    result.ok = true;
    return result;
}

void removeStaleTemporaryFiles(const std::string& directory,
                               std::initializer_list<std::string_view> names) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return;
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view file = entry->d_name;
        bool ours = false;
        for (const std::string_view name : names) ours = ours || isTemporaryNameOf(file, name);
        if (!ours) continue;
        struct stat st{};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // A matching name alone is not enough: the entry must be a regular file of this user with
        // the mode set on writing. One changed 59 seconds ago is kept, as another process may
        // still be writing it; from 60 on it is removed.
        if (!S_ISREG(st.st_mode) || (st.st_mode & 0777) != 0600 || st.st_uid != ::geteuid() ||
            now - st.st_mtime < kStaleSeconds) {
            continue;
        }
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace prv
