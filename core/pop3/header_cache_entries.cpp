#include "core/pop3/header_cache_entries.h"

#include <functional>

namespace prv {

std::size_t HeaderCacheEntries::cellOf(std::string_view uidl) const {
    const std::size_t mask = index_.size() - 1;
    for (std::size_t cell = std::hash<std::string_view>{}(uidl) & mask;; cell = (cell + 1) & mask) {
        const std::uint32_t at = index_[cell];
        if (at == kFree || arena_.view(slots_[at - 1].uidl) == uidl) return cell;
    }
}

std::optional<HeaderCacheEntries::Entry> HeaderCacheEntries::find(std::string_view uidl) const {
    if (index_.empty()) return std::nullopt;
    const std::uint32_t at = index_[cellOf(uidl)];
    if (at == kFree) return std::nullopt;
    return entryOf(slots_[at - 1]);
}

void HeaderCacheEntries::put(std::string_view uidl, std::size_t bodyLines, std::string_view fields) {
    if ((slots_.size() + 1) * 2 > index_.size()) grow();
    const std::size_t cell = cellOf(uidl);
    if (index_[cell] != kFree) {
        Slot& s = slots_[index_[cell] - 1];
        replacedBytes_ += s.fields.size;
        s.fields = arena_.add(fields);
        s.bodyLines = bodyLines;
        // Entries replaced again and again would fill the arena: start afresh.
        if (replacedBytes_ > 64 * 1024 && replacedBytes_ * 2 > arena_.reserved()) {
            rebuild(std::vector<bool>(slots_.size(), true));
        }
        return;
    }
    slots_.push_back(Slot{arena_.add(uidl), arena_.add(fields), bodyLines});
    index_[cell] = static_cast<std::uint32_t>(slots_.size());
}

void HeaderCacheEntries::grow() {
    std::vector<std::uint32_t> index(index_.empty() ? 16 : index_.size() * 2, kFree);
    index_.swap(index);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        index_[cellOf(arena_.view(slots_[i].uidl))] = static_cast<std::uint32_t>(i + 1);
    }
}

void HeaderCacheEntries::rebuild(const std::vector<bool>& kept) {
    HeaderCacheEntries fresh;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (kept[i]) {
            const Entry e = entryOf(slots_[i]);
            fresh.put(e.uidl, e.bodyLines, e.fields);
        }
    }
    *this = std::move(fresh);
}

}  // namespace prv
