#pragma once
// Whole-file reading and writing for the files that hold settings.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace prv {

struct FileReadResult {
    enum class Status { Read, Missing, Failed };
    Status status = Status::Missing;
    std::string bytes;
    std::string error;  // the system's text when Failed
};

FileReadResult readWholeFile(const std::string& path);

struct FileWriteResult {
    bool ok = false;
    std::string error;  // the system's text when not ok
};

// Writes the bytes to a temporary file beside the target, flushes it to disk
// and renames it over the target, so that the target is always either the old
// file or the new one, never a part. The file gets mode 0600: settings hold
// passwords.
FileWriteResult writeFileAtomically(const std::string& path, std::string_view bytes);
// The same for bytes made while they are written: `produce` hands them to
// `put` piece by piece, and gives up (false) when put does.
using BytePut = std::function<bool(std::string_view piece)>;
FileWriteResult writeFileAtomically(const std::string& path,
                                    const std::function<bool(const BytePut& put)>& produce);

// Removes what a write killed before its rename left in the directory: files
// named after one of `names` with the temporary file's six-character suffix,
// private (0600) and untouched for a minute, so that a save running in
// another process keeps its file.
void removeStaleTemporaryFiles(const std::string& directory,
                               std::initializer_list<std::string_view> names);

}  // namespace prv
