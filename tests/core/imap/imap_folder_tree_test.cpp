#include "core/imap/imap_folder_tree.h"

#include <gtest/gtest.h>

namespace prv {
namespace {

ImapFolderInfo folder(std::string name, std::string id = {}, bool selectable = true) {
    ImapFolderInfo f;
    f.name = std::move(name);
    f.delimiter = '/';
    f.mailboxId = std::move(id);
    f.selectable = selectable;
    return f;
}

std::vector<std::string> shown(const std::vector<ImapListedFolder>& listing) {
    std::vector<std::string> out;
    for (const ImapListedFolder& l : listing) out.push_back(l.displayName + "|" + l.folderId);
    return out;
}

// The store, the root, INBOX first and then by name, each level three blanks
// further in, a level the server did not list standing in for its children.
TEST(ImapFolderTree, ListsDepthFirstWithIndentation) {
    const std::vector<ImapFolderInfo> folders{
        folder("Work/Clients/ACME", "F3"), folder("archive"), folder("INBOX", "F1"),
        folder("Entw&APw-rfe"),            folder("Work", "F2")};
    EXPECT_EQ(shown(imapFolderTree(folders, "bob@mail.example", "bob@mail.example")),
              (std::vector<std::string>{
                  "bob@mail.example|bob@mail.example",
                  " Mailboxes|",
                  "    INBOX|F1",
                  "    archive|archive",
                  "    Entw\xC3\xBC" "rfe|Entw&APw-rfe",
                  "    Work|F2",
                  "       Clients|Work/Clients",
                  "          ACME|F3",
              }));
}

// The deepest name the session lists (500 levels in 999 bytes) needs no
// recursion, and the levels of names that share a parent are one node.
TEST(ImapFolderTree, DeepHierarchiesNeedNoRecursion) {
    std::string name = "a";
    for (int i = 1; i < 500; ++i) name += "/a";
    ASSERT_LE(name.size(), kMaxImapFolderName);
    const auto listing = imapFolderTree({folder(name), folder(name + "b")}, "s", "s");
    ASSERT_EQ(listing.size(), 2 + 500 + 1u);
    EXPECT_EQ(listing[501].folder, 0u);
    EXPECT_EQ(listing[501].displayName, std::string(1 + 3 * 500, ' ') + "a");
    EXPECT_EQ(listing[502].displayName, std::string(1 + 3 * 500, ' ') + "ab");
}

TEST(ImapFolderTree, NamesShowNoControlCharacters) {
    EXPECT_EQ(imapLevelDisplayName("&AAoADQ-x"), "\xEF\xBF\xBD\xEF\xBF\xBDx");
    EXPECT_EQ(imapLevelDisplayName("Caf\xE9"), "Caf\xC3\xA9");  // not modified UTF-7: shown as Latin-1
    EXPECT_EQ(imapLevelDisplayName("&-[=]"), "&[=]");
}

// A ticked folder is found by its MAILBOXID after a rename, and by its name
// when it was saved before the server gave ids; one that is gone is told.
TEST(ImapFolderTree, SelectedFoldersAreFoundByIdThenName) {
    const std::vector<ImapFolderInfo> folders{folder("INBOX", "F1"), folder("Renamed", "F2"), folder("Plain")};
    const auto found = imapFoldersToCheck(
        folders, {{"F2", "s"}, {"Plain", "s"}, {"INBOX", "other store"}, {"F1", "s"}}, "s");
    EXPECT_EQ(found.folders, (std::vector<std::size_t>{1, 2, 0}));
    EXPECT_FALSE(found.missing);
    EXPECT_TRUE(imapFoldersToCheck(folders, {{"F9", "s"}}, "s").missing);
}

// A name holding the selection file's separator gets an id without it, and
// is found by that id.
TEST(ImapFolderTree, AnIdNeverHoldsTheSeparator) {
    const std::vector<ImapFolderInfo> folders{folder("a[=]b")};
    const auto listing = imapFolderTree(folders, "s", "s");
    EXPECT_EQ(listing.back().folderId, "a[&AD0-]b");
    EXPECT_EQ(listing.back().displayName, "    a[=]b");
    EXPECT_EQ(imapFoldersToCheck(folders, {{"a[&AD0-]b", "s"}}, "s").folders, std::vector<std::size_t>{0});
}

}  // namespace
}  // namespace prv
