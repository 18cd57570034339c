#include "core/pop3/pop3_reply_stream.h"

#include <algorithm>

namespace prv {
namespace {
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kTerminator = "\r\n.\r\n";
}  // namespace

void Pop3ReplyStream::expect(int tag, ReplyShape shape, std::size_t commandBytes) {
    owed_.push_back(Owed{tag, shape, commandBytes, false});
    inFlight_ += commandBytes;
}

void Pop3ReplyStream::dropOwed() {
    for (Owed& o : owed_) o.dropped = true;
}

int Pop3ReplyStream::headTag() const {
    for (const Owed& o : owed_) {
        if (!o.dropped) return o.tag;
    }
    return -1;
}

void Pop3ReplyStream::append(std::string_view data) {
    if (overflowed_) return;
    bytes_.append(data);
    // Bytes nobody asked for, or more than any reply may hold.
    if (bytes_.size() > maxMultiLine_ + maxLine_) overflowed_ = true;
}

std::size_t Pop3ReplyStream::headLength() {
    const Owed& head = owed_.front();
    const std::size_t lineEnd = bytes_.find(kLineEnd);
    if (lineEnd == std::string::npos) {
        scanned_ = bytes_.size();
        return std::string::npos;
    }
    if (head.shape == ReplyShape::Line || !std::string_view(bytes_).starts_with("+OK")) {
        return lineEnd + kLineEnd.size();
    }
    // The status line's own CR LF may begin the terminator of an empty list.
    const std::size_t rescan = scanned_ >= kTerminator.size() ? scanned_ - kTerminator.size() + 1 : 0;
    const std::size_t at = bytes_.find(kTerminator, std::max(lineEnd, rescan));
    if (at == std::string::npos) {
        scanned_ = bytes_.size();
        return std::string::npos;
    }
    return at + kTerminator.size();
}

std::optional<Pop3ReplyStream::Reply> Pop3ReplyStream::next() {
    while (!owed_.empty() && !overflowed_) {
        const std::size_t length = headLength();
        if (length == std::string::npos) {
            const bool multiLine = owed_.front().shape == ReplyShape::MultiLine;
            if (bytes_.size() > (multiLine ? maxMultiLine_ : maxLine_)) overflowed_ = true;
            return std::nullopt;
        }
        const Owed head = owed_.front();
        owed_.pop_front();
        inFlight_ -= head.commandBytes;
        std::string text = bytes_.substr(0, length);
        bytes_.erase(0, length);
        // The room a long listing took is given back once it has been read.
        if (bytes_.empty() && bytes_.capacity() > kKeptRoom) std::string().swap(bytes_);
        scanned_ = 0;
        if (head.dropped) continue;
        return Reply{head.tag, std::move(text)};
    }
    return std::nullopt;
}

void Pop3ReplyStream::clear() {
    owed_.clear();
    bytes_.clear();
    scanned_ = 0;
    inFlight_ = 0;
    overflowed_ = false;
}

}  // namespace prv
