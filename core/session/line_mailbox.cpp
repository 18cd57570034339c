#include "core/session/line_mailbox.h"

namespace prv {

int currentMailboxIndex(const HeaderLines& lines, const std::vector<MailboxRecord>& now,
                        int walkIndex) {
    if (walkIndex < 0) return -1;
    const int count = static_cast<int>(now.size());
    const std::string id = lines.mailboxId(walkIndex);
    if (id.empty()) return walkIndex < count ? walkIndex : -1;
    // Copies of a mailbox may share its identifier: the one in its old place first.
    if (walkIndex < count && now[static_cast<std::size_t>(walkIndex)].sMailboxId.view() == id) {
        return walkIndex;
    }
    for (int i = 0; i < count; ++i) {
        if (now[static_cast<std::size_t>(i)].sMailboxId.view() == id) return i;
    }
    return -1;
}

std::vector<int> mailboxIndexMap(const HeaderLines& lines, const std::vector<MailboxRecord>& now) {
    std::vector<int> map;
    std::vector<bool> taken(now.size(), false);
    for (int m = 0; m < lines.walkMailboxCount(); ++m) {
        int to = currentMailboxIndex(lines, now, m);
        // Two old mailboxes never become one: their entries would interleave.
        if (to >= 0 && taken[static_cast<std::size_t>(to)]) to = -1;
        if (to >= 0) taken[static_cast<std::size_t>(to)] = true;
        map.push_back(to);
    }
    return map;
}

}  // namespace prv
