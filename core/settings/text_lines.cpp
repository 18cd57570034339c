/*
 * Cuts text into lines through a shrinking view, so the text must outlive the reader and its
 * lines.
 */
#include "core/settings/text_lines.h"

namespace prv {

std::string_view LineReader::readLine() {
    const auto lf = rest_.find('\n');
    std::string_view line = rest_.substr(0, lf);
    rest_.remove_prefix(lf == std::string_view::npos ? rest_.size() : lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

std::string trimControlAndBlanks(std::string_view text) {
    // Without the cast, a signed char would make UTF-8 bytes negative and trim them.
    auto isTrimmed = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && isTrimmed(text.back())) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace prv
