#pragma once
// The replies of an SMTP server (RFC 5321 section 4.2.1), collected over as
// many packets as it splits them into:
//
//   reply = *( code "-" text CRLF ) code [ " " text ] CRLF
//
// A line "ddd-..." is followed by more of the same reply; the first line of
// any other form ends it. Each byte is looked at once, so a server that sends
// bare CRs or endless lines in small packets costs no more than one that
// sends whole replies.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/session/reply_buffer.h"

namespace prv {

class SmtpReplyReader {
public:
    explicit SmtpReplyReader(std::size_t maxReply = kMaxReplyLine) : maxReply_(maxReply) {}

    enum class Status {
        NeedMore,
        Whole,    // take() gives the reply
        TooLong,  // more than maxReply bytes held: a reply that never ends
    };
    Status append(std::string_view packet);
    // The whole reply, with the CR LF of its last line; whatever followed it
    // is dropped with it.
    std::string take();
    // A whole line has arrived, whether or not the reply goes on.
    bool holdsLine() const { return lines_.consumed() > 0 || whole_; }
    std::size_t size() const { return bytes_.size(); }
    void clear();

private:
    std::size_t maxReply_;
    std::string bytes_;
    LineScanner lines_;
    bool whole_ = false;
};

}  // namespace prv
