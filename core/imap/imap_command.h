#pragma once
// Pieces of the command lines the session sends (RFC 9051 section 9).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prv {

// A quoted string, with "\" before "\" and DQUOTE; nothing for a text that
// a quoted string cannot carry (CR, LF, NUL, bytes above 127).
std::optional<std::string> imapQuoted(std::string_view text);

// A sequence set ("1:3,7,9:12") of `count` UIDs of a sorted list, from
// position `first` on.
struct ImapUidSet {
    std::string text;
    std::size_t first = 0;
    std::size_t count = 0;
};

// Sorted, distinct UIDs as sequence sets of at most `maxLength` characters
// each, so that no command line grows beyond what a server takes.
std::vector<ImapUidSet> imapUidSets(const std::vector<std::uint32_t>& uids, std::size_t maxLength = 1000);

// The tag of command n: "a1", "a2", ...
std::string imapTag(unsigned n);

}  // namespace prv
