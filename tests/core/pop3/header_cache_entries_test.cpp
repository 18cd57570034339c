/*
 * Runs the same random operations on HeaderCacheEntries and on a std::map, then compares size and
 * contents after each round.
 */
#include "core/pop3/header_cache_entries.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace prv {
namespace {

// The packed table against the plain map it stands for, over many adds,
// replacements (enough to make it start its arena afresh) and removals.
TEST(HeaderCacheEntries, AgreesWithAPlainMapUnderRandomUse) {
    std::map<std::string, std::pair<std::size_t, std::string>> plain;
    HeaderCacheEntries table;
    // The fixed seed repeats the same sequence on every run, so a failure can be reproduced.
    std::mt19937 rng(11);
    for (int round = 0; round < 6; ++round) {
        for (int op = 0; op < 4000; ++op) {
            // 4000 puts over 1000 possible keys make replacements certain in each round.
            const std::string uidl = "u" + std::to_string(rng() % 1000);
            const std::size_t bodyLines = rng() % 3;
            const std::string cells = "\t+" + std::string(rng() % 200, static_cast<char>('a' + op % 26));
            table.put(uidl, bodyLines, cells);
            plain[uidl] = {bodyLines, cells};
        }
        // Even rounds drop the three-character keys u10 to u99; odd rounds keep only those, so
        // light and heavy removals alternate.
        const unsigned parity = round % 2;
        table.keepOnly([&](const HeaderCacheEntries::Entry& e) { return e.uidl.size() % 2 == parity; });
        std::erase_if(plain, [&](const auto& p) { return p.first.size() % 2 != parity; });

        ASSERT_EQ(table.size(), plain.size());
        for (const auto& [uidl, entry] : plain) {
            const std::optional<HeaderCacheEntries::Entry> found = table.find(uidl);
            ASSERT_TRUE(found) << uidl;
            EXPECT_EQ(found->bodyLines, entry.first);
            EXPECT_EQ(found->fields, entry.second);
        }
        // Keys stop at u999, so these were never put in.
        for (int n = 1000; n < 1100; ++n) EXPECT_FALSE(table.find("u" + std::to_string(n)));
    }
}

}  // namespace
}  // namespace prv
