/*
 * Stores texts in blocks and names each by a 32-bit position: the block index in the upper 16
 * bits, the offset in the lower 16. add() fills the last block and opens another when the text
 * does not fit. Blocks do not move when the list grows, so earlier views stay valid until clear().
 */
#include "core/text/text_arena.h"

#include <cstring>
#include <stdexcept>

namespace prv {

TextArena::TextArena(const TextArena& other) { *this = other; }

TextArena& TextArena::operator=(const TextArena& other) {
    if (this == &other) return *this;
    // Built aside, so a failed allocation leaves this arena unchanged. Block order is kept, so a
    // Ref from other works in the copy.
    std::vector<Block> blocks(other.blocks_.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& from = other.blocks_[i];
        if (!from.bytes) continue;
        blocks[i] = Block{std::make_unique_for_overwrite<char[]>(from.capacity), from.capacity, from.used};
        std::memcpy(blocks[i].bytes.get(), from.bytes.get(), from.used);
    }
    blocks_ = std::move(blocks);
    reserved_ = other.reserved_;
    return *this;
}

TextArena::Ref TextArena::add(std::string_view text) {
    if (text.empty()) return {};
    const std::size_t spanned = (text.size() + kBlockMask) >> kBlockShift;  // 1 but for a long text
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < text.size()) {
        // Keeps the index below 65536, so that the shifted index fits into Ref::at.
        if (blocks_.size() + spanned > (std::size_t{1} << (32 - kBlockShift))) {
            throw std::length_error("TextArena: more text than it can address");
        }
        const std::uint32_t capacity =
            text.size() > kBlockSize ? static_cast<std::uint32_t>(text.size()) : kBlockSize;
        blocks_.push_back(Block{std::make_unique_for_overwrite<char[]>(capacity), capacity, 0});
        reserved_ += capacity;
        // Places without room: the next text starts a block of its own.
        for (std::size_t i = 1; i < spanned; ++i) blocks_.emplace_back();
    }
    // With one block in use, a text of 70000 bytes spans 2 places: index is 3 - 2 = 1 and at is
    // 65536.
    const std::size_t index = blocks_.size() - spanned;
    Block& block = blocks_[index];
    std::memcpy(block.bytes.get() + block.used, text.data(), text.size());
    const Ref ref{static_cast<std::uint32_t>((index << kBlockShift) + block.used),
                  static_cast<std::uint32_t>(text.size())};
    block.used += static_cast<std::uint32_t>(text.size());
    return ref;
}

void TextArena::clear() {
    blocks_.clear();
    blocks_.shrink_to_fit();
    reserved_ = 0;
}

}  // namespace prv
