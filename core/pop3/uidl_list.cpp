/*
 * Keeps ids in a vector indexed by message number less one, with a map for numbers far past its
 * end. Growing the vector moves in the map entries it now covers, so a lookup has one place to try
 * for a number.
 */
#include "core/pop3/uidl_list.h"

namespace prv {

void UidlList::note(int n, std::string_view uidl) {
    if (n <= 0 || uidl.empty()) return;
    const std::size_t at = static_cast<std::size_t>(n) - 1;
    const TextArena::Ref ref = arena_.add(uidl);
    if (at < byNumber_.size()) {
        byNumber_[at] = ref;
    } else if (at <= 2 * byNumber_.size() + 1024) {
        // An empty list takes numbers up to 1025 here; 1026 goes to the map.
        byNumber_.resize(at + 1);
        byNumber_[at] = ref;
        // Erased first, or the loop below would put the older id over the new one.
        aside_.erase(n);
        // Those kept aside that now have their place move there.
        for (auto it = aside_.begin(); it != aside_.end();) {
            const std::size_t place = static_cast<std::size_t>(it->first) - 1;
            if (place >= byNumber_.size()) {
                ++it;
                continue;
            }
            byNumber_[place] = it->second;
            it = aside_.erase(it);
        }
    } else {
        aside_[n] = ref;
    }
}

std::string_view UidlList::of(int n) const {
    if (n <= 0) return {};
    const std::size_t at = static_cast<std::size_t>(n) - 1;
    if (at < byNumber_.size()) return arena_.view(byNumber_[at]);
    const auto it = aside_.find(n);
    return it != aside_.end() ? arena_.view(it->second) : std::string_view();
}

void UidlList::clear() {
    byNumber_.clear();
    byNumber_.shrink_to_fit();
    aside_.clear();
    arena_.clear();
}

}  // namespace prv
