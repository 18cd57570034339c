#pragma once
// One entry per message: "<mailbox>-<tag>?<key>". The tag is the size text as
// LIST gave it (with its leading blank); a tag beginning with "!" marks the
// message for deletion at the next check. The key ("From" display line and
// "Date" display line) recognises the message across checks. Entries of one
// mailbox are contiguous and in message order.
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/session/ranked_slots.h"
#include "core/text/text_arena.h"

namespace prv {

class HeaderStore {
public:
    void append(std::string entry);
    // The same without the text form: an entry "m-tag" or "m-tag?key".
    void append(int m, std::string_view tag, std::optional<std::string_view> key = std::nullopt);
    // Entry k (0-based) of mailbox m.
    std::string getTag(int m, int k) const;
    std::string getKey(int m, int k) const;
    // Rewrites the entry as "m-tag?key"; without a key the present key stays.
    void set(int m, int k, std::string_view tag, std::optional<std::string_view> key = std::nullopt);
    void remove(int m, int k);
    // The message's unique id (UIDL) when the server gave one; it is no part
    // of the text form.
    void setUidl(int m, int k, std::string_view uidl);
    std::string getUidl(int m, int k) const;
    // The same as a view, valid until clear().
    std::string_view uidlView(int m, int k) const;
    // The same entries under the mailbox indices that the mailboxes have
    // now: mailbox m becomes newIndexOf[m]; a mailbox mapped to -1 (gone) or
    // beyond the map loses its entries.
    HeaderStore remapped(const std::vector<int>& newIndexOf) const;
    // Messages of mailbox m in the store.
    int countOf(int m) const;

    void clear();
    bool empty() const;
    int size() const;
    // Entry i in its text form "m-tag?key" ("m-tag" before its key is set).
    std::string entryText(int i) const;

private:
    // Checks add entries in mailbox order and read them back by (m, k), up to
    // tens of thousands a check: lookups must not scan the whole store. Each
    // mailbox keeps its own entries; removed ones stay in place, and the
    // ranked slots find the k-th that is left. The texts lie in the store's
    // arena; a rewritten one leaves its old characters there until clear().
    struct Entry {
        TextArena::Ref tag;
        TextArena::Ref key;
        TextArena::Ref uidl;
        bool hasKey = false;
    };
    struct MailboxEntries {
        int mailbox;
        std::deque<Entry> entries;  // grows without copying what it holds
        RankedSlots live;
    };
    // An appended text without "<number>-" is kept as it is and belongs to
    // no mailbox.
    static constexpr int kNoMailbox = -1;

    const Entry* find(int m, int k) const;
    Entry* find(int m, int k);
    MailboxEntries& entriesOf(int m);
    void add(MailboxEntries& block, std::string_view tag, std::optional<std::string_view> key,
             std::string_view uidl);
    std::string textOf(TextArena::Ref ref) const { return std::string(arena_.view(ref)); }
    // The text's place: the present one when it is unchanged.
    TextArena::Ref place(TextArena::Ref present, std::string_view text);

    std::vector<MailboxEntries> mailboxes_;       // in the order they first appeared
    std::unordered_map<int, std::size_t> blockOf_;  // mailbox -> index into mailboxes_
    TextArena arena_;
    int size_ = 0;
};

}  // namespace prv
