#pragma once
// The languages offered in the properties dialog.
#include <string>
#include <vector>

namespace prv {

// Parallel lists: display names and library file names (without directory).
struct LanguageChoices {
    std::vector<std::string> displayNames;
    std::vector<std::string> fileNames;
};

// "English" with "" first, then every shared library in the program directory
// (sorted by file name) that answers "ASK_LANGUAGE" with a name of its own.
// Each library is loaded only for the question; a library already in use
// stays loaded.
LanguageChoices listLanguages(const std::string& programDir);

}  // namespace prv
