#pragma once
// The Browse buttons: one file chooser whose filter the button picks, and
// the rule that keeps a command line's arguments when the same program is
// chosen again.
#include <functional>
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

// The chooser filter: movies, sounds, programs, all files, in that order.
extern const char* const kBrowseFilters;

// The chooser itself: the chosen path, or nothing when cancelled.
using FileChooser = std::function<std::optional<std::string>(QWidget* parent, BrowseFilter filter,
                                                             const std::string& startFile)>;
// The open-file dialog with the filter the button picked.
std::optional<std::string> chooseFileWithDialog(QWidget* parent, BrowseFilter filter,
                                                const std::string& startFile);

// Runs the chooser, starting at the field's program part, and gives the
// field's new text.
std::string browseForFile(QWidget* parent, BrowseFilter filter, const std::string& field);
std::string browseForFile(const FileChooser& chooser, QWidget* parent, BrowseFilter filter,
                          const std::string& field);

}  // namespace prv
