/*
 * Matches received bytes with a queue of awaited replies: expect() adds an entry, append() adds
 * bytes, and next() takes the front entry once headEnd() finds where its reply ends. headStart_,
 * the line scanner, statusRead_ and listed_ all describe the front reply and move on together when
 * it is taken. One packet can complete several replies, so next() is to be called until it returns
 * nothing.
 */
#include "core/pop3/pop3_reply_stream.h"

#include <algorithm>

namespace prv {

void Pop3ReplyStream::expect(int tag, ReplyShape shape, std::size_t commandBytes, std::size_t maxBytes) {
    const std::size_t limit = shape == ReplyShape::MultiLine ? maxMultiLine_ : maxLine_;
    // The smaller bound wins: a caller's 2 * maxMultiLine_ still ends up as maxMultiLine_. next()
    // compares it with multi-line replies only.
    owed_.push_back(Owed{tag, shape, commandBytes, std::min(maxBytes, limit)});
    inFlight_ += commandBytes;
}

void Pop3ReplyStream::limitLines(int tag, std::size_t lines) {
    for (Owed& o : owed_) {
        if (o.tag == tag) o.maxLines = lines;
    }
}

void Pop3ReplyStream::dropOwed() {
    // The entries stay queued because their replies still arrive in turn; removing one would pair
    // its reply with a later command.
    for (Owed& o : owed_) o.dropped = true;
}

int Pop3ReplyStream::headTag() const {
    for (const Owed& o : owed_) {
        if (!o.dropped) return o.tag;
    }
    return -1;
}

void Pop3ReplyStream::append(std::string_view data) {
    if (stopped_) return;
    if (cutting_) {
        // The dropped part may end in CR, its LF coming now.
        std::size_t end = std::string_view::npos;
        if (cutAtCr_ && data.starts_with('\n')) {
            end = 1;
        } else if (const std::size_t crlf = data.find("\r\n"); crlf != std::string_view::npos) {
            end = crlf + 2;
        }
        if (end == std::string_view::npos) {
            cutAtCr_ = data.ends_with('\r');
            return;
        }
        cutting_ = false;
        bytes_.append(kCutMark).append("\r\n");
        data.remove_prefix(end);
    }
    // The replies taken are dropped once per packet rather than one by one.
    if (headStart_ > 0) {
        bytes_.erase(0, headStart_);
        lines_.dropFront(headStart_);
        headStart_ = 0;
        // The room a long listing took is given back once it has been read.
        if (bytes_.empty() && bytes_.capacity() > kKeptRoom) std::string().swap(bytes_);
    }
    bytes_.append(data);
    // Bytes nobody asked for, or more than any reply may hold.
    if (bytes_.size() > maxMultiLine_ + maxLine_) overflow();
}

void Pop3ReplyStream::cutHead() {
    const std::size_t keep = headStart_ + maxLine_;
    // Read before the resize, which removes the byte received last.
    cutAtCr_ = bytes_.back() == '\r';
    bytes_.resize(keep);
    if (bytes_.back() == '\r') bytes_.pop_back();
    // The search had already run into the bytes just removed, so it resumes at the new end.
    lines_.searchFrom(bytes_.size());
    cutting_ = true;
}

void Pop3ReplyStream::overflow() {
    stopped_ = true;
    std::string().swap(bytes_);
    headStart_ = 0;
    lines_.reset();
}

std::size_t Pop3ReplyStream::headEnd() {
    const Owed& head = owed_.front();
    while (const std::optional<std::string_view> line = lines_.next(bytes_)) {
        if (!statusRead_) {
            statusRead_ = true;
            const bool multiLine = head.shape == ReplyShape::MultiLine && line->starts_with("+OK");
            if (!multiLine) return lines_.consumed();
            continue;
        }
        if (*line == ".") return lines_.consumed();
        // listed_ outlives the call, so the count goes on across packets. With maxLines 2, two
        // lines and "." pass, while a third line stops the stream.
        if (++listed_ > head.maxLines) {
            overflow();
            break;
        }
    }
    return std::string::npos;
}

std::optional<Pop3ReplyStream::Reply> Pop3ReplyStream::next() {
    while (!owed_.empty() && !stopped_) {
        const std::size_t end = headEnd();
        const std::size_t held = end == std::string::npos ? size() : end - headStart_;
        if (owed_.front().shape == ReplyShape::Line) {
            if (end == std::string::npos && !cutting_ && held > maxLine_) cutHead();
        } else if (held > owed_.front().maxBytes) {
            overflow();
        }
        if (end == std::string::npos || stopped_) return std::nullopt;
        // A copy, because pop_front() destroys the entry while its tag and flag are still needed.
        const Owed head = owed_.front();
        owed_.pop_front();
        inFlight_ -= head.commandBytes;
        const std::size_t start = headStart_;
        headStart_ = end;
        statusRead_ = false;
        listed_ = 0;
        if (head.dropped) continue;
        return Reply{head.tag, bytes_.substr(start, end - start)};
    }
    return std::nullopt;
}

// The only way out of the stopped state; replies still owed are forgotten too.
void Pop3ReplyStream::clear() {
    owed_.clear();
    bytes_.clear();
    headStart_ = 0;
    lines_.reset();
    statusRead_ = false;
    listed_ = 0;
    inFlight_ = 0;
    stopped_ = false;
    cutting_ = false;
    cutAtCr_ = false;
}

}  // namespace prv
