#include "core/pop3/header_cache.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "tests/support/temp_dir.h"

namespace prv {
namespace {

TopResponse sample() {
    TopResponse t;
    t.from = "Ann \\ <ann@example.org>\twith a tab";
    t.subject = "two\r\nlines";
    t.date = "";  // present and empty is not absent
    // What an automatic reply is decided by comes back too.
    t.replyTo = "<desk@example.org>";
    t.messageId = "<1@example.org>";
    t.listId = "<dev.lists.example.org>";
    t.bodyLines = {"first", "", "back\\slash"};
    return t;
}

// A cache whose mailbox `box` was listed with these UIDLs.
HeaderCache listed(const std::string& box, const std::unordered_set<std::string_view>& uidls,
                   std::size_t maxBytes = HeaderCache::kDefaultMaxBytes) {
    HeaderCache c(maxBytes);
    c.keepOnly(box, uidls);
    return c;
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
    EXPECT_EQ(repliedMessageOf(*got).replyTo, want.replyTo);
    EXPECT_EQ(repliedMessageOf(*got).messageId, want.messageId);
    EXPECT_EQ(repliedMessageOf(*got).listId, want.listId);
    EXPECT_EQ(repliedMessageOf(*got).returnPath, want.returnPath);
    EXPECT_EQ(got->bodyLines, want.bodyLines);
}

TEST(HeaderCache, EntriesAreFoundByMailboxUidlAndBodyLines) {
    HeaderCache c = listed("box", {"u1", "u2"});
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

// Entries follow the server's last listing: none for a mailbox it has not
// listed, no more than it listed, and the whole within the ceiling.
TEST(HeaderCache, HoldsWhatTheServerListedAndStaysWithinItsBytes) {
    HeaderCache c;
    c.store("box", "u1", 3, sample());
    EXPECT_EQ(c.entries(), 0u) << "before a listing";
    c.keepOnly("box", {"u1", "u2"});
    for (const char* uidl : {"u1", "u2", "u3", "u1"}) c.store("box", uidl, 3, sample());
    EXPECT_EQ(c.entries(), 2u) << "a third entry for a listing of two";
    EXPECT_FALSE(c.find("box", "u3", 3));
    TopResponse huge;
    huge.subject = std::string(HeaderCache::kMaxEntryBytes, 's');
    c.keepOnly("box", {"u1", "u2", "big"});
    c.store("box", "big", 0, huge);
    EXPECT_FALSE(c.find("box", "big", 0)) << "larger than an entry may be";

    TopResponse big;
    big.subject = std::string(300, 's');
    std::vector<std::string> uidls;
    for (int i = 0; i < 10; ++i) uidls.push_back("u" + std::to_string(i));
    HeaderCache small = listed("box", {uidls.begin(), uidls.end()}, 1000);
    for (const std::string& uidl : uidls) small.store("box", uidl, 0, big);
    EXPECT_LE(small.bytes(), 1000u);
    EXPECT_GT(small.entries(), 0u);
    EXPECT_LT(small.entries(), 10u);
}

// A mailbox that is gone from the settings, or was edited (another key),
// takes its entries along; a cache read back unchanged need not be written.
TEST(HeaderCache, MailboxesOutsideTheSettingsGoAndAnUnchangedCacheSaysSo) {
    HeaderCache c = listed("kept", {"u1"});
    c.keepOnly("gone", {"u1"});
    c.store("kept", "u1", 3, sample());
    c.store("gone", "u1", 3, sample());
    EXPECT_TRUE(c.changed());
    HeaderCache back;
    ASSERT_TRUE(back.read(c.write()));
    EXPECT_FALSE(back.changed());
    back.keepOnly("kept", {"u1"});
    back.keepMailboxes({"kept"});
    EXPECT_TRUE(back.changed());
    EXPECT_TRUE(back.find("kept", "u1", 3));
    EXPECT_FALSE(back.find("gone", "u1", 3));
    EXPECT_EQ(back.entries(), 1u);
    back.store("gone", "u2", 3, sample());
    EXPECT_EQ(back.entries(), 1u) << "its listing went with it";

    HeaderCache again;
    ASSERT_TRUE(again.read(back.write()));
    again.keepOnly("kept", {"u1"});
    again.keepMailboxes({"kept"});
    again.store("kept", "u1", 3, sample());
    EXPECT_FALSE(again.changed()) << "the same listing, the same entry";
}

TEST(HeaderCache, FileFormReadsBackAndRefusesAnythingElse) {
    HeaderCache c = listed("id\nserver\nuser", {"u\t1", "u2"});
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
    const std::string heading = good.substr(0, good.find('\n') + 1);
    const std::string noFields = "\t-\t-\t-\t-\t-\t-\t-\t-\t-\t-\t-\t-";
    for (const std::string& bad :
         {std::string("something else\n"), good.substr(0, good.size() - 1),
          good + "X\n", good + "\n",
          heading + "U\tu\t0" + noFields + "\n",                       // no mailbox
          heading + "M\tb\nU\tu\t0\t+\\q" + noFields.substr(2) + "\n",  // no such escape
          heading + "M\tb\nU\tu\t0" + noFields.substr(2) + "\n",          // a field short
          heading + "M\tb\nU\tu\t1" + noFields + "\tone\ttwo\n",         // a body line too many
          // The form before the fields of automatic replies came in.
          std::string("prvln32 header cache 1\nM\tb\nU\tu\t0\t-\t-\t-\t-\n")}) {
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
    HeaderCache small = listed("box", {"u1"}, kBound);
    small.store("box", "u1", 0, TopResponse{});
    const std::string good = small.write();
    std::string shortLines = good.substr(0, good.find('\n') + 1);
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
