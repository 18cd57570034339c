#pragma once
#include <optional>
#include <string>

namespace prv {

// The first of the four state pictures missing from the program directory.
std::optional<std::string> missingTrayIcon(const std::string& programDir);

}  // namespace prv
