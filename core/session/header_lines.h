#pragma once
// The header-window line list: parallel line codes and texts, filled by the
// sessions and read by the header window. A mailbox's own lines carry the
// code (m + 1) x 10000; its message lines add the message's position.
//
// The code is what the window shows and what callers have always read, but
// its arithmetic runs out at 10,000 messages a mailbox. So every line also
// keeps its owner exactly (the mailbox's index in this walk and the
// message's header-store position), and the walk keeps the identifiers of
// the mailboxes it checked, so that a line still finds its mailbox after the
// list has been reordered or shortened.
//
// A check of a large mailbox posts tens of thousands of lines: their texts
// lie in one arena, each ended by a NUL (visibleLine leaves none in a line),
// and each line keeps only where its text begins and its owner.
// The code follows from the owner; only a code that names no owner (below
// the first mailbox's) is kept beside.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/text/text_arena.h"

namespace prv {

class MainWindowSink;

inline int mailboxLineCode(int mailboxIndex) { return (mailboxIndex + 1) * 10000; }

struct LineOwner {
    int mailbox = -1;  // index in the walk that posted the line; -1: an informational line
    int message = -1;  // 0-based header-store position; -1: the mailbox's own line
    bool operator==(const LineOwner&) const = default;
};

// The owner a code names by the old arithmetic (codes below 10,000 messages).
LineOwner ownerOfCode(int code);
// The code of an owner (the mailbox's code for its own lines).
int codeOfOwner(LineOwner owner);

class HeaderLines {
public:
    void setSink(MainWindowSink* sink) { sink_ = sink; }

    // lineNumber -1 appends the line; n replaces the text of line n and keeps
    // its code. The window is told either way.
    void post(std::string text, int code, int lineNumber = -1);
    // Appends a line of message `position` (0-based) of mailbox m.
    void postMessageLine(std::string text, int mailbox, int position);
    void clear();

    // The store entries at these positions (ascending) of mailbox m are
    // gone: those messages' lines become the mailbox's own, and the later
    // ones move up, as the store's positions do.
    void messagesRemoved(int mailbox, const std::vector<int>& positions);

    // The identifiers of the mailboxes of the walk, by index.
    void setMailboxIds(std::vector<std::string> ids) { mailboxIds_ = std::move(ids); }
    // Empty when unknown (no walk, or a mailbox without identifier).
    std::string mailboxId(int mailbox) const;
    int walkMailboxCount() const { return static_cast<int>(mailboxIds_.size()); }

    int size() const { return static_cast<int>(lines_.size()); }
    int lastIndex() const { return size() - 1; }
    int code(int i) const;
    LineOwner owner(int i) const { return lines_[static_cast<std::size_t>(i)].owner; }
    // Valid until clear(), even after the line is replaced.
    std::string_view text(int i) const { return arena_.start(lines_[static_cast<std::size_t>(i)].text); }
    std::size_t textSize(int i) const { return text(i).size(); }
    // Copies of all codes and texts, in line order.
    std::vector<int> codes() const;
    std::vector<std::string> texts() const;

private:
    void append(std::string_view text, int code, LineOwner owner);

    struct Line {
        std::uint32_t text;  // where it begins in the arena
        LineOwner owner;
    };
    std::uint32_t keep(std::string_view text);
    // Blocks of lines: growing never holds two copies of the list.
    std::deque<Line> lines_;
    TextArena arena_;
    std::unordered_map<int, int> ownerlessCodes_;  // line -> its code
    std::vector<std::string> mailboxIds_;
    MainWindowSink* sink_ = nullptr;
};

}  // namespace prv
