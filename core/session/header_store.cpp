/*
 * Turns a mailbox and message position into stored tag, key and id texts, and back into the text
 * form. Writing goes through entriesOf, which finds or makes the mailbox's block, and add, which
 * puts the texts in the arena and one slot in the block. Lookups by position go through find,
 * which answers null for what does not exist, so that getters give empty text and setters do
 * nothing. A block's entries and its live slots grow together and must stay the same length, since
 * a slot number from one indexes the other.
 */
#include "core/session/header_store.h"

#include <charconv>
#include <utility>

namespace prv {

// With "2- 1234?abc" the number parsed is 2, the tag " 1234" and the key "abc". Text that does not
// begin with an unsigned number and "-" is stored whole as a tag under kNoMailbox.
void HeaderStore::append(std::string entry) {
    // "<mailbox>-<tag>?<key>": the tag ends at the first "?".
    int m = 0;
    const char* begin = entry.data();
    const char* end = begin + entry.size();
    auto [afterNumber, ec] = std::from_chars(begin, end, m);
    // from_chars accepts a minus sign, so the first character is tested too: "-0-x" would
    // otherwise pass as mailbox 0. The test of ec comes first and keeps *begin from being read in
    // an empty entry.
    const bool hasNumber = ec == std::errc() && afterNumber != begin && *begin != '-' && m >= 0;
    if (!hasNumber || afterNumber == end || *afterNumber != '-') {
        append(kNoMailbox, entry);
        return;
    }
    const std::size_t tagStart = static_cast<std::size_t>(afterNumber - begin) + 1;
    const std::size_t question = entry.find('?', tagStart);
    const std::string_view text(entry);
    if (question == std::string::npos) {
        // No "?" means no key at all, which differs from an empty key after a "?": entryText
        // writes the "?" back only for the latter.
        append(m, text.substr(tagStart));
    } else {
        append(m, text.substr(tagStart, question - tagStart), text.substr(question + 1));
    }
}

void HeaderStore::append(int m, std::string_view tag, std::optional<std::string_view> key) {
    add(entriesOf(m), tag, key, {});
}

void HeaderStore::add(MailboxEntries& block, std::string_view tag, std::optional<std::string_view> key,
                      std::string_view uidl) {
    Entry e;
    e.tag = arena_.add(tag);
    if (key) {
        e.key = arena_.add(*key);
        e.hasKey = true;
    }
    e.uidl = arena_.add(uidl);
    block.entries.push_back(e);
    block.live.pushBack();
    ++size_;
}

TextArena::Ref HeaderStore::place(TextArena::Ref present, std::string_view text) {
    return arena_.view(present) == text ? present : arena_.add(text);
}

// The reference holds only until another mailbox is added, since mailboxes_ may then move its
// blocks.
HeaderStore::MailboxEntries& HeaderStore::entriesOf(int m) {
    auto [it, added] = blockOf_.try_emplace(m, mailboxes_.size());
    if (added) mailboxes_.push_back(MailboxEntries{m, {}, {}});
    return mailboxes_[it->second];
}

// k counts only the entries still live. Entries under kNoMailbox cannot be reached here, as a
// negative m is turned away.
const HeaderStore::Entry* HeaderStore::find(int m, int k) const {
    if (m < 0 || k < 0) return nullptr;
    const auto it = blockOf_.find(m);
    if (it == blockOf_.end()) return nullptr;
    const MailboxEntries& block = mailboxes_[it->second];
    if (static_cast<std::size_t>(k) >= block.live.inUse()) return nullptr;
    return &block.entries[block.live.slotOfRank(static_cast<std::size_t>(k))];
}

HeaderStore::Entry* HeaderStore::find(int m, int k) {
    return const_cast<Entry*>(std::as_const(*this).find(m, k));
}

std::string HeaderStore::getTag(int m, int k) const {
    const Entry* e = find(m, k);
    return e != nullptr ? textOf(e->tag) : std::string();
}

std::string HeaderStore::getKey(int m, int k) const {
    const Entry* e = find(m, k);
    return e != nullptr && e->hasKey ? textOf(e->key) : std::string();
}

void HeaderStore::set(int m, int k, std::string_view tag, std::optional<std::string_view> key) {
    Entry* e = find(m, k);
    if (e == nullptr) return;
    e->tag = place(e->tag, tag);
    if (key) e->key = place(e->key, *key);
    e->hasKey = true;  // without a key given, the entry is rewritten with its "?"
}

void HeaderStore::remove(int m, int k) {
    if (find(m, k) == nullptr) return;
    MailboxEntries& block = mailboxes_[blockOf_.at(m)];
    const std::size_t slot = block.live.slotOfRank(static_cast<std::size_t>(k));
    // Erasing the slot would shift the later ones away from their numbers in live. With three
    // entries, removing k = 1 leaves slots 0 and 2, and k = 1 then finds slot 2.
    block.entries[slot] = Entry{};  // the slot stays
    block.live.release(slot);
    --size_;
}

void HeaderStore::setUidl(int m, int k, std::string_view uidl) {
    if (Entry* e = find(m, k)) e->uidl = place(e->uidl, uidl);
}

std::string HeaderStore::getUidl(int m, int k) const { return std::string(uidlView(m, k)); }

std::string_view HeaderStore::uidlView(int m, int k) const {
    const Entry* e = find(m, k);
    return e != nullptr ? arena_.view(e->uidl) : std::string_view();
}

// With newIndexOf {2, -1, 0}, mailbox 0 becomes 2, mailbox 1 is dropped and mailbox 2 becomes 0.
// Only live entries are copied, so the result's arena starts without the texts of removed or
// rewritten ones. Entries of no mailbox are kept.
HeaderStore HeaderStore::remapped(const std::vector<int>& newIndexOf) const {
    HeaderStore out;
    for (const MailboxEntries& block : mailboxes_) {
        for (std::size_t rank = 0; rank < block.live.inUse(); ++rank) {
            const Entry& e = block.entries[block.live.slotOfRank(rank)];
            int m = kNoMailbox;
            if (block.mailbox != kNoMailbox) {
                const auto from = static_cast<std::size_t>(block.mailbox);
                if (block.mailbox < 0 || from >= newIndexOf.size()) continue;
                m = newIndexOf[from];
                if (m < 0) continue;
            }
            std::optional<std::string_view> key;
            if (e.hasKey) key = arena_.view(e.key);
            out.add(out.entriesOf(m), arena_.view(e.tag), key, arena_.view(e.uidl));
        }
    }
    return out;
}

int HeaderStore::countOf(int m) const {
    if (m < 0) return 0;
    const auto it = blockOf_.find(m);
    return it == blockOf_.end() ? 0 : static_cast<int>(mailboxes_[it->second].live.inUse());
}

void HeaderStore::clear() {
    mailboxes_.clear();
    blockOf_.clear();
    arena_.clear();
    size_ = 0;
}

bool HeaderStore::empty() const { return size_ == 0; }

int HeaderStore::size() const { return size_; }

// i counts through the live entries of the blocks in turn: with blocks of 3 and 2, i = 4 skips the
// first and reads rank 1 of the second.
std::string HeaderStore::entryText(int i) const {
    if (i < 0) return {};
    std::size_t rank = static_cast<std::size_t>(i);
    for (const MailboxEntries& block : mailboxes_) {
        if (rank >= block.live.inUse()) {
            rank -= block.live.inUse();
            continue;
        }
        const Entry& e = block.entries[block.live.slotOfRank(rank)];
        if (block.mailbox == kNoMailbox) return textOf(e.tag);
        std::string text = std::to_string(block.mailbox) + "-" + textOf(e.tag);
        if (e.hasKey) text.append("?").append(arena_.view(e.key));
        return text;
    }
    return {};
}

}  // namespace prv
