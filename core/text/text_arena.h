#pragma once
// Many short texts kept side by side in large blocks: tens of thousands of
// header lines cost their characters and eight bytes each, rather than a
// string and a heap block apiece, and growing never copies what is kept.
// A text stays where it was put until clear(); one that is replaced leaves
// its old characters behind until then.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace prv {

class TextArena {
public:
    TextArena() = default;
    TextArena(const TextArena& other);
    TextArena& operator=(const TextArena& other);
    TextArena(TextArena&&) noexcept = default;
    TextArena& operator=(TextArena&&) noexcept = default;

    // Where a text lies; the empty text needs no room.
    struct Ref {
        std::uint32_t at = 0;
        std::uint32_t size = 0;
    };

    Ref add(std::string_view text);
    std::string_view view(Ref ref) const {
        if (ref.size == 0) return {};
        return {start(ref.at), ref.size};
    }
    // Where the text at ref.at of a non-empty ref begins.
    const char* start(std::uint32_t at) const {
        return blocks_[at >> kBlockShift].bytes.get() + (at & kBlockMask);
    }
    // Bytes taken from the heap.
    std::size_t reserved() const { return reserved_; }
    void clear();

private:
    static constexpr unsigned kBlockShift = 16;
    static constexpr std::uint32_t kBlockSize = std::uint32_t{1} << kBlockShift;
    static constexpr std::uint32_t kBlockMask = kBlockSize - 1;

    // A text longer than a block gets a block of its own, which takes the
    // places of as many blocks as it spans, so that `at` still names it.
    struct Block {
        std::unique_ptr<char[]> bytes;  // none for the places a long text spans
        std::uint32_t capacity = 0;
        std::uint32_t used = 0;
    };
    std::vector<Block> blocks_;
    std::size_t reserved_ = 0;
};

}  // namespace prv
