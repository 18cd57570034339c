#pragma once
// What a server may send before the session stops listening. A reply line
// is kept up to kMaxReplyLine bytes: the rest of it is skipped and the line
// is marked cut, so a server that never sends CR LF cannot fill the memory.
// Multi-line replies are bounded as a whole by their collector.
#include <cstddef>
#include <string>
#include <string_view>

namespace prv {

inline constexpr std::size_t kMaxReplyLine = 64 * 1024;
// LIST and UIDL of a mailbox of a few hundred thousand messages; a TOP
// header far beyond any real one.
inline constexpr std::size_t kMaxMultiLineReply = 16 * 1024 * 1024;
// Stands where the skipped part of a cut line was.
inline constexpr std::string_view kCutMark = " [...]";

// Bytes received and not yet handled, released once they hold a CR LF.
class ReplyBuffer {
public:
    explicit ReplyBuffer(std::size_t maxLine = kMaxReplyLine) : maxLine_(maxLine) {}

    // Adds a packet; true when the bytes now hold a CR LF, and take() gives
    // them all.
    bool append(std::string_view data);
    std::string take();
    void clear();
    bool empty() const { return bytes_.empty() && !skipping_; }
    std::size_t size() const { return bytes_.size(); }

private:
    std::size_t maxLine_;
    std::string bytes_;
    bool skipping_ = false;  // inside a cut line, waiting for its CR LF
    bool lastWasCr_ = false; // the skipped part ended in CR
    bool tookCr_ = false;    // the bytes taken ended in CR: an LF next ends that line
};

}  // namespace prv
