#pragma once
// What an installation made, kept beside the installed files so that the
// uninstaller removes that and nothing else: the files (names relative to
// the installation directory), the program group with its items, and the
// items of the Startup group. One entry a line: "file", "group" or
// "startup", a tab, the name.
#include <string>
#include <string_view>
#include <vector>

namespace prv::progman {

inline constexpr std::string_view kInstallManifestName = "prvln32.manifest";

struct InstallManifest {
    std::vector<std::string> files;
    std::vector<std::string> groups;
    std::vector<std::string> startupItems;

    std::string text() const;
    // Lines it does not know, and names that would leave their place (a file
    // path that is absolute or has a "." or ".." part; a name with a tab or
    // line break), are passed over.
    static InstallManifest parse(std::string_view text);
};

// A file the manifest may carry: a path that stays inside the installation directory.
bool isManifestFilePath(std::string_view path);

}  // namespace prv::progman
