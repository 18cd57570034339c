#pragma once
// The replies owed to commands sent ahead of their answers (RFC 2449
// PIPELINING): received bytes are cut into complete replies, in the order the
// commands went out. A multi-line reply ends at CR LF "." CR LF when its
// status line is "+OK"; any other status line is the whole reply.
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
    // Longest replies taken; a longer one is an error of the server.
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
    // A reply grew beyond its limit or bound: nothing more can be read, and
    // what was held is dropped.
    bool overflowed() const { return overflowed_; }
    // Bytes held that no reply taken included.
    std::size_t size() const { return bytes_.size() - headStart_; }

    // Replies still wanted (dropped ones do not count); -1 without one.
    bool owes() const { return headTag() != -1; }
    int headTag() const;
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

    std::size_t maxLine_;
    std::size_t maxMultiLine_;
    std::deque<Owed> owed_;
    std::string bytes_;
    std::size_t headStart_ = 0;  // where the head reply begins in bytes_
    LineScanner lines_;          // of the head reply
    bool statusRead_ = false;    // the head reply's status line is among them
    std::size_t listed_ = 0;     // its lines after the status line
    std::size_t inFlight_ = 0;
    bool overflowed_ = false;
};

}  // namespace prv
