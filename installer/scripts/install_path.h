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

}  // namespace prv::installer
