#pragma once
// The replies owed to a POP3 session's commands, one at a time or sent ahead
// of their answers (RFC 2449 PIPELINING): received bytes are cut into
// complete replies, in the order the commands went out. A multi-line reply
// ends at CR LF "." CR LF when its status line is "+OK"; any other status
// line is the whole reply. A one-line reply longer than the line limit is
// kept cut, its skipped part marked; a multi-line one beyond its limit or
// bound stops the stream.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "core/session/reply_buffer.h"

namespace prv {

enum class ReplyShape { Line, MultiLine };

class Pop3ReplyStream {
public:
    // Longest replies taken.
    Pop3ReplyStream(std::size_t maxLine, std::size_t maxMultiLine)
        : maxLine_(maxLine), maxMultiLine_(maxMultiLine) {}

    static constexpr std::size_t kUnbounded = static_cast<std::size_t>(-1);

    // A reply is owed to a command of commandBytes; a multi-line one may
    // hold maxBytes at most (and never more than the stream's limit).
    void expect(int tag, ReplyShape shape, std::size_t commandBytes, std::size_t maxBytes = kUnbounded);
    // The replies owed with this tag may hold this many lines after their
    // status line.
    void limitLines(int tag, std::size_t lines);
    // Every reply owed so far is to be read and dropped.
    void dropOwed();
    void append(std::string_view data);

    struct Reply {
        int tag;
        std::string text;
    };
    // The next complete reply, once it has arrived. Dropped replies are
    // skipped.
    std::optional<Reply> next();
    // A reply grew beyond its limit or bound: a one-line reply comes cut
    // once its end arrives; a multi-line one stops the stream.
    bool overflowed() const { return stopped_ || cutting_; }
    // Nothing more can be read, and what was held is dropped.
    bool stopped() const { return stopped_; }
    // Bytes held that no reply taken included.
    std::size_t size() const { return bytes_.size() - headStart_; }

    // Replies still wanted (dropped ones do not count); -1 without one.
    bool owes() const { return headTag() != -1; }
    int headTag() const;
    // Replies owed, dropped ones too.
    std::size_t owedCount() const { return owed_.size(); }
    // Command bytes whose replies have not been taken.
    std::size_t bytesInFlight() const { return inFlight_; }
    void clear();

private:
    struct Owed {
        int tag;
        ReplyShape shape;
        std::size_t commandBytes;
        std::size_t maxBytes;
        std::size_t maxLines = kUnbounded;
        bool dropped = false;
    };
    static constexpr std::size_t kKeptRoom = 64 * 1024;

    // The end of the head reply in bytes_, or npos while incomplete. Its
    // lines are read once, whatever the packets.
    std::size_t headEnd();
    void overflow();
    // The head one-line reply is past the line limit: the rest of it goes.
    void cutHead();

    std::size_t maxLine_;
    std::size_t maxMultiLine_;
    std::deque<Owed> owed_;
    std::string bytes_;
    std::size_t headStart_ = 0;  // where the head reply begins in bytes_
    LineScanner lines_;          // of the head reply
    bool statusRead_ = false;    // the head reply's status line is among them
    std::size_t listed_ = 0;     // its lines after the status line
    std::size_t inFlight_ = 0;
    bool stopped_ = false;
    bool cutting_ = false;   // dropping the rest of a cut line up to its CR LF
    bool cutAtCr_ = false;   // and what was dropped ended in CR
};

}  // namespace prv
