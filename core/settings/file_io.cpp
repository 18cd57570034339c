#include "core/settings/file_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace prv {
namespace {

std::string systemError(int err) { return std::strerror(err); }

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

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
    FileWriteResult result;
    std::string temp = path + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        result.error = systemError(errno);
        return result;
    }
    auto discard = [&](int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        result.error = systemError(err);
        return result;
    };
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) return discard(errno);
    if (!writeAll(fd, bytes)) return discard(errno);
    if (::fsync(fd) != 0) return discard(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return discard(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return discard(errno);
    // The rename itself reaches the disk with the directory.
    const int dir = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    result.ok = true;
    return result;
}

}  // namespace prv
