/*
 * Holds the lines of the header list, each as a place in a shared text arena and an owner, the
 * mailbox and message it stands for. A line's code is worked out from its owner; a code that no
 * owner would give is kept aside in ownerlessCodes_ under the line's index. Lines and that map
 * must therefore change together. Added, changed and cleared lines are reported to the sink when
 * there is one.
 */
#include "core/session/header_lines.h"

#include <algorithm>

#include "core/ports/main_window_sink.h"
#include "core/text/visible_text.h"

namespace prv {

LineOwner ownerOfCode(int code) {
    if (code <= 0) return {};
    // 30005 is mailbox 2, message 4; 30000 is mailbox 2 with message -1, a line for the mailbox
    // itself.
    return {code / 10000 - 1, code % 10000 - 1};
}

int codeOfOwner(LineOwner owner) {
    if (owner.mailbox < 0) return 0;
    return mailboxLineCode(owner.mailbox) + (owner.message >= 0 ? owner.message + 1 : 0);
}

void HeaderLines::post(std::string text, int code, int lineNumber) {
    if (lineNumber < 0) {
        append(text, code, ownerOfCode(code));
        return;
    }
    if (lineNumber >= size()) return;  // no such line: nothing changed, nothing to tell
    // Only the text changes; the line keeps its owner and code.
    lines_[static_cast<std::size_t>(lineNumber)].text = keep(text);
    if (sink_ != nullptr) sink_->refreshHeaderList(lineNumber);
}

void HeaderLines::postMessageLine(std::string text, int mailbox, int position) {
    // The owner is stored directly rather than decoded from a code, which could not give a
    // position above 9998.
    const LineOwner owner{mailbox, position};
    append(text, codeOfOwner(owner), owner);
}

void HeaderLines::append(std::string_view text, int code, LineOwner owner) {
    // This must come before the line is added, while size() is still its index. Code 5, for
    // example, decodes to mailbox -1, whose code is 0, so the 5 is remembered here.
    if (code != codeOfOwner(owner)) ownerlessCodes_[size()] = code;
    lines_.push_back(Line{keep(text), owner});
    if (sink_ != nullptr) sink_->refreshHeaderList(-1);
}

std::uint32_t HeaderLines::keep(std::string_view text) {
    // Lines are shown and printed; what a server sent may not steer the screen.
    const std::string shown = visibleLine(text);
    return arena_.add(std::string_view(shown.c_str(), shown.size() + 1)).at;  // with its NUL
}

int HeaderLines::code(int i) const {
    if (!ownerlessCodes_.empty()) {
        const auto it = ownerlessCodes_.find(i);
        if (it != ownerlessCodes_.end()) return it->second;
    }
    return codeOfOwner(owner(i));
}

std::vector<int> HeaderLines::codes() const {
    std::vector<int> out;
    out.reserve(lines_.size());
    for (int i = 0; i < size(); ++i) out.push_back(code(i));
    return out;
}

std::vector<std::string> HeaderLines::texts() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (int i = 0; i < size(); ++i) out.emplace_back(text(i));
    return out;
}

// The positions must be in ascending order, as the first is taken for the smallest and the search
// is binary. The lines themselves stay; only their owners are renumbered.
void HeaderLines::messagesRemoved(int mailbox, const std::vector<int>& positions) {
    if (positions.empty()) return;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        LineOwner& o = lines_[i].owner;
        if (o.mailbox != mailbox || o.message < positions.front()) continue;
        const auto below = std::lower_bound(positions.begin(), positions.end(), o.message);
        if (below != positions.end() && *below == o.message) {
            o.message = -1;
        } else {
            // Each removed message below moves this one down by one: with 2 and 5 removed, 3
            // becomes 2 and 7 becomes 5, while the line of 5 itself is left with no message.
            o.message -= static_cast<int>(below - positions.begin());
        }
        if (!ownerlessCodes_.empty()) ownerlessCodes_.erase(static_cast<int>(i));  // its owner's code now
    }
}

std::string HeaderLines::mailboxId(int mailbox) const {
    if (mailbox < 0 || static_cast<std::size_t>(mailbox) >= mailboxIds_.size()) return {};
    return mailboxIds_[static_cast<std::size_t>(mailbox)];
}

void HeaderLines::clear() {
    lines_.clear();
    lines_.shrink_to_fit();
    // The lines point into the arena, so neither may be emptied without the other.
    arena_.clear();
    ownerlessCodes_.clear();
    if (sink_ != nullptr) sink_->clearHeaderList();
}

}  // namespace prv
