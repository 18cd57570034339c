#pragma once
// Files that hold mail headers or passwords (the check logs, the settings
// export) are readable by their owner only, also when they existed before
// with wider permissions.
#include <string>
#include <string_view>

namespace prv {

// Appends the bytes, creating the file with mode 0600.
bool appendToPrivateFile(const std::string& path, std::string_view bytes);
// Replaces the file's contents, creating it with mode 0600.
bool writePrivateFile(const std::string& path, std::string_view bytes);

}  // namespace prv
