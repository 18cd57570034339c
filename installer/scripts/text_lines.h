#pragma once
// A script file read as plain text lines, numbered from 0: lines end at "\n",
// a "\r" before it is dropped, and a last line without "\n" still counts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prv::installer {

std::vector<std::string> splitTextLines(std::string_view text);

// The whole file, or nullopt when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace prv::installer
