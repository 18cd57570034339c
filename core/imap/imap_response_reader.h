#pragma once
// Cuts the bytes an IMAP server sends into whole responses (RFC 9051
// section 4.3, RFC 3501 section 4.3): a response is a line, and when the line
// ends in a literal's "{n}" (or "{n+}", "~{n}") the n bytes that follow and
// then the rest of the response, up to the CR LF that ends a line without a
// literal.
//
// Every part is bounded before it is held: a line between literals, one
// literal, the whole response. A response over a bound stops the reader: the
// server broke the conversation and nothing after it can be read reliably.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace prv {

struct ImapLimits {
    // A line between literals: a SEARCH answer for a mailbox of a million
    // messages still fits.
    std::size_t line = 8 * 1024 * 1024;
    // One literal: header fields and a text preview are asked for far
    // smaller ones; a mailbox name in a literal is shorter still.
    std::size_t literal = 1024 * 1024;
    // A whole response, literals included.
    std::size_t response = 16 * 1024 * 1024;
    // Folders of one account: more than any account holds.
    std::size_t folders = 250'000;
    // Untagged responses one command may draw beyond those it asks for.
    std::size_t untaggedExtra = 10'000;
};

// One literal of a response: its "{n}" marker starts at `marker`, its n
// bytes at `data`, both offsets in the response's bytes.
struct ImapLiteral {
    std::size_t marker = 0;
    std::size_t data = 0;
    std::size_t size = 0;
};

struct ImapRawResponse {
    std::string bytes;  // as received, without the final line end
    std::vector<ImapLiteral> literals;

    void clear() {
        bytes.clear();
        literals.clear();
    }
};

class ImapResponseReader {
public:
    explicit ImapResponseReader(ImapLimits limits = {}) : limits_(limits) {}

    enum class Status { Ready, NeedMore, TooLong };

    void append(std::string_view data);
    // Ready: `out` holds the next whole response. TooLong: a bound was
    // passed; the reader gives nothing more.
    Status next(ImapRawResponse& out);
    // Bytes received and not yet given out as a response (after STARTTLS's
    // answer they must be none: anything there came before TLS).
    std::size_t pending() const { return buffer_.size() - start_; }
    std::size_t heldBytes() const { return buffer_.size(); }
    void clear();

private:
    // Where the literal whose "{n}" marker ends the line [from, end) begins,
    // or npos when the line ends without one; sets `size`.
    static std::size_t literalMarker(std::string_view line, std::size_t& size);

    ImapLimits limits_;
    std::string buffer_;
    std::size_t start_ = 0;      // the unfinished response begins here
    std::size_t lineStart_ = 0;  // the line being scanned begins here
    std::size_t scanned_ = 0;    // searched for LF up to here
    std::size_t awaiting_ = std::string::npos;  // a literal's bytes end here
    std::vector<ImapLiteral> literals_;
    bool broken_ = false;
};

}  // namespace prv
