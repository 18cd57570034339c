#pragma once
// The header cache's entries of one mailbox: each message's UIDL, the body
// lines it was read with and its fields, packed into one text. Tens of
// thousands of them lie in one arena with a table of 24 bytes each and an
// open-addressed index, rather than three heap blocks and a map node apiece.
// Entries keep the order they were first stored in.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/text/text_arena.h"

namespace prv {

class HeaderCacheEntries {
public:
    struct Entry {
        std::string_view uidl;
        std::size_t bodyLines;
        std::string_view fields;
    };

    // What an entry takes beside its texts, at most: its slot, twice over
    // while the table grows, and four index cells (the index is at most half
    // full, and at least a quarter after growing).
    static constexpr std::size_t kBytesPerEntry = 2 * 24 + 4 * sizeof(std::uint32_t);

    // Its views hold until the entries change.
    std::optional<Entry> find(std::string_view uidl) const;
    // Adds the entry or replaces the one of the same UIDL.
    void put(std::string_view uidl, std::size_t bodyLines, std::string_view fields);
    // Keeps only the entries `keep` says yes to (it is asked once about each).
    template <class Keep>
    void keepOnly(Keep keep) {
        std::vector<bool> kept;
        kept.reserve(slots_.size());
        bool all = true;
        forEach([&](const Entry& e) {
            kept.push_back(keep(e));
            all = all && kept.back();
        });
        if (!all) rebuild(kept);
    }
    template <class Visit>
    void forEach(Visit visit) const {
        for (const Slot& s : slots_) visit(entryOf(s));
    }
    std::size_t size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }

private:
    struct Slot {
        TextArena::Ref uidl;
        TextArena::Ref fields;
        std::size_t bodyLines;
    };
    static constexpr std::uint32_t kFree = 0;  // index cells hold slot + 1

    Entry entryOf(const Slot& s) const { return {arena_.view(s.uidl), s.bodyLines, arena_.view(s.fields)}; }
    // The index cell that holds the UIDL's slot, or the free one where it would go.
    std::size_t cellOf(std::string_view uidl) const;
    void grow();
    // The entries marked, in a fresh arena.
    void rebuild(const std::vector<bool>& kept);

    static_assert(sizeof(Slot) <= 24);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> index_;  // a power of two in size, at most half full
    TextArena arena_;
    std::size_t replacedBytes_ = 0;     // left in the arena by replaced entries
};

}  // namespace prv
