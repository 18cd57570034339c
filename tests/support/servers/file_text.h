#pragma once
// The whole content of a file, as bytes.
#include <filesystem>
#include <optional>
#include <string>

namespace prv::test {

// nullopt when the file cannot be opened (gone, or never written).
std::optional<std::string> readFileText(const std::filesystem::path& path);

}  // namespace prv::test
