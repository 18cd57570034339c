/*
 * Compares each check with the identities that the one before left in seen_, and at a mailbox's
 * first check with its stored count instead. takeCheck() replaces what it compares with, so it
 * must run once per check: a second run over the same data finds nothing.
 */
#include "ui/notify/new_messages.h"

namespace prv {
namespace {

std::string identityOf(const HeaderStore& store, int m, int k) {
    // The prefixes keep a key from matching a UIDL of the same text.
    const std::string_view uidl = store.uidlView(m, k);
    return uidl.empty() ? "key " + store.getKey(m, k) : "uidl " + std::string(uidl);
}

}  // namespace

NewMessages::NewMessages(const std::vector<MailboxRecord>& mailboxes) {
    for (const MailboxRecord& box : mailboxes) storedCount_[box.sMailboxId.str()] = box.iMsgCount;
}

std::vector<LineOwner> NewMessages::takeCheck(const HeaderStore& store, const HeaderLines& lines) {
    std::vector<LineOwner> found;
    for (int m = 0; m < lines.walkMailboxCount(); ++m) {
        const std::string id = lines.mailboxId(m);
        if (id.empty()) continue;
        const auto stored = storedCount_.find(id);
        const bool firstCheck = seen_.find(id) == seen_.end();
        Seen before = firstCheck ? Seen() : std::move(seen_[id]);
        Seen& now = seen_[id];
        now.clear();
        const int count = store.countOf(m);
        for (int k = 0; k < count; ++k) {
            // It is not recorded either, so without its mark it would count as new at the next
            // check.
            if (store.getTag(m, k).starts_with('!')) continue;  // leaves the server
            const std::string identity = identityOf(store, m, k);
            ++now[identity];
            bool known = false;
            if (firstCheck) {
                // With 3 stored, positions 0 to 2 are known; without a stored count all are new.
                known = stored != storedCount_.end() && k < stored->second;
            } else if (auto it = before.find(identity); it != before.end() && it->second > 0) {
                // Of messages that look alike, the later ones are the new.
                --it->second;
                known = true;
            }
            if (!known) found.push_back({m, k});
        }
        if (stored != storedCount_.end()) storedCount_.erase(stored);
    }
    return found;
}

}  // namespace prv
