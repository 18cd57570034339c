#include "core/session/header_store.h"

#include <charconv>
#include <utility>

namespace prv {

void HeaderStore::append(std::string entry) {
    // "<mailbox>-<tag>?<key>": the tag ends at the first "?".
    int m = 0;
    const char* begin = entry.data();
    const char* end = begin + entry.size();
    auto [afterNumber, ec] = std::from_chars(begin, end, m);
    const bool hasNumber = ec == std::errc() && afterNumber != begin && *begin != '-' && m >= 0;
    if (!hasNumber || afterNumber == end || *afterNumber != '-') {
        append(kNoMailbox, std::move(entry));
        return;
    }
    const std::size_t tagStart = static_cast<std::size_t>(afterNumber - begin) + 1;
    const std::size_t question = entry.find('?', tagStart);
    if (question == std::string::npos) {
        append(m, entry.substr(tagStart));
    } else {
        append(m, entry.substr(tagStart, question - tagStart), entry.substr(question + 1));
    }
}

void HeaderStore::append(int m, std::string tag, std::optional<std::string> key) {
    MailboxEntries& block = entriesOf(m);
    block.entries.push_back(Entry{m, std::move(tag), std::move(key), {}});
    block.live.pushBack();
    ++size_;
}

HeaderStore::MailboxEntries& HeaderStore::entriesOf(int m) {
    auto [it, added] = blockOf_.try_emplace(m, mailboxes_.size());
    if (added) mailboxes_.emplace_back();
    return mailboxes_[it->second];
}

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
    return e != nullptr ? e->tag : std::string();
}

std::string HeaderStore::getKey(int m, int k) const {
    const Entry* e = find(m, k);
    return e != nullptr && e->key ? *e->key : std::string();
}

void HeaderStore::set(int m, int k, const std::string& tag, std::optional<std::string> key) {
    Entry* e = find(m, k);
    if (e == nullptr) return;
    e->tag = tag;
    if (key) {
        e->key = std::move(key);
    } else if (!e->key) {
        e->key = std::string();  // the entry is rewritten with its "?"
    }
}

void HeaderStore::remove(int m, int k) {
    if (find(m, k) == nullptr) return;
    MailboxEntries& block = mailboxes_[blockOf_.at(m)];
    const std::size_t slot = block.live.slotOfRank(static_cast<std::size_t>(k));
    block.entries[slot] = Entry{m, {}, {}, {}};  // frees its texts; the slot stays
    block.live.release(slot);
    --size_;
}

void HeaderStore::setUidl(int m, int k, std::string uidl) {
    if (Entry* e = find(m, k)) e->uidl = std::move(uidl);
}

std::string HeaderStore::getUidl(int m, int k) const {
    const Entry* e = find(m, k);
    return e != nullptr ? e->uidl : std::string();
}

HeaderStore HeaderStore::remapped(const std::vector<int>& newIndexOf) const {
    HeaderStore out;
    for (const MailboxEntries& block : mailboxes_) {
        for (std::size_t rank = 0; rank < block.live.inUse(); ++rank) {
            const Entry& e = block.entries[block.live.slotOfRank(rank)];
            int m = kNoMailbox;
            if (e.mailbox != kNoMailbox) {
                if (e.mailbox < 0 || static_cast<std::size_t>(e.mailbox) >= newIndexOf.size()) continue;
                m = newIndexOf[static_cast<std::size_t>(e.mailbox)];
                if (m < 0) continue;
            }
            MailboxEntries& to = out.entriesOf(m);
            to.entries.push_back(Entry{m, e.tag, e.key, e.uidl});
            to.live.pushBack();
            ++out.size_;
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
    size_ = 0;
}

bool HeaderStore::empty() const { return size_ == 0; }

int HeaderStore::size() const { return size_; }

std::string HeaderStore::entryText(int i) const {
    if (i < 0) return {};
    std::size_t rank = static_cast<std::size_t>(i);
    for (const MailboxEntries& block : mailboxes_) {
        if (rank >= block.live.inUse()) {
            rank -= block.live.inUse();
            continue;
        }
        const Entry& e = block.entries[block.live.slotOfRank(rank)];
        if (e.mailbox == kNoMailbox) return e.tag;
        std::string text = std::to_string(e.mailbox) + "-" + e.tag;
        if (e.key) text.append("?").append(*e.key);
        return text;
    }
    return {};
}

}  // namespace prv
