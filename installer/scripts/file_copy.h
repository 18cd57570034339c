#pragma once
// Copying the files of "files.stp": the totals first, then file by file in
// 100-byte chunks through the expander, reporting progress after every chunk.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "installer/scripts/files_script.h"

namespace prv::installer {

inline constexpr std::size_t kCopyChunk = 100;

// The expanded size of a source, 0 when it cannot be opened.
std::int64_t expandedSize(const std::string& path);

using ChunkProgress = std::function<void(std::int64_t copied, std::int64_t size)>;

// Copies source, expanded, to destination, creating the destination's
// directories. The size written, or 0 when the source is missing, empty or
// unreadable or the destination cannot be written (a partial destination is
// removed). An executable source gives an executable destination. The file
// is written under a temporary name beside the destination and renamed over
// it, so that a program running from the destination keeps its old file.
std::int64_t copyExpanded(const std::string& source, const std::string& destination,
                          const ChunkProgress& progress);

// True when a running process executes the file at path.
bool isRunningProgram(const std::string& path);

// Adds the execute bits to path where it is readable (a program whose
// source lost them).
void makeExecutable(const std::string& path);

class CopyObserver {
public:
    virtual ~CopyObserver() = default;
    // copied of size bytes of the file at destinationPath; finished: bytes of
    // the files before it; total: of all files.
    virtual void progress(const std::string& destinationPath, std::int64_t copied, std::int64_t size,
                          std::int64_t finished, std::int64_t total) = 0;
};

struct CopyOutcome {
    bool ok = true;
    std::string failedDestination;  // as "files.stp" names it
    // Full paths of replaced files that a process was running from: it goes
    // on with the old file until it is restarted.
    std::vector<std::string> replacedWhileRunning;
};

// Both dirs end with "/". Stops at the first pair that fails; a destination
// that would leave installDir fails without being written.
CopyOutcome copyAllFiles(const FilesScript& script, const std::string& installerDir,
                         const std::string& installDir, CopyObserver& observer);

// part * 100 / whole, within 0..100; 0 for an empty whole.
int percentOf(std::int64_t part, std::int64_t whole);

}  // namespace prv::installer
