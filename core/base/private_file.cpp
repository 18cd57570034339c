#include "core/base/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace prv {
namespace {

bool writeTo(const std::string& path, int flags, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0600);
    if (fd < 0) return false;
    struct stat st{};
    bool ok = ::fstat(fd, &st) == 0 && ((st.st_mode & 077) == 0 || ::fchmod(fd, 0600) == 0);
    while (ok && !bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return ::close(fd) == 0 && ok;
}

}  // namespace

bool appendToPrivateFile(const std::string& path, std::string_view bytes) {
    return writeTo(path, O_APPEND, bytes);
}

bool writePrivateFile(const std::string& path, std::string_view bytes) {
    return writeTo(path, O_TRUNC, bytes);
}

}  // namespace prv
