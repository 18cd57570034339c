#pragma once
// A small private file of the settings directory that a run reads once and
// writes whole (0600, by rename) only when its text has changed.
#include <optional>
#include <string>
#include <string_view>

namespace prv {

// A text as one field of a line of such a file: backslash, TAB, CR and LF
// written as "\\", "\t", "\r" and "\n".
std::string escapedField(std::string_view text);
// Nothing for a field with a backslash that is none of these.
std::optional<std::string> unescapedField(std::string_view field);

class KeptFile {
public:
    // Also removes what a killed write of this file left behind.
    KeptFile(const std::string& directory, std::string_view name);

    // The file's text; nothing when it is missing or unreadable.
    std::optional<std::string> load();
    // Writes nothing for an empty text while no file exists, nor for the
    // text the file holds; false (with the reason) when the write failed.
    bool save(std::string text, std::string* error = nullptr);

private:
    std::string path_;
    bool existed_ = false;
    std::string written_;  // what the file holds, as far as this run knows
};

}  // namespace prv
