#include "core/pop3/header_cache.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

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

// The text as a file of its own, read back through readFile().
bool readThroughFile(HeaderCache& cache, const std::string& text) {
    const test::TempDir dir{"prv-cache"};
    const std::string path = dir.file("headers.cache");
    std::ofstream(path, std::ios::binary) << text;
    return cache.readFile(path);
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
    HeaderCache fromFile;
    ASSERT_TRUE(readThroughFile(fromFile, c.write()));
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
        EXPECT_FALSE(readThroughFile(r, bad)) << bad;
        EXPECT_EQ(r.entries(), 0u);
    }
}

// A file is refused as soon as a line or the text passes the bound, so
// that reading never holds more; only a regular file is read at all.
TEST(HeaderCache, FileIsBoundedWhileReadAndOnlyARegularFileIsRead) {
    constexpr std::size_t kBound = 1000;
    HeaderCache small(kBound);
    small.store("box", "u1", 0, TopResponse{});
    const std::string good = small.write();
    std::string shortLines = "prvln32 header cache 1\n";
    while (shortLines.size() <= 2 * kBound) shortLines += "M\tbox\n";
    struct Case {
        const char* what;
        std::string text;
        bool read;
    } cases[] = {
        {"the file form", good, true},
        {"no line end at all", std::string(3 * kBound, 'x'), false},
        {"a line longer than the bound", good + "M\t" + std::string(kBound, 'b') + "\n", false},
        {"valid lines past twice the bound", shortLines, false},
    };
    for (const Case& c : cases) {
        HeaderCache r(kBound);
        EXPECT_EQ(readThroughFile(r, c.text), c.read) << c.what;
        EXPECT_EQ(r.entries(), c.read ? 1u : 0u) << c.what;
    }

    const test::TempDir dir{"prv-cache"};
    const std::filesystem::path endless = dir.path() / "endless";
    std::filesystem::create_symlink("/dev/zero", endless);
    const std::filesystem::path pipe = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::filesystem::path& path : {endless, pipe, dir.path() / "missing", dir.path()}) {
        HeaderCache r(kBound);
        EXPECT_FALSE(r.readFile(path.string())) << path;
    }
}

}  // namespace
}  // namespace prv
