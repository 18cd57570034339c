#include "core/session/header_lines.h"

#include <algorithm>

#include "core/ports/main_window_sink.h"
#include "core/text/visible_text.h"

namespace prv {

LineOwner ownerOfCode(int code) {
    if (code <= 0) return {};
    return {code / 10000 - 1, code % 10000 - 1};
}

int codeOfOwner(LineOwner owner) {
    if (owner.mailbox < 0) return 0;
    return mailboxLineCode(owner.mailbox) + (owner.message >= 0 ? owner.message + 1 : 0);
}

void HeaderLines::post(std::string text, int code, int lineNumber) {
    if (lineNumber < 0) {
        append(std::move(text), code, ownerOfCode(code));
        return;
    }
    if (lineNumber >= size()) return;  // no such line: nothing changed, nothing to tell
    texts_[static_cast<std::size_t>(lineNumber)] = visibleLine(text);
    if (sink_ != nullptr) sink_->refreshHeaderList(lineNumber);
}

void HeaderLines::postMessageLine(std::string text, int mailbox, int position) {
    const LineOwner owner{mailbox, position};
    append(std::move(text), codeOfOwner(owner), owner);
}

void HeaderLines::append(std::string text, int code, LineOwner owner) {
    codes_.push_back(code);
    owners_.push_back(owner);
    // Lines are shown and printed; what a server sent may not steer the screen.
    texts_.push_back(visibleLine(text));
    if (sink_ != nullptr) sink_->refreshHeaderList(-1);
}

void HeaderLines::messagesRemoved(int mailbox, const std::vector<int>& positions) {
    if (positions.empty()) return;
    for (std::size_t i = 0; i < owners_.size(); ++i) {
        LineOwner& o = owners_[i];
        if (o.mailbox != mailbox || o.message < positions.front()) continue;
        const auto below = std::lower_bound(positions.begin(), positions.end(), o.message);
        if (below != positions.end() && *below == o.message) {
            o.message = -1;
        } else {
            o.message -= static_cast<int>(below - positions.begin());
        }
        codes_[i] = codeOfOwner(o);
    }
}

std::string HeaderLines::mailboxId(int mailbox) const {
    if (mailbox < 0 || static_cast<std::size_t>(mailbox) >= mailboxIds_.size()) return {};
    return mailboxIds_[static_cast<std::size_t>(mailbox)];
}

void HeaderLines::clear() {
    codes_.clear();
    owners_.clear();
    texts_.clear();
    if (sink_ != nullptr) sink_->clearHeaderList();
}

}  // namespace prv
