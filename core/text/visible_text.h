#pragma once
// Text a server or a sender chose, made safe to show, log or print: control
// characters (C0 but TAB, DEL, C1 also as U+0080-U+009F) and the
// bidirectional overrides and isolates, which could move the cursor, ring,
// erase or reorder what the user reads, each become a visible placeholder:
// U+FFFD in UTF-8 text, "?" in other text (shown as ISO-8859-1).
#include <string>
#include <string_view>

namespace prv {

// One line: CR and LF are replaced too.
std::string visibleLine(std::string_view text);
// Several lines: CR LF and LF line ends stay, a bare CR is replaced.
std::string visibleText(std::string_view text);

}  // namespace prv
