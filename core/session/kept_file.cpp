#include "core/session/kept_file.h"

#include <filesystem>

#include "core/settings/file_io.h"

namespace prv {

KeptFile::KeptFile(const std::string& directory, std::string_view name)
    : path_((std::filesystem::path(directory) / name).string()) {
    removeStaleTemporaryFiles(directory, {name});
}

std::optional<std::string> KeptFile::load() {
    FileReadResult file = readWholeFile(path_);
    existed_ = file.status != FileReadResult::Status::Missing;
    if (file.status != FileReadResult::Status::Read) return std::nullopt;
    written_ = file.bytes;
    return std::move(file.bytes);
}

bool KeptFile::save(std::string text, std::string* error) {
    if (existed_ ? text == written_ : text.empty()) return true;
    const FileWriteResult written = writeFileAtomically(path_, text);
    if (!written.ok) {
        if (error) *error = path_ + ": " + written.error;
        return false;
    }
    existed_ = true;
    written_ = std::move(text);
    return true;
}

}  // namespace prv
