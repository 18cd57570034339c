#include "core/base/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace prv {
namespace {

constexpr const char* kNotRegular = "it is not a regular file";

PrivateFileResult failed(std::string error) { return {false, std::move(error)}; }

std::string systemError(int err) { return std::strerror(err != 0 ? err : EIO); }

// What other than a regular file lies at the path, if anything.
std::optional<std::string> otherThanRegular(const std::string& path) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::nullopt;
    return S_ISLNK(st.st_mode) ? "it is a symbolic link" : kNotRegular;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

enum class Use { AppendToLog, ReplaceContents };

// Narrows a wider mode of a regular file of ours (a file of another user
// keeps its mode), empties a regular file being replaced, and writes. A log
// is only ever a regular file.
PrivateFileResult writeOpened(int fd, Use use, std::string_view bytes) {
    struct stat st{};
    bool ok = ::fstat(fd, &st) == 0;
    const bool regular = ok && S_ISREG(st.st_mode);
    if (ok && !regular && use == Use::AppendToLog) {
        ::close(fd);
        return failed(kNotRegular);
    }
    if (ok && regular && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) ok = ::fchmod(fd, 0600) == 0;
    if (ok && regular && use == Use::ReplaceContents) ok = ::ftruncate(fd, 0) == 0;
    ok = ok && writeAll(fd, bytes);
    const int err = errno;
    const bool closed = ::close(fd) == 0;
    if (!ok) return failed(systemError(err));
    if (!closed) return failed(systemError(errno));
    return {true, {}};
}

}  // namespace

PrivateFileResult appendToPrivateLog(const std::string& path, std::string_view bytes) {
    // Something else at the name is not even opened: opening a device can
    // act on it. For what is planted after this look, O_NOFOLLOW refuses a
    // link, O_NONBLOCK keeps a pipe from holding the open, and the check
    // of what was opened refuses the rest.
    if (std::optional<std::string> other = otherThanRegular(path)) return failed(std::move(*other));
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
    if (fd < 0) {
        const int err = errno;
        return failed(otherThanRegular(path).value_or(systemError(err)));
    }
    return writeOpened(fd, Use::AppendToLog, bytes);
}

PrivateFileResult writePrivateFile(const std::string& path, std::string_view bytes) {
    // Not opened with O_TRUNC: only a regular file is emptied.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) return failed(systemError(errno));
    return writeOpened(fd, Use::ReplaceContents, bytes);
}

}  // namespace prv
