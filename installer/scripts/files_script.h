#pragma once
// "files.stp": line 0 is the program to offer at the end (empty: no offer),
// then pairs of lines: a source relative to the installer's directory and its
// destination relative to the installation directory.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prv::installer {

struct FilePair {
    std::string source;
    std::string destination;
};

struct FilesScript {
    std::string runCommand;
    std::vector<FilePair> files;

    // Nullopt when the file cannot be read or a source has no destination line.
    static std::optional<FilesScript> load(const std::string& path);
    static std::optional<FilesScript> parse(std::string_view text);
};

}  // namespace prv::installer
