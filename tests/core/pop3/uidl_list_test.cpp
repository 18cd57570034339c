#include "core/pop3/uidl_list.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace prv {
namespace {

// A listing out of order, with a number far ahead of the rest: every id is
// found under its number, also once the numbers before it have been noted.
TEST(UidlList, IdsAreFoundByNumberWhateverTheOrder) {
    UidlList ids;
    ids.note(5000, "far");
    ids.note(2, "two");
    ids.note(0, "none");   // no such message
    ids.note(3, "");       // no id
    ids.note(2, "deux");   // the later note counts
    EXPECT_EQ(ids.of(5000), "far");
    EXPECT_EQ(ids.of(2), "deux");
    EXPECT_EQ(ids.of(1), "");
    EXPECT_EQ(ids.of(3), "");
    EXPECT_EQ(ids.of(0), "");
    EXPECT_EQ(ids.of(-1), "");

    for (int n = 1; n <= 6000; ++n) {
        if (n != 2 && n != 5000) ids.note(n, "u" + std::to_string(n));
    }
    EXPECT_EQ(ids.of(5000), "far");
    EXPECT_EQ(ids.of(5999), "u5999");
    ids.note(2000000000, "stray");
    EXPECT_EQ(ids.of(2000000000), "stray");

    std::multiset<std::string> all;
    ids.forEach([&all](std::string_view id) { all.emplace(id); });
    EXPECT_EQ(all.size(), 6001u);
    EXPECT_EQ(all.count("far"), 1u);
    EXPECT_EQ(all.count("deux"), 1u);
    EXPECT_EQ(all.count("two"), 0u);

    ids.clear();
    EXPECT_EQ(ids.of(5000), "");
}

}  // namespace
}  // namespace prv
