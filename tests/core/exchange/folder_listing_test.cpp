// Listing every store and folder of a session: order, indentation and what
// an unreadable store or folder leaves out.
#include <gtest/gtest.h>

#include <map>

#include "core/exchange/folder_listing.h"
#include "tests/support/temp_dir.h"

namespace prv {
namespace {

// A folder tree in memory; a field set to "!" cannot be read.
struct FakeFolderData {
    // The fake classes keep references into these structs, so the tree has to stay alive and
    // unchanged while a listing walks it.
    std::string name, id, storeId;
    std::vector<FakeFolderData> children;
    // The children are still there; only the question of how many there are goes unanswered.
    bool countFails = false;
    // The default 0 breaks nothing, since folder() counts from 1 and refuses lower numbers anyway.
    int missingChild = 0;  // this subfolder (from 1) cannot be opened
};

// Just the exact text "!" stands for a failed read. An empty string is still a successful read of
// an empty value.
std::optional<std::string> readable(const std::string& v) {
    return v == "!" ? std::nullopt : std::optional<std::string>(v);
}

class FakeFolder final : public ExchangeFolder {
public:
    explicit FakeFolder(const FakeFolderData& d) : d_(d) {}
    std::optional<std::string> name() override { return readable(d_.name); }
    std::optional<std::string> id() override { return readable(d_.id); }
    std::optional<std::string> storeId() override { return readable(d_.storeId); }
    std::optional<int> folderCount() override {
        if (d_.countFails) return std::nullopt;
        return static_cast<int>(d_.children.size());
    }
    std::unique_ptr<ExchangeFolder> folder(int j) override {
        // A number outside 1..size gives the same null as the broken subfolder, so a listing that
        // counts wrongly shows up as a reported error.
        if (j == d_.missingChild || j < 1 || j > static_cast<int>(d_.children.size())) return nullptr;
        // The new folder refers to the child inside its parent's data rather than to a copy, so it
        // outlives the parent FakeFolder but not the data.
        return std::make_unique<FakeFolder>(d_.children[static_cast<std::size_t>(j - 1)]);
    }
    std::unique_ptr<ExchangeMessages> messages() override { return nullptr; }

private:
    const FakeFolderData& d_;
};

struct FakeStoreData {
    std::string name, id;
    // Without a root, rootFolder() returns null.
    std::optional<FakeFolderData> root;
    // When set, store() returns null, as if the store could not be opened at all.
    bool empty = false;
};

class FakeStore final : public ExchangeStore {
public:
    explicit FakeStore(const FakeStoreData& d) : d_(d) {}
    std::optional<std::string> name() override { return readable(d_.name); }
    std::optional<std::string> id() override { return readable(d_.id); }
    std::unique_ptr<ExchangeFolder> rootFolder() override {
        return d_.root ? std::make_unique<FakeFolder>(*d_.root) : nullptr;
    }

private:
    const FakeStoreData& d_;
};

class FakeSession final : public ExchangeSession {
public:
    // The session owns the store data, and each store and folder it hands out points into it, so
    // the session must outlive them.
    explicit FakeSession(std::vector<FakeStoreData> stores) : stores_(std::move(stores)) {}
    bool logOn(const std::string&, const std::string&) override { return true; }
    bool logOnChoosingProfile() override { return true; }
    std::optional<std::string> currentUserName() override { return "Ann"; }
    std::optional<int> storeCount() override {
        if (storesFail) return std::nullopt;
        return static_cast<int>(stores_.size());
    }
    std::unique_ptr<ExchangeStore> store(int i) override {
        // Stores count from 1. at() throws for 0 or for a number past the end, so a listing that
        // oversteps storeCount() fails the test.
        const FakeStoreData& d = stores_.at(static_cast<std::size_t>(i - 1));
        return d.empty ? nullptr : std::make_unique<FakeStore>(d);
    }
    ExchangeFolderLookup folder(const std::string&, const std::string&) override { return {nullptr, true}; }
    void logOff() override {}

