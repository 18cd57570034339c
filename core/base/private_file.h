#pragma once
// Files that hold mail headers or passwords (the check logs, the settings
// export) are readable by their owner only, also when they existed before
// with wider permissions. Only a regular file of ours has its mode changed.
#include <functional>
#include <string>
#include <string_view>

namespace prv {

struct PrivateFileResult {
    bool ok = false;
    std::string error;  // why nothing was written, when not ok
};

// Appends to a log at a fixed name in a directory others may reach: the
// name itself must be a regular file (a symbolic link, a device or a pipe
// planted there is refused), created with mode 0600 when missing.
PrivateFileResult appendToPrivateLog(const std::string& path, std::string_view bytes);
// Replaces the contents of a file the user named, following a link as any
// command's output file does; a device or pipe is written as it is.
PrivateFileResult writePrivateFile(const std::string& path, std::string_view bytes);

// Where the programs show a file they could not write.
using FileProblemReport = std::function<void(const std::string& message)>;

}  // namespace prv
