#pragma once
// A header-window line as a session posted it, for comparing in tests.
#include <ostream>
#include <string>
#include <vector>

#include "core/session/header_lines.h"

namespace prv::test {

struct Line {
    std::string text;
    int code;
    bool operator==(const Line&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << "{\"" << l.text << "\", " << l.code << "}";
}

inline std::vector<Line> postedLines(const HeaderLines& lines) {
    std::vector<Line> out;
    for (int i = 0; i < lines.size(); ++i) out.push_back({std::string(lines.text(i)), lines.code(i)});
    return out;
}

}  // namespace prv::test
