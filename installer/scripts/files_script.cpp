#include "installer/scripts/files_script.h"

#include "installer/scripts/text_lines.h"

namespace prv::installer {

std::optional<FilesScript> FilesScript::load(const std::string& path) {
    const std::optional<std::string> text = readWholeFile(path);
    if (!text) return std::nullopt;
    return parse(*text);
}

std::optional<FilesScript> FilesScript::parse(std::string_view text) {
    std::vector<std::string> lines = splitTextLines(text);
    // Blank lines an editor leaves at the end are not a file pair.
    while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    FilesScript script;
    if (lines.empty()) return script;
    script.runCommand = lines[0];
    if (lines.size() % 2 == 0) return std::nullopt;
    for (std::size_t i = 1; i + 1 < lines.size(); i += 2) {
        script.files.push_back(FilePair{lines[i], lines[i + 1]});
    }
    return script;
}

}  // namespace prv::installer
