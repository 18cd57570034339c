#pragma once
// What a server may send before the session stops listening. A reply line
// is kept up to kMaxReplyLine bytes: the rest of it is skipped and the line
// is marked cut, so a server that never sends CR LF cannot fill the memory.
// Multi-line replies are bounded as a whole by their collector.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace prv {

inline constexpr std::size_t kMaxReplyLine = 64 * 1024;
// LIST and UIDL of a mailbox of a few hundred thousand messages; a TOP
// header far beyond any real one.
inline constexpr std::size_t kMaxMultiLineReply = 16 * 1024 * 1024;
// Stands where the skipped part of a cut line was.
inline constexpr std::string_view kCutMark = " [...]";

// The most a session holds of what a server sends; smaller bounds make a
// long reply short for tests and fuzzing.
struct ReplyLimits {
    std::size_t line = kMaxReplyLine;
    std::size_t multiLine = kMaxMultiLineReply;
};

// Finds the CR LF lines of bytes that grow at their end, looking at each byte
// once however finely they arrive (a bare CR, or a line without end, is not
// searched again with every packet).
class LineScanner {
public:
    // The next whole line of `bytes` after those already given, without its
    // CR LF; none until its end has arrived. `bytes` holds what the earlier
    // calls saw, and perhaps more.
    std::optional<std::string_view> next(std::string_view bytes);
    // Where the bytes after the lines given so far begin.
    std::size_t consumed() const { return lineStart_; }
    // The first n bytes, n at most consumed(), were dropped from the front.
    void dropFront(std::size_t n) {
        lineStart_ -= n;
        searched_ -= n;
    }
    void reset() { lineStart_ = searched_ = 0; }
    // The bytes from `at` on were replaced: the search starts there again.
    void searchFrom(std::size_t at) { searched_ = std::min(searched_, at); }

private:
    std::size_t lineStart_ = 0;
    std::size_t searched_ = 0;  // bytes looked at for the end of the line
};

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
    // A line longer than this is taken for one that never ends (none is,
    // unless set): the bound of the reply it is part of.
    void setEndlessAfter(std::size_t bytes) { endlessAfter_ = bytes; }
    bool endless() const { return skipping_ && skipped_ > endlessAfter_ - std::min(endlessAfter_, maxLine_); }

private:
    std::size_t maxLine_;
    std::size_t endlessAfter_ = static_cast<std::size_t>(-1);
    std::string bytes_;
    bool skipping_ = false;  // inside a cut line, waiting for its CR LF
    std::size_t skipped_ = 0; // of that line
    bool lastWasCr_ = false; // the skipped part ended in CR
    bool tookCr_ = false;    // the bytes taken ended in CR: an LF next ends that line
};

}  // namespace prv
