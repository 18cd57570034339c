#pragma once
// Path rules of the installation: directories end with "/", and a file named
// by the scripts stays inside the directory it is relative to.
#include <string>
#include <string_view>

namespace prv::installer {

std::string withTrailingSeparator(std::string dir);

// True for a non-empty relative path without "." or ".." components and
// without empty components, so that directory + path names a file below
// directory.
bool isContainedRelativePath(std::string_view path);

// Up to and including the last "/"; empty when there is none.
std::string directoryPart(std::string_view path);

// "~" or "~/..." at the start becomes the home directory, so that a script
// can name a directory of the installing user.
std::string expandHome(std::string path, std::string_view home);

// The installation folder as the user typed it, "~" expanded; refusal says
// why it cannot be used (and is empty when it can). The folder goes into
// menu entries in double quotes, so it must be a full path without a double
// quote or control characters.
struct FolderChoice {
    std::string dir;  // ends with "/"
    std::string refusal;
};
FolderChoice chooseInstallFolder(std::string typed, std::string_view home);

// Why a program-group name cannot be used, or empty.
std::string groupNameRefusal(std::string_view name);

}  // namespace prv::installer
