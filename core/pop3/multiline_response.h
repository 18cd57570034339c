#pragma once
// A multi-line response (RFC 1939 section 3: status line, lines, "." line)
// collected over as many packets as the server splits it into.
#include <string>
#include <string_view>

namespace prv {

class MultiLineResponse {
public:
    // Adds a packet; true once the terminating CR LF "." CR LF has arrived.
    // Only the newly added tail is searched, so collecting stays linear
    // however finely the response is split.
    bool append(std::string_view part);
    bool complete() const { return end_ != std::string::npos; }
    bool empty() const { return text_.empty(); }
    // Up to and including the terminator once complete; all collected bytes before.
    std::string_view text() const;
    void clear();

private:
    std::string text_;
    std::size_t end_ = std::string::npos;
};

}  // namespace prv
