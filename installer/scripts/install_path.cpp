#include "installer/scripts/install_path.h"

namespace prv::installer {

std::string withTrailingSeparator(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

bool isContainedRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string directoryPart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string expandHome(std::string path, std::string_view home) {
    if (home.empty() || path.empty() || path[0] != '~') return path;
    if (path.size() > 1 && path[1] != '/') return path;
    if (home.back() == '/') home.remove_suffix(1);
    return std::string(home) + path.substr(1);
}

}  // namespace prv::installer
