/*
 * Checks the store of message entries, each written as mailbox number, "-", tag and, after a "?",
 * a key. Entries of all mailboxes lie in one list in the order they were appended, but getTag,
 * getKey, set and remove address them by mailbox and by rank within that mailbox. Small cases fix
 * the text form and the handling of missing entries; the last test compares the store with a
 * simple model under many mixed changes.
 */
#include "core/session/header_store.h"

#include <gtest/gtest.h>

#include <random>

namespace prv {
namespace {

// Reads the entries by their overall position, not by mailbox, so a test also sees the order and
// any text that belongs to no mailbox.
std::vector<std::string> texts(const HeaderStore& store) {
    std::vector<std::string> out;
    for (int i = 0; i < store.size(); ++i) out.push_back(store.entryText(i));
    return out;
}

TEST(HeaderStore, TextFormHoldsMailboxTagAndKey) {
    HeaderStore store;
    store.append("0- 120");
    store.append("0-! 200?From:\tA?Date:\tMon");  // the key may hold "?"
    store.append(1, " 300");

    EXPECT_EQ(store.getTag(0, 0), " 120");
    EXPECT_EQ(store.getKey(0, 0), "");
    EXPECT_EQ(store.getTag(0, 1), "! 200");
    EXPECT_EQ(store.getKey(0, 1), "From:\tA?Date:\tMon");
    EXPECT_EQ(store.getTag(1, 0), " 300");
    EXPECT_EQ(store.countOf(0), 2);
    EXPECT_EQ(store.countOf(1), 1);
    EXPECT_EQ(store.countOf(2), 0);

    store.set(0, 0, " 120", std::string("From:\tB"));
    // Setting without a key is not the same as appending without one: the appended "1- 300" has no
    // "?", the rewritten one ends in it.
    store.set(1, 0, "! 300");  // no key given: the entry gets its "?" and keeps no key
    EXPECT_EQ(texts(store),
              (std::vector<std::string>{"0- 120?From:\tB", "0-! 200?From:\tA?Date:\tMon", "1-! 300?"}));
}

TEST(HeaderStore, SetWithoutKeyKeepsThePresentKey) {
    HeaderStore store;
    store.append("2- 50?From:\tA");
    store.set(2, 0, "! 50");
    EXPECT_EQ(store.entryText(0), "2-! 50?From:\tA");
}

TEST(HeaderStore, MissingEntriesReadEmptyAndAreLeftAlone) {
    HeaderStore store;
    store.append("0- 1");
    EXPECT_EQ(store.getTag(0, 1), "");
    EXPECT_EQ(store.getKey(0, -1), "");
    EXPECT_EQ(store.getTag(3, 0), "");
    // Index 5 is past the single entry of mailbox 0; set must not append there, and the reads
    // above give "" instead of failing.
    store.set(0, 5, "x", std::string("y"));
    store.remove(0, 5);
    store.remove(4, 0);
    EXPECT_EQ(texts(store), (std::vector<std::string>{"0- 1"}));
    EXPECT_EQ(store.entryText(1), "");
}

TEST(HeaderStore, RemoveMovesLaterEntriesOfTheMailboxUp) {
    HeaderStore store;
    for (const char* e : {"0- 1", "0- 2", "0- 3", "1- 4", "1- 5"}) store.append(e);
    store.remove(0, 1);
    EXPECT_EQ(store.getTag(0, 1), " 3");
    EXPECT_EQ(store.countOf(0), 2);
    // Rank 0 of mailbox 1 is overall position 2 by now, because mailbox 0 still has two entries in
    // front of it.
    store.remove(1, 0);
    EXPECT_EQ(store.getTag(1, 0), " 5");
    EXPECT_EQ(texts(store), (std::vector<std::string>{"0- 1", "0- 3", "1- 5"}));
    EXPECT_EQ(store.size(), 3);
}

TEST(HeaderStore, TextWithoutMailboxNumberIsKeptAsItIs) {
    HeaderStore store;
    store.append("garbage");
    // A negative number is not taken as a mailbox: the text stays in the list, but countOf(-1)
    // does not count it.
    store.append("-1- x");
    EXPECT_EQ(texts(store), (std::vector<std::string>{"garbage", "-1- x"}));
    EXPECT_EQ(store.countOf(-1), 0);
    EXPECT_EQ(store.getTag(0, 0), "");
}

TEST(HeaderStore, CopyAndClear) {
    HeaderStore current;
    current.append("0- 1?k");
    // The copy must own its entries and its lookup data, since the original is cleared and filled
    // again right after.
    HeaderStore previous = current;
    current.clear();
    EXPECT_TRUE(current.empty());
    EXPECT_EQ(current.countOf(0), 0);
    EXPECT_EQ(previous.getKey(0, 0), "k");
    current.append("0- 9");
    EXPECT_EQ(current.getTag(0, 0), " 9");
}

// The ranked lookups against the plain list they stand for, over many
// appends, rewrites and removals in several mailboxes.
TEST(HeaderStore, AgreesWithAPlainListUnderRandomUse) {
    struct Plain {
        int m;
        std::string tag, key;
    };
    std::vector<Plain> plain;
    HeaderStore store;
    // The fixed seed gives the same sequence of changes in each run, so a failure can be repeated.
    std::mt19937 rng(7);
    int nextTag = 0;
    // Finds the overall position of entry k of mailbox m, or -1. k is counted down only on entries
    // of that mailbox, because && skips the second half otherwise: with mailboxes 0, 1, 0 and m =
    // 0, k = 1 the result is 2.
    const auto kthOf = [&](int m, int k) -> int {
        for (std::size_t i = 0; i < plain.size(); ++i) {
            if (plain[i].m == m && k-- == 0) return static_cast<int>(i);
        }
        return -1;
    };
    // Each round appends 300 entries for a new mailbox, then changes entries of this and the
    // earlier mailboxes, so that appends also meet a store that already has gaps.
    for (int m = 0; m < 4; ++m) {
        for (int n = 0; n < 300; ++n) {
            const std::string tag = " " + std::to_string(nextTag++);
            plain.push_back({m, tag, ""});
            store.append(m, tag);
        }
        for (int op = 0; op < 400; ++op) {
            const int mm = static_cast<int>(rng() % static_cast<unsigned>(m + 1));
            // A mailbox holds at most 300 entries, so ranks up to 319 also hit missing ones, and
            // more of them as removals add up.
            const int k = static_cast<int>(rng() % 320);
            // Looked up before the change, because after a removal the same rank names the
            // following entry.
            const int at = kthOf(mm, k);
            if (rng() % 2 == 0) {
                store.remove(mm, k);
                if (at >= 0) plain.erase(plain.begin() + at);
            } else {
                const std::string key = "k" + std::to_string(op);
                store.set(mm, k, "!", key);
                if (at >= 0) plain[static_cast<std::size_t>(at)] = {mm, "!", key};
            }
            // Looked up again for that reason: the rank may now name another entry or none, and
            // none must read as "".
            const int now = kthOf(mm, k);
            ASSERT_EQ(store.getTag(mm, k), now >= 0 ? plain[static_cast<std::size_t>(now)].tag : "");
        }
    }
    ASSERT_EQ(store.size(), static_cast<int>(plain.size()));
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const Plain& p = plain[i];
        // Here an entry has an empty key only if it was never rewritten, so it has no "?" either.
        const std::string expected =
            std::to_string(p.m) + "-" + p.tag + (p.key.empty() ? "" : "?" + p.key);
        ASSERT_EQ(store.entryText(static_cast<int>(i)), expected) << i;
    }
}

}  // namespace
}  // namespace prv
