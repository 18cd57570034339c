#include "core/session/ranked_slots.h"

#include <bit>

namespace prv {
namespace {

std::size_t lowBit(std::size_t i) { return i & (~i + 1); }

}  // namespace

std::size_t RankedSlots::pushBack() {
    // The new node i covers (i - lowbit(i), i]: its own mark plus the nodes
    // that tile (i - lowbit(i), i - 1].
    const std::size_t i = tree_.size() + 1;
    int sum = 1;
    for (std::size_t j = i - 1; j > i - lowBit(i); j -= lowBit(j)) sum += tree_[j - 1];
    tree_.push_back(sum);
    taken_.push_back(1);
    ++inUse_;
    return i - 1;
}

void RankedSlots::release(std::size_t slot) {
    if (slot >= taken_.size() || !taken_[slot]) return;
    taken_[slot] = 0;
    --inUse_;
    for (std::size_t i = slot + 1; i <= tree_.size(); i += lowBit(i)) --tree_[i - 1];
}

std::size_t RankedSlots::slotOfRank(std::size_t rank) const {
    // Descends to the last node whose prefix sum stays at most rank.
    std::size_t pos = 0;
    int remaining = static_cast<int>(rank) + 1;
    for (std::size_t step = std::bit_floor(tree_.size()); step > 0; step >>= 1) {
        const std::size_t next = pos + step;
        if (next <= tree_.size() && tree_[next - 1] < remaining) {
            pos = next;
            remaining -= tree_[next - 1];
        }
    }
    return pos;
}

}  // namespace prv
