#pragma once
// A multi-line response (RFC 1939 section 3: status line, lines, "." line)
// collected over as many packets as the server splits it into. Past its
// limit the response is cut: the bytes kept end in a line end and the
// terminator, the rest is only searched for the terminator.
#include <string>
#include <string_view>

#include "core/session/reply_buffer.h"

namespace prv {

class MultiLineResponse {
public:
    explicit MultiLineResponse(std::size_t limit = kMaxMultiLineReply) : limit_(limit) {}

    // Adds a packet; true once the terminating CR LF "." CR LF has arrived.
    // Only the newly added tail is searched, so collecting stays linear
    // however finely the response is split.
    bool append(std::string_view part);
    bool complete() const { return end_ != std::string::npos; }
    bool empty() const { return text_.empty(); }
    // Bytes beyond the limit were dropped.
    bool cut() const { return cut_; }
    // Up to and including the terminator once complete; all collected bytes before.
    std::string_view text() const;
    void clear();

private:
    static constexpr std::size_t kKeptRoom = 64 * 1024;

    bool appendBeyondLimit(std::string_view part);
    void closeCut();

    std::size_t limit_;
    std::string text_;
    std::string tail_;  // the last bytes seen while cut, for a terminator across packets
    std::size_t end_ = std::string::npos;
    bool cut_ = false;
};

}  // namespace prv
