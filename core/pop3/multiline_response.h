#pragma once
// A multi-line response (RFC 1939 section 3: status line, lines, "." line)
// collected over as many packets as the server splits it into. Past its
// limit the response is cut: the lines kept end in the terminator, the rest
// is only read for its line ends. A bound ends the reading instead: a reply
// with more lines, or more bytes, than it may have is too long.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "core/session/reply_buffer.h"

namespace prv {

class MultiLineResponse {
public:
    static constexpr std::size_t kUnbounded = std::numeric_limits<std::size_t>::max();

    explicit MultiLineResponse(std::size_t limit = kMaxMultiLineReply) : limit_(limit) {}

    // The response may hold at most maxLines lines after its status line and
    // maxBytes bytes as they came, cut or not; clear() lifts the bound.
    void bound(std::size_t maxLines, std::size_t maxBytes) {
        maxLines_ = maxLines;
        maxBytes_ = maxBytes;
    }
    // Adds a packet; true once the terminating "." line has arrived. Each
    // byte is looked at once, however finely the response is split.
    bool append(std::string_view part);
    bool complete() const { return complete_; }
    bool empty() const { return text_.empty() && pending_.empty(); }
    // Lines beyond the limit were dropped.
    bool cut() const { return cut_; }
    // The response passed its bound: it will never be complete.
    bool tooLong() const { return tooLong_; }
    // The lines kept, up to and including the terminator once complete.
    std::string_view text() const { return text_; }
    // Bytes held, the unfinished line included.
    std::size_t size() const { return text_.size() + pending_.size(); }
    void clear();

private:
    static constexpr std::size_t kKeptRoom = 64 * 1024;

    void keep(std::string_view line);

    std::size_t limit_;
    std::size_t maxLines_ = kUnbounded;
    std::size_t maxBytes_ = kUnbounded;
    std::string text_;     // the lines kept
    std::string pending_;  // received, not yet cut into lines
    LineScanner lines_;    // of pending_
    std::size_t listed_ = 0;  // lines after the status line
    std::size_t seen_ = 0;    // bytes as they came
    bool statusRead_ = false;
    bool complete_ = false;
    bool cut_ = false;
    bool tooLong_ = false;
    bool skippingLine_ = false;  // pending_ ends a line too long to keep
};

}  // namespace prv
