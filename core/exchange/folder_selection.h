#pragma once
// The Exchange folders a mailbox checks: one entry per store and folder, kept
// in a small text file per mailbox named after its identifier.
#include <string>
#include <string_view>
#include <vector>

namespace prv {

struct FolderInfo {
    std::string displayName;  // store name, or folder name indented by depth
    std::string folderId;     // for a store: the store's ID
    std::string storeId;      // the store holding the folder (a store: itself)
    int checked = 0;          // 1 when ticked
    int folderFlag = 0;       // 1 for a folder, 0 for a store

    bool operator==(const FolderInfo&) const = default;
};

inline constexpr std::string_view kFolderFieldSeparator = "[=]";

// directory (ending in "/") + identifier + ".mpi"; empty when the identifier
// could name a file outside the directory.
std::string folderSelectionFileName(const std::string& directory, std::string_view mailboxId);

// One line of the file: the pieces before the first five separators become
// the five fields in order; fields without a piece keep their value, and text
// after the last separator is ignored.
void readFolderLine(std::string_view line, FolderInfo& entry);
// The line without its line end; every field is followed by the separator.
// A field's line ends and NULs are written as blanks and a separator inside
// it as "[-]", so that every entry reads back as it was written.
std::string folderLine(const FolderInfo& entry);

// The saved selection; a missing or unreadable file gives an empty list.
std::vector<FolderInfo> readFolderSelection(const std::string& directory, std::string_view mailboxId);

struct FolderSaveResult {
    bool ok = false;
    std::string error;
};

// Rewrites the whole file, one CR LF line per entry in order.
FolderSaveResult saveFolderSelection(const std::string& directory, std::string_view mailboxId,
                                     const std::vector<FolderInfo>& entries);

// A fresh listing with the saved ticks: an entry is ticked when a saved entry
// with the same folder ID is ticked. Everything else comes from the listing.
std::vector<FolderInfo> mergeSavedTicks(std::vector<FolderInfo> listing,
                                        const std::vector<FolderInfo>& saved);

}  // namespace prv
