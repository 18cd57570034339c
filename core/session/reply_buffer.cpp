/*
 * Cuts a growing stream of bytes into replies and lines. ReplyBuffer gathers packets until a CR LF
 * is among them and shortens a line that grows past its limit; LineScanner walks bytes held by its
 * caller. Both remember how the previous bytes ended, since a CR LF can be split between two
 * packets.
 */
#include "core/session/reply_buffer.h"

#include <algorithm>

namespace prv {

std::optional<std::string_view> LineScanner::next(std::string_view bytes) {
    // A CR that ended the bytes searched may meet its LF now.
    const std::size_t from = searched_ > lineStart_ ? searched_ - 1 : lineStart_;
    // With "ab\r" seen, searched_ is 3; once "\n" arrives the search restarts at 2 and finds the
    // pair.
    const std::size_t end = from < bytes.size() ? bytes.find("\r\n", from) : std::string_view::npos;
    if (end == std::string_view::npos) {
        searched_ = std::max(searched_, bytes.size());
        return std::nullopt;
    }
    // The line is a view into the caller's bytes and lasts only as long as they do.
    const std::string_view line = bytes.substr(lineStart_, end - lineStart_);
    lineStart_ = searched_ = end + 2;
    return line;
}

bool ReplyBuffer::append(std::string_view data) {
    if (skipping_) {
        // Skipped bytes are dropped, but a CR LF may straddle two packets.
        std::size_t at = std::string_view::npos;
        if (lastWasCr_ && !data.empty() && data.front() == '\n') {
            at = 0;
        } else {
            const std::size_t crlf = data.find("\r\n");
            if (crlf != std::string_view::npos) at = crlf + 1;
        }
        if (at == std::string_view::npos) {
            lastWasCr_ = !data.empty() && data.back() == '\r';
            skipped_ += data.size();
            return false;
        }
        skipping_ = false;
        skipped_ = 0;
        lastWasCr_ = false;
        bytes_.append(kCutMark).append("\r\n");
        // at is the index of the LF, so what remains starts the next line.
        data.remove_prefix(at + 1);
        bytes_.append(data);
        return true;
    }
    // A CR ending the buffer, or the bytes last taken, may meet its LF in
    // this packet.
    if (bytes_.empty() && tookCr_ && !data.empty() && data.front() == '\n') {
        tookCr_ = false;
        bytes_.append(data);
        return true;
    }
    tookCr_ = false;
    const std::size_t searchFrom = bytes_.empty() ? 0 : bytes_.size() - 1;
    bytes_.append(data);
    if (bytes_.find("\r\n", searchFrom) != std::string::npos) return true;
    // Reached only without a CR LF: a longer line that arrives whole is not cut.
    if (bytes_.size() > maxLine_) {
        // Noted before the resize drops that byte. With maxLine_ 4, "abcdef\r" keeps "abcd" and
        // skips 3.
        lastWasCr_ = bytes_.back() == '\r';
        skipped_ = bytes_.size() - maxLine_;
        bytes_.resize(maxLine_);
        if (!bytes_.empty() && bytes_.back() == '\r') bytes_.pop_back();
        skipping_ = true;
    }
    return false;
}

std::string ReplyBuffer::take() {
    std::string out = std::move(bytes_);
    bytes_.clear();
    tookCr_ = !out.empty() && out.back() == '\r';
    return out;
}

void ReplyBuffer::clear() {
    bytes_.clear();
    skipping_ = false;
    skipped_ = 0;
    lastWasCr_ = false;
    tookCr_ = false;
}

}  // namespace prv
