#include "core/text/text_arena.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace prv {
namespace {

// Texts of every size around a block's edge and beyond it, each read back
// whole, also from a copy and after the original is gone.
TEST(TextArena, EveryTextReadsBackAsItWasAcrossBlocksAndCopies) {
    const std::size_t block = 64 * 1024;
    const std::vector<std::size_t> sizes = {1,         0, block - 3, 5, block, 2,
                                            block + 1, 7, 3 * block + 11, 0, 40};
    std::vector<std::string> texts;
    std::vector<TextArena::Ref> refs;
    auto arena = std::make_unique<TextArena>();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        std::string text(sizes[i], '\0');
        for (std::size_t j = 0; j < text.size(); ++j) text[j] = static_cast<char>('a' + (i + j) % 26);
        refs.push_back(arena->add(text));
        texts.push_back(std::move(text));
    }
    for (std::size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(arena->view(refs[i]), texts[i]) << i;

    TextArena copy = *arena;
    arena.reset();
    for (std::size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(copy.view(refs[i]), texts[i]) << i;
    // The copy goes on filling after what it holds.
    const TextArena::Ref more = copy.add("more");
    EXPECT_EQ(copy.view(more), "more");
    EXPECT_EQ(copy.view(refs.back()), texts.back());

    copy.clear();
    EXPECT_EQ(copy.reserved(), 0u);
    EXPECT_EQ(copy.view(copy.add("again")), "again");
}

}  // namespace
}  // namespace prv
