#include "core/pop3/header_cache.h"

#include <gtest/gtest.h>

#include <sstream>

namespace prv {
namespace {

TopResponse sample() {
    TopResponse t;
    t.from = "Ann \\ <ann@example.org>\twith a tab";
    t.subject = "two\r\nlines";
    t.date = "";  // present and empty is not absent
    t.bodyLines = {"first", "", "back\\slash"};
    return t;
}

void expectSame(const std::optional<TopResponse>& got, const TopResponse& want) {
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->to, want.to);
    EXPECT_EQ(got->from, want.from);
    EXPECT_EQ(got->date, want.date);
    EXPECT_EQ(got->subject, want.subject);
    EXPECT_EQ(got->bodyLines, want.bodyLines);
}

TEST(HeaderCache, EntriesAreFoundByMailboxUidlAndBodyLines) {
    HeaderCache c;
    c.store("box", "u1", 3, sample());
    expectSame(c.find("box", "u1", 3), sample());
    EXPECT_FALSE(c.find("box", "u1", 2)) << "asked with other body lines";
    EXPECT_FALSE(c.find("other", "u1", 3));
    EXPECT_FALSE(c.find("box", "u2", 3));
    c.store("box", "u2", 3, sample());
    c.keepOnly("box", {"u2"});
    EXPECT_FALSE(c.find("box", "u1", 3));
    EXPECT_TRUE(c.find("box", "u2", 3));
}

TEST(HeaderCache, StaysWithinItsBytes) {
    HeaderCache c(1000);
    TopResponse big;
    big.subject = std::string(300, 's');
    for (int i = 0; i < 10; ++i) c.store("box", "u" + std::to_string(i), 0, big);
    EXPECT_LE(c.bytes(), 1000u);
    EXPECT_GT(c.entries(), 0u);
    EXPECT_LT(c.entries(), 10u);
}

TEST(HeaderCache, FileFormReadsBackAndRefusesAnythingElse) {
    HeaderCache c;
    c.store("id\nserver\nuser", "u\t1", 3, sample());
    c.store("id\nserver\nuser", "u2", 0, TopResponse{});
    HeaderCache back;
    ASSERT_TRUE(back.read(c.write()));
    expectSame(back.find("id\nserver\nuser", "u\t1", 3), sample());
    EXPECT_TRUE(back.find("id\nserver\nuser", "u2", 0));
    std::istringstream file(c.write());
    HeaderCache fromFile;
    ASSERT_TRUE(fromFile.readFrom(file));
    expectSame(fromFile.find("id\nserver\nuser", "u\t1", 3), sample());
    EXPECT_TRUE(fromFile.find("id\nserver\nuser", "u2", 0));
    EXPECT_EQ(fromFile.entries(), 2u);

    const std::string good = c.write();
    for (const std::string& bad :
         {std::string("something else\n"), good.substr(0, good.size() - 1),
          good + "X\n",
          std::string("prvln32 header cache 1\nU\tu\t0\t-\t-\t-\t-\n"),
          std::string("prvln32 header cache 1\nM\tb\nU\tu\t0\t+\\q\t-\t-\t-\n"),
          std::string("prvln32 header cache 1\nM\tb\nU\tu\t1\t-\t-\t-\t-\tone\ttwo\n")}) {
        HeaderCache r;
        EXPECT_FALSE(r.read(bad)) << bad;
        EXPECT_EQ(r.entries(), 0u);
        std::istringstream file(bad);
        EXPECT_FALSE(r.readFrom(file)) << bad;
        EXPECT_EQ(r.entries(), 0u);
    }
}

}  // namespace
}  // namespace prv
