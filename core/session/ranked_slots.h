#pragma once
// Slots added at the end and released anywhere, found by their rank among the
// slots still in use. A Fenwick tree over the in-use marks keeps adding,
// releasing and finding logarithmic, so a mailbox of many thousand messages
// with many deletions stays linear overall.
#include <cstddef>
#include <vector>

namespace prv {

class RankedSlots {
public:
    // Adds an in-use slot after the last one; returns its slot number.
    std::size_t pushBack();
    // Marks the slot free; nothing when it is free already or does not exist.
    void release(std::size_t slot);
    // Slot of the in-use slot with this rank (0-based); the caller keeps
    // rank below inUse().
    std::size_t slotOfRank(std::size_t rank) const;
    std::size_t inUse() const { return inUse_; }

private:
    std::vector<int> tree_;     // tree_[i - 1] sums the marks of slots (i - lowbit(i), i]
    std::vector<char> taken_;
    std::size_t inUse_ = 0;
};

}  // namespace prv
