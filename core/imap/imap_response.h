#pragma once
// The shape of one server response (RFC 9051 section 7): tagged, untagged
// ("*") or a continuation request ("+"); for untagged data its number
// ("* 3 EXISTS") and keyword; for a status (OK, NO, BAD, PREAUTH, BYE) every
// response code in brackets at the start of its text, and the text.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/imap/imap_cursor.h"
#include "core/imap/imap_response_reader.h"

namespace prv {

enum class ImapResponseKind { Tagged, Untagged, Continuation };
enum class ImapStatus { None, Ok, No, Bad, Preauth, Bye };

// "[UIDVALIDITY 3]": name "UIDVALIDITY", arguments "3".
struct ImapCode {
    std::string_view name;
    std::string_view arguments;
};

struct ImapResponse {
    ImapResponseKind kind = ImapResponseKind::Untagged;
    std::string_view tag;            // a tagged response's tag
    bool numbered = false;           // "* n KEYWORD"
    std::uint32_t number = 0;
    std::string_view keyword;        // OK, CAPABILITY, LIST, FETCH, ...
    ImapStatus status = ImapStatus::None;
    std::vector<ImapCode> codes;     // every code, in order
    std::string_view text;           // a status's text after its codes
    std::size_t data = 0;            // where the data after the keyword begins

    bool hasCode(std::string_view name) const;
    const ImapCode* code(std::string_view name) const;
};

// False when the response has no recognisable shape.
bool parseImapResponse(const ImapRawResponse& raw, ImapResponse& out);

}  // namespace prv
