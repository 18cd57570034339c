#pragma once
// The list files "prvlnrej.cfg" and "prvlnimp.cfg": three lists, one entry a
// line, separated by lines "---", closed by a line holding a single space.
#include <array>
#include <string>
#include <string_view>

#include "core/settings/settings_model.h"

namespace prv {

using ThreeLists = std::array<TextList, 3>;

enum class ListFileStyle {
    Reject,     // "prvlnrej.cfg": no "---" after the third list
    Important,  // "prvlnimp.cfg": a "---" after the third list as well
};

std::string writeListFile(const TextList& first, const TextList& second, const TextList& third,
                          ListFileStyle style);

// Each list takes its lines, trimmed of surrounding blanks, up to a line
// "---". The end of the file is tested after a line is read and before it is
// added, so the file's last line never becomes an entry; the writer's closing
// single-space line is there for that. Lists after the end stay empty.
ThreeLists readListFile(std::string_view text);

}  // namespace prv
