/*
 * Copies the stream buffer whole, so line ends stay untouched and an empty file gives an empty
 * string, not nullopt.
 */
#include "tests/support/servers/file_text.h"

#include <fstream>
#include <sstream>

namespace prv::test {

std::optional<std::string> readFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace prv::test
