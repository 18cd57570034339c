#pragma once
// Numbers typed into the dialog's fields.
#include <string_view>

namespace prv {

// The leading decimal number of the text: leading blanks skipped, an
// optional sign, digits up to the first other character. An empty or
// non-numeric text is 0; a number beyond the 32-bit range stops at its end.
int leadingNumber(std::string_view text);

// The text is a whole number and nothing else: blanks around it, an
// optional sign, at least one digit.
bool isWholeNumber(std::string_view text);

}  // namespace prv
