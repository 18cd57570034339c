#pragma once
// The commands of a POP3 session and the replies owed to them. A server
// that does not list PIPELINING (RFC 2449) gets one command at a time, as
// RFC 1939's conversation goes: each waits for the reply before it. One that
// does gets them ahead of their replies, in one write each time. Either way
// the replies are cut from the received bytes in the order the commands
// went, whatever the packets, and handled one at a time.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "core/pop3/pop3_reply_stream.h"
#include "core/session/reply_buffer.h"
#include "core/session/session_channel.h"

namespace prv {

struct Pop3Command {
    std::string line;
    int tag;  // what its reply answers
    ReplyShape shape;
    std::size_t maxReplyBytes = Pop3ReplyStream::kUnbounded;
    std::size_t maxLines = Pop3ReplyStream::kUnbounded;
};

class Pop3CommandWindow {
public:
    explicit Pop3CommandWindow(ReplyLimits limits) : replies_(limits.line, limits.multiLine) {}

    // A new connection: one command at a time, and the greeting owed.
    void reset(int greetingTag);
    // The server pipelines: what waits goes at once from now on.
    void allowAhead() { ahead_ = true; }
    bool sendsAhead() const { return ahead_; }

    // Queues the commands behind those waiting and sends what has room,
    // in one write; false when the channel refused a line.
    bool send(SessionChannel& channel, std::vector<Pop3Command> commands);
    // The command goes before the first waiting one of this tag.
    bool sendBefore(SessionChannel& channel, int tag, Pop3Command command);
    // After a reply: what now has room goes.
    bool flush(SessionChannel& channel);

    // The replies of this tag, owed or still to be asked for, may hold this
    // many lines after their status line.
    void limitLines(int tag, std::size_t lines);
    // What was asked for is read and dropped; what waits is not asked.
    void dropAsked();

    Pop3ReplyStream& replies() { return replies_; }
    const Pop3ReplyStream& replies() const { return replies_; }
    // Command bytes in flight or waiting.
    std::size_t bytesPending() const { return replies_.bytesInFlight() + waitingBytes_; }

private:
    bool hasRoom(std::size_t taken) const { return ahead_ || (replies_.owedCount() == 0 && taken == 0); }

    Pop3ReplyStream replies_;
    std::deque<Pop3Command> waiting_;
    std::size_t waitingBytes_ = 0;
    bool ahead_ = false;
};

}  // namespace prv