    // Makes storeCount() fail although the stores themselves are still held.
    bool storesFail = false;

private:
    std::vector<FakeStoreData> stores_;
};

FakeFolderData oneFolderWithTwoSubfolders() {
    return {"Top", "R1", "S1", {{"Work", "F1", "S1", {{"Plans", "F2", "S1"}, {"Notes", "F3", "S1"}}}}};
}

// The store's name is not indented, the root gets one blank and each level below three more: 0, 1,
// 4, 7. The store's line repeats its own id as folder id and has 0 as its last field, where
// folders have 1.
TEST(FolderListing, StoreWithNestedFoldersGivesTheFiveLinesInDepthFirstOrder) {
    FakeSession session({{"Ann's store", "S1", oneFolderWithTwoSubfolders()}});
    std::vector<std::string> errors;
    const auto entries = listAllFolders(session, [&](const std::string& m) { errors.push_back(m); }).value();
    const std::vector<FolderInfo> expected = {
        {"Ann's store", "S1", "S1", 0, 0},
        {" Top", "R1", "S1", 0, 1},
        {"    Work", "F1", "S1", 0, 1},
        {"       Plans", "F2", "S1", 0, 1},
        {"       Notes", "F3", "S1", 0, 1},
    };
    EXPECT_EQ(entries, expected);
    EXPECT_TRUE(errors.empty());

    // The listing also has to survive a save and a read, leading blanks included, because they
    // alone carry the depth.
    test::TempDir dir;
    ASSERT_TRUE(saveFolderSelection(dir.path().string() + "/", "ID", entries).ok);
    EXPECT_EQ(readFolderSelection(dir.path().string() + "/", "ID"), expected);
}

// The result is nullopt and not an empty list, although a readable store is there: a failed count
// must not look like a session without stores.
TEST(FolderListing, SessionThatCannotCountItsStoresGivesNoListing) {
    FakeSession session({{"Store", "S1", oneFolderWithTwoSubfolders()}});
    session.storesFail = true;
    EXPECT_EQ(listAllFolders(session, nullptr), std::nullopt);
}

TEST(FolderListing, SubtreeFollowsEachFolderBeforeItsNextSibling) {
    FakeFolderData root{"Root", "R", "S", {{"A", "A", "S", {{"A1", "A1", "S"}}}, {"B", "B", "S"}}};
    FakeSession session({{"Store", "S", root}});
    std::vector<std::string> names;
    // The listing needs a name of its own: looping straight over value() of the temporary would
    // leave the loop with a destroyed vector.
    const auto listing = listAllFolders(session, nullptr);
    for (const FolderInfo& e : listing.value()) names.push_back(e.displayName);
    EXPECT_EQ(names, (std::vector<std::string>{"Store", " Root", "    A", "       A1", "    B"}));
}

TEST(FolderListing, UnreadableStoresAreSkippedSilently) {
    // The first store cannot be opened. The second has an unreadable name, which drops its whole
    // tree although the folders in it could be read. Neither stops the third from being listed.
    FakeSession session({{"", "", std::nullopt, true},
                         {"!", "S2", oneFolderWithTwoSubfolders()},
                         {"Third", "S3", FakeFolderData{"Top", "R3", "S3"}}});
    std::vector<std::string> errors;
    const auto entries = listAllFolders(session, [&](const std::string& m) { errors.push_back(m); }).value();
    const std::vector<FolderInfo> expected = {{"Third", "S3", "S3", 0, 0}, {" Top", "R3", "S3", 0, 1}};
    EXPECT_EQ(entries, expected);
    EXPECT_TRUE(errors.empty());
}

// How much is lost depends on the step that fails. Without a name or an id the folder gets no
// line; when its count or one of its subfolders fails, its own line is already in the list and
// stays. In each case the sibling "Next" still follows.
TEST(FolderListing, UnreadableFolderIsReportedAndItsSubtreeLeftOut) {
    struct Case {
        const char* what;
        FakeFolderData broken;
        std::vector<std::string> names;
        std::string error;
    };
    const FakeFolderData child{"Sub", "C", "S"};
    // The error ends with the indented name when that was read, and with nothing when the name
    // itself failed. In the last case Work claims two subfolders and the second cannot be opened,
    // so "Sub" appears once and the error names Work, the parent.
    const Case cases[] = {
        {"name", {"!", "W", "S", {child}}, {"Store", " Root", "    Next"}, "Error in AddAllFolders for:"},
        {"id", {"Work", "!", "S", {child}}, {"Store", " Root", "    Next"}, "Error in AddAllFolders for:    Work"},
        {"count", {"Work", "W", "S", {child}, true}, {"Store", " Root", "    Work", "    Next"},
         "Error in AddAllFolders for:    Work"},
        {"subfolder", {"Work", "W", "S", {child, child}, false, 2},
         {"Store", " Root", "    Work", "       Sub", "    Next"}, "Error in AddAllFolders for:    Work"},
    };
    for (const Case& c : cases) {
        FakeFolderData root{"Root", "R", "S", {c.broken, {"Next", "N", "S"}}};
        FakeSession session({{"Store", "S", root}});
        std::vector<std::string> errors;
        std::vector<std::string> names;
        const auto listing = listAllFolders(session, [&](const std::string& m) { errors.push_back(m); });
        for (const FolderInfo& e : listing.value()) {
            names.push_back(e.displayName);
        }
        EXPECT_EQ(names, c.names) << c.what;
        // Comparing with a list of one also proves that Root does not report its child's failure a
        // second time.
        EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.what;
    }
}

}  // namespace
}  // namespace prv
