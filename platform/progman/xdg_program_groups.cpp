#include "platform/progman/xdg_program_groups.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "core/settings/file_io.h"
#include "platform/progman/file_id.h"

namespace prv::progman {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "progman-";
constexpr std::string_view kDirectorySuffix = ".directory";

std::string menuText(const std::string& groupId, const std::vector<fs::path>& items) {
    const std::string menuName = std::string(kPrefix) + groupId;
    std::string text =
        "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
        "<Menu>\n"
        "  <Name>Applications</Name>\n"
        "  <Menu>\n"
        "    <Name>" + menuName + "</Name>\n"
        "    <Directory>" + menuName + ".directory</Directory>\n"
        "    <Include>\n";
    // File ids are letters, digits, "_" and "-": nothing to escape in XML.
    for (const fs::path& item : items) text += "      <Filename>" + item.filename().string() + "</Filename>\n";
    text +=
        "    </Include>\n"
        "  </Menu>\n"
        "</Menu>\n";
    return text;
}

bool writeFile(const fs::path& path, std::string_view text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return false;
    return writeFileAtomically(path.string(), text).ok;
}

bool isRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool removeFile(const fs::path& path) {
    std::error_code ec;
    return fs::remove(path, ec) && !ec;
}

}  // namespace

bool XdgProgramGroups::isStartupGroup(std::string_view group) { return sameGroup(group, kStartupGroup); }

bool XdgProgramGroups::sameGroup(std::string_view a, std::string_view b) { return fileIdFor(a) == fileIdFor(b); }

fs::path XdgProgramGroups::directoryFile(const std::string& groupId) const {
    return dirs_.dataHome / "desktop-directories" / (std::string(kPrefix) + groupId + std::string(kDirectorySuffix));
}

fs::path XdgProgramGroups::menuFile(const std::string& groupId) const {
    return dirs_.configHome / "menus" / "applications-merged" / (std::string(kPrefix) + groupId + ".menu");
}

fs::path XdgProgramGroups::itemFile(std::string_view group, std::string_view item) const {
    if (isStartupGroup(group)) {
        return dirs_.configHome / "autostart" / (std::string(kPrefix) + fileIdFor(item) + ".desktop");
    }
    return dirs_.dataHome / "applications" /
           (std::string(kPrefix) + fileIdFor(group) + '-' + fileIdFor(item) + ".desktop");
}

std::vector<fs::path> XdgProgramGroups::itemFiles(std::string_view group) const {
    const bool startup = isStartupGroup(group);
    const fs::path dir = startup ? dirs_.configHome / "autostart" : dirs_.dataHome / "applications";
    const std::string prefix = startup ? std::string(kPrefix) : std::string(kPrefix) + fileIdFor(group) + '-';
    std::vector<fs::path> items;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".desktop") && isRegularFile(entry.path())) {
            items.push_back(entry.path());
        }
    }
    std::sort(items.begin(), items.end());
    return items;
}

bool XdgProgramGroups::exists(std::string_view group) const {
    return isStartupGroup(group) || isRegularFile(directoryFile(fileIdFor(group)));
}

bool XdgProgramGroups::create(std::string_view group) {
    if (isStartupGroup(group)) {
        std::error_code ec;
        fs::create_directories(dirs_.configHome / "autostart", ec);
        return !ec;
    }
    const std::string id = fileIdFor(group);
    if (!isRegularFile(directoryFile(id)) && !writeFile(directoryFile(id), directoryEntryText(group))) return false;
    return isRegularFile(menuFile(id)) || rewriteMenu(group);
}

bool XdgProgramGroups::remove(std::string_view group) {
    if (!exists(group)) return false;
    bool removed = true;
    for (const fs::path& item : itemFiles(group)) removed = removeFile(item) && removed;
    if (isStartupGroup(group)) return removed;
    const std::string id = fileIdFor(group);
    std::error_code ec;
    fs::remove(menuFile(id), ec);
    return removeFile(directoryFile(id)) && removed && !ec;
}

bool XdgProgramGroups::rewriteMenu(std::string_view group) {
    if (isStartupGroup(group)) return true;  // autostart has no menu
    const std::string id = fileIdFor(group);
    return writeFile(menuFile(id), menuText(id, itemFiles(group)));
}

bool XdgProgramGroups::addItem(std::string_view group, const ApplicationEntry& item) {
    if (!exists(group)) return false;
    std::optional<std::string> text = applicationEntryText(item);
    // A log-in start of a program that is gone would fail at every log-in.
    if (text && isStartupGroup(group)) *text += tryExecLine(item.commandWords.front());
    if (!text || !writeFile(itemFile(group, item.name), *text)) return false;
    return rewriteMenu(group);
}

bool XdgProgramGroups::hasItem(std::string_view group, std::string_view item) const {
    std::error_code ec;
    return exists(group) && fs::exists(itemFile(group, item), ec);
}

bool XdgProgramGroups::removeItem(std::string_view group, std::string_view item) {
    if (!exists(group) || !removeFile(itemFile(group, item))) return false;
    return rewriteMenu(group);
}

std::vector<std::string> XdgProgramGroups::groupNames() const {
    std::vector<std::pair<std::string, std::string>> groups = {{fileIdFor(kStartupGroup), std::string(kStartupGroup)}};
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(dirs_.dataHome / "desktop-directories", ec)) {
        const std::string file = entry.path().filename().string();
        if (!file.starts_with(kPrefix) || !file.ends_with(kDirectorySuffix)) continue;
        const FileReadResult read = readWholeFile(entry.path().string());
        if (read.status != FileReadResult::Status::Read) continue;
        const std::string id = file.substr(kPrefix.size(), file.size() - kPrefix.size() - kDirectorySuffix.size());
        if (std::optional<std::string> name = entryName(read.bytes)) groups.emplace_back(id, std::move(*name));
    }
    std::sort(groups.begin(), groups.end());
    std::vector<std::string> names;
    for (auto& group : groups) names.push_back(std::move(group.second));
    return names;
}

}  // namespace prv::progman
