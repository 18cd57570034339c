/*
 * Reads and writes one small file while remembering its text, so that save can tell whether a
 * write is needed. load comes first: it sets existed_ and written_, which save compares against.
 * The two field functions are each other's inverse and keep TAB and line ends out of a field, so
 * that callers can split on them.
 */
#include "core/session/kept_file.h"

#include <filesystem>

#include "core/settings/file_io.h"

namespace prv {

std::string escapedField(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default: out += c;
        }
    }
    return out;
}

std::optional<std::string> unescapedField(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        // A backslash at the very end has nothing to escape, so the field is refused.
        if (++i == field.size()) return std::nullopt;
        switch (field[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            default: return std::nullopt;
        }
    }
    return out;
}

KeptFile::KeptFile(const std::string& directory, std::string_view name)
    : path_((std::filesystem::path(directory) / name).string()) {
    removeStaleTemporaryFiles(directory, {name});
}

std::optional<std::string> KeptFile::load() {
    FileReadResult file = readWholeFile(path_);
    existed_ = file.status != FileReadResult::Status::Missing;
    if (file.status != FileReadResult::Status::Read) return std::nullopt;
    // Copied before the move below empties file.bytes.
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
    // Updated only after a successful write, so that a failed save is tried again with the same
    // text.
    existed_ = true;
    written_ = std::move(text);
    return true;
}

}  // namespace prv
