#pragma once
// The little HTML the page readers need: the cells of a table row.
#include <string>
#include <string_view>
#include <vector>

namespace prv {

// The text of each cell: from the ">" after each "<td" (any case) up to the
// next "</td". Each cell's "&nbsp;" become blanks and blanks and control
// characters around it are trimmed; inner tags stay. A "<td" without its
// ">" or "</td" ends the search.
std::vector<std::string> splitTableCells(std::string_view html);

// Every "&nbsp;" (any case) as one blank, the result trimmed of blanks and
// control characters.
std::string replaceNonBreakingSpaces(std::string_view text);

}  // namespace prv
