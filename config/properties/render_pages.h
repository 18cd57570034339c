#pragma once
// Pictures of the properties dialog: each page filled with sample settings
// and written as "properties-<n>-<page>.png" into a directory, so the
// layout can be looked at without a display.
#include <string>
#include <vector>

namespace prv {

// Needs a QApplication. Returns the files written (empty when the directory
// cannot be written).
std::vector<std::string> renderPropertiesPages(const std::string& dir);

}  // namespace prv
