#pragma once
// The Browse buttons: one file chooser whose filter the button picks, and
// the rule that keeps a command line's arguments when the same program is
// chosen again.
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace prv {

enum class BrowseFilter { Movies = 1, Sounds = 2, Programs = 3 };

// The program part of a command line: empty under 2 characters; the text
// inside the leading double quotes; else up to the first blank after the
// first character; else the whole text.
std::string commandProgramPart(std::string_view field);

// The field's text after the chooser: unchanged when cancelled or when the
// program part was chosen again; else the chosen path, quoted when it holds
// a blank.
std::string browsedFieldText(const std::string& field, const std::optional<std::string>& chosen);

// Runs the chooser, starting at the field's program part.
std::string browseForFile(QWidget* parent, BrowseFilter filter, const std::string& field);

}  // namespace prv
