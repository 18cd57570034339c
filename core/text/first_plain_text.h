#pragma once
// The readable start of a message: its first text/plain part (RFC 2045,
// RFC 2046), found from the message's header fields and the first bytes of
// its body, with the transfer encoding undone and the charset made UTF-8. A
// message without a text/plain part gives nothing.
//
// The body may be cut anywhere (only its start was fetched): a part that
// runs past the end gives what there is of it.
#include <string>
#include <string_view>

namespace prv {

std::string firstPlainText(std::string_view header, std::string_view bodyStart);

// The value of a header field (folded lines joined), without regard to the
// case of its name; empty when absent.
std::string headerFieldValue(std::string_view header, std::string_view name);

}  // namespace prv
