#include "platform/progman/install_manifest.h"

namespace prv::progman {
namespace {

bool isOneLine(std::string_view name) {
    return !name.empty() && name.find_first_of("\t\r\n") == std::string_view::npos;
}

void append(std::string& text, std::string_view kind, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (!isOneLine(name)) continue;
        text.append(kind).append("\t").append(name).append("\n");
    }
}

}  // namespace

bool isManifestFilePath(std::string_view path) {
    if (!isOneLine(path) || path.front() == '/') return false;
    while (true) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        path.remove_prefix(slash + 1);
    }
}

std::string InstallManifest::text() const {
    std::string text;
    std::vector<std::string> safeFiles;
    for (const std::string& file : files)
        if (isManifestFilePath(file)) safeFiles.push_back(file);
    append(text, "file", safeFiles);
    append(text, "group", groups);
    append(text, "startup", startupItems);
    return text;
}

InstallManifest InstallManifest::parse(std::string_view text) {
    InstallManifest manifest;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        const std::string_view kind = line.substr(0, tab);
        const std::string name(line.substr(tab + 1));
        if (!isOneLine(name)) continue;
        if (kind == "file" && isManifestFilePath(name)) manifest.files.push_back(name);
        else if (kind == "group") manifest.groups.push_back(name);
        else if (kind == "startup") manifest.startupItems.push_back(name);
    }
    return manifest;
}

}  // namespace prv::progman
