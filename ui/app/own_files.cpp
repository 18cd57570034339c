#include "ui/app/own_files.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <regex>
#include <string_view>

namespace prv {
namespace {

constexpr std::array<std::string_view, 19> kFixedNames = {
    "prvln32",      "prvln32-check", "prvln32.svg",  "prvln32.ini",  "defsett.ini",  "prvln32.cfg",
    "prvlnrej.cfg", "prvlnimp.cfg",  "prvlnrej.txt", "prvlnsec.cfg", "prvln32.log",  "prvln32a.log",
    "nomail.ico",   "gotmail.ico",   "disabled.ico", "nonet.ico",    "prv32eng.html", "prvln32.manifest", "prvln32.lock"};

bool isListed(const std::string& name, const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

bool isOwnFileName(const std::string& name, const OwnFileRules& rules) {
    if (std::find(kFixedNames.begin(), kFixedNames.end(), name) != kFixedNames.end()) return true;
    // Animation frames, the dark-panel sheet, the help of each language, and
    // what a settings save left behind when it was cut off (the file name and
    // six random letters).
    static const std::regex kPatterns(
        R"((prvlant|gotmail)[0-9]+\.ico|(nomail|gotmail|disabled|nonet|(prvlant|gotmail)[0-9]+)-darkpanel\.ico|prv32[^/]{3}\.html|[0-9A-F]{16}\.mpi|(prvln32\.cfg|prvlnrej\.cfg|prvlnimp\.cfg|prvlnrej\.txt)\.[A-Za-z0-9]{6})");
    if (std::regex_match(name, kPatterns)) return true;
    return isListed(name, rules.languageLibraries);
}

std::vector<std::string> ownFilesIn(const std::string& dir, const OwnFileRules& rules) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // A link is removed as a link, never followed into someone else's file.
        if (!it->is_regular_file(ec) && !it->is_symlink(ec)) continue;
        const std::string name = it->path().filename().string();
        if (isOwnFileName(name, rules)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace prv
