#pragma once
// What a TOP response (RFC 1939 section 7) tells about one message: the four
// header fields the header window shows and the first lines of the body.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session/auto_reply.h"
#include "core/text/header_text.h"

namespace prv {

// Longest field value kept. RFC 5322 allows 998 characters a line and
// folding makes fields longer still; longer values are cut, never emptied.
inline constexpr std::size_t kMaxFieldValue = 8192;

struct TopResponse {
    // Raw values as they follow the field name, folded lines joined
    // (RFC 5322 section 2.2.3: the CR LF is removed, the blanks stay).
    // Empty optional when the header has no such field.
    std::optional<std::string> to;
    std::optional<std::string> from;
    std::optional<std::string> date;
    std::optional<std::string> subject;
    // What an automatic reply needs to know (RFC 3834).
    std::optional<std::string> replyTo;
    std::optional<std::string> returnPath;
    std::optional<std::string> messageId;
    std::optional<std::string> references;
    std::optional<std::string> autoSubmitted;
    std::optional<std::string> precedence;
    std::optional<std::string> listId;
    std::optional<std::string> listUnsubscribe;
    // Lines after the header's empty line, dot-stuffing removed, at most the
    // number asked for, ending before the final "." line.
    std::vector<std::string> bodyLines;
};

// Reads a complete TOP response, status line included. A field that occurs
// more than once is taken from its first occurrence; field names are matched
// without regard to case, only at the start of a header line.
TopResponse readTopResponse(std::string_view response, std::size_t maxBodyLines);

// The same fields of a bare header (no status line, no body), as an IMAP
// server gives the header fields asked for.
TopResponse readHeaderFields(std::string_view header);

// The fields an automatic reply is decided and built from.
RepliedMessage repliedMessageOf(const TopResponse& top);

}  // namespace prv
