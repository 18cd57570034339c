#pragma once
// An IMAP account as the Exchange folder list shows it: one store (the
// account), its root folder, and below it the server's hierarchy, each level
// a folder indented by three blanks more than its parent, INBOX first, then
// by name; depth first, each folder followed by its subtree. Levels the
// server does not list stand as folders without messages.
//
// Built without recursion and in memory that grows with the names' length,
// not with their depth squared, however deep a hierarchy a server sends.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/imap/imap_session.h"

namespace prv {

struct ImapListedFolder {
    std::string displayName;  // indented; modified UTF-7 decoded, control characters made visible
    std::string folderId;
    std::string storeId;
    bool isFolder = true;     // false for the store's line
    int depth = 0;            // -1 for the store, 0 for the root, 1 for its folders, ...
    // Index in the session's listing; kNoFolder for the store, the root and
    // levels the server did not list.
    std::size_t folder = kNoFolder;
    static constexpr std::size_t kNoFolder = static_cast<std::size_t>(-1);
};

// The id a folder selection keeps: the server's MAILBOXID, which stays when
// the folder is renamed, else its name with any "[=]" spelled "[&AD0-]".
std::string imapFolderId(const ImapFolderInfo& folder);
std::string imapNameId(std::string_view name);

// The name of one level as a person reads it.
std::string imapLevelDisplayName(std::string_view level);

std::vector<ImapListedFolder> imapFolderTree(const std::vector<ImapFolderInfo>& folders, std::string_view storeName,
                                             std::string_view storeId);

struct ImapSelectedFolder {
    std::string folderId;
    std::string storeId;
};

struct ImapFoldersToCheck {
    std::vector<std::size_t> folders;  // indices in the listing, in the selection's order
    bool missing = false;              // a selected folder is not on the server any more
};

// The selected folders of this store, found by id: a MAILBOXID, or a name
// saved before the server gave ids. Folders of other stores are skipped.
ImapFoldersToCheck imapFoldersToCheck(const std::vector<ImapFolderInfo>& folders,
                                      const std::vector<ImapSelectedFolder>& selection, std::string_view storeId);

}  // namespace prv
