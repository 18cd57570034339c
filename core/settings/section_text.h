#pragma once
// The text form of the small files beside the settings file: "[name]"
// sections of "key=value" lines, "#" comments. A value with a line break or
// NUL is never written; a secret is kept obscured as the settings file
// keeps its own, in hexadecimal (the file's mode is what protects it).
#include <functional>
#include <string>
#include <string_view>

namespace prv {

bool isSafeValue(std::string_view value);
// Appends "key=value\n"; an empty or unsafe value is left out.
void putValue(std::string& out, std::string_view key, std::string_view value);

std::string obscuredHex(std::string text);
// Empty for text that is not such hexadecimal.
std::string revealedHex(std::string_view hex);

// Each "[name]" line and each "key=value" line in order; CR before LF,
// blank lines, comments and other lines are passed over.
void readSectionText(std::string_view text, const std::function<void(std::string_view name)>& section,
                     const std::function<void(std::string_view key, std::string_view value)>& value);

}  // namespace prv
