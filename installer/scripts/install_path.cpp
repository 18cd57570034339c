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

namespace {

bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// The first character a quoted menu-entry argument cannot carry, or none.
std::string unrepresentable(std::string_view text) {
    for (char c : text) {
        if (c == '"') return "a double quote (\")";
        if (isControl(c)) return "a control character";
    }
    return {};
}

}  // namespace

FolderChoice chooseInstallFolder(std::string typed, std::string_view home) {
    FolderChoice choice;
    choice.dir = withTrailingSeparator(expandHome(std::move(typed), home));
    if (choice.dir.front() != '/') {
        choice.refusal = "The installation folder must be a full path, such as ~/Parvolant 32/ or /opt/Parvolant 32/.";
    } else if (const std::string what = unrepresentable(choice.dir); !what.empty()) {
        choice.refusal = "The installation folder cannot hold " + what + ". Please choose another folder.";
    }
    return choice;
}

std::string groupNameRefusal(std::string_view name) {
    if (name.find_first_not_of(' ') == std::string_view::npos) return "Please enter a name for the program group.";
    if (const std::string what = unrepresentable(name); !what.empty()) {
        return "The program group name cannot hold " + what + ". Please choose another name.";
    }
    return {};
}

}  // namespace prv::installer
