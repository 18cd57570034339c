#pragma once
// Reads the data of one IMAP response token by token (RFC 9051 section 4):
// atoms, numbers (as atoms), quoted strings, literals, and the brackets of
// parenthesised lists and of sections ("BODY[HEADER]"). Nothing is built and
// nothing recurses: a list is an opening token, its items and a closing
// token, and the cursor only counts how deep it is, up to kMaxImapDepth.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "core/imap/imap_response_reader.h"

namespace prv {

// Deeper than any real BODYSTRUCTURE or list a server sends.
inline constexpr int kMaxImapDepth = 64;

enum class ImapTokenKind {
    End,           // the response has no more data
    Atom,          // also numbers, NIL and flags such as \Seen
    String,        // a quoted string (unescaped) or a literal
    Open,          // "("
    Close,         // ")"
    BracketOpen,   // "["
    BracketClose,  // "]"
    Error,         // too deep, unbalanced, or an unfinished quoted string
};

struct ImapToken {
    ImapTokenKind kind = ImapTokenKind::End;
    std::string_view text;  // the atom or the string's content
    std::size_t begin = 0;  // where the token stands in the response's bytes
    std::size_t end = 0;

    bool is(ImapTokenKind k) const { return kind == k; }
    // An atom equal to `word` without regard to ASCII case.
    bool isAtom(std::string_view word) const;
    bool isNil() const { return isAtom("NIL"); }
};

class ImapCursor {
public:
    explicit ImapCursor(const ImapRawResponse& response, std::size_t from = 0);

    ImapToken next();
    ImapToken peek();
    // After `first`: skips the rest of the value it begins (the whole list
    // when it opens one). False when the data ends or breaks inside it.
    bool skipValue(const ImapToken& first);
    // The text from here to the next literal or the end, as it is.
    std::string_view restOfLine();
    std::size_t position() const { return pos_; }
    void seek(std::size_t pos);
    int depth() const { return depth_; }
    bool failed() const { return failed_; }

private:
    const ImapLiteral* literalAt(std::size_t pos);
    ImapToken fail();

    const ImapRawResponse& response_;
    std::string_view bytes_;
    std::size_t pos_ = 0;
    std::size_t literal_ = 0;  // the first literal that may lie ahead
    int depth_ = 0;
    bool failed_ = false;
    std::deque<std::string> unescaped_;  // quoted strings that held escapes
};

// Whether two ASCII texts are equal without regard to case.
bool sameAtom(std::string_view a, std::string_view b);
// A number of up to 32 bits (RFC 9051 "number"); false for anything else.
bool parseImapNumber(std::string_view text, std::uint32_t& out);

}  // namespace prv
