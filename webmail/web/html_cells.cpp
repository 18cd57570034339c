#include "webmail/web/html_cells.h"

#include "core/text/text_match.h"

namespace prv {
namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lowerAscii(c);
    return out;
}

}  // namespace

std::string replaceNonBreakingSpaces(std::string_view text) {
    constexpr std::string_view kNbsp = "&nbsp;";
    const std::string lower = lowered(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    // A blank cannot complete a new "&nbsp;", so one pass replaces them all.
    for (std::size_t hit; (hit = lower.find(kNbsp, pos)) != std::string::npos; pos = hit + kNbsp.size()) {
        out.append(text.substr(pos, hit - pos)).append(1, ' ');
    }
    out.append(text.substr(pos));
    return trimBlanks(out);
}

std::vector<std::string> splitTableCells(std::string_view html) {
    // One lower-case copy, so that a page of a thousand rows is read in one pass.
    const std::string lower = lowered(html);
    std::vector<std::string> cells;
    std::size_t pos = 0;
    while (true) {
        const std::size_t open = lower.find("<td", pos);
        if (open == std::string::npos) break;
        const std::size_t tagEnd = lower.find('>', open);
        if (tagEnd == std::string::npos) break;
        const std::size_t close = lower.find("</td", tagEnd + 1);
        if (close == std::string::npos) break;
        cells.push_back(replaceNonBreakingSpaces(html.substr(tagEnd + 1, close - tagEnd - 1)));
        pos = close + 4;
    }
    return cells;
}

}  // namespace prv
