/*
 * Flattens the session's stores and their folder trees into one list, each parent ahead of its
 * children. listAllFolders() adds the store entries and addFolder() descends from each root,
 * widening the indent by level.
 */
#include "core/exchange/folder_listing.h"

namespace prv {

namespace {

void addFolder(ExchangeFolder& folder, const std::string& indent, std::vector<FolderInfo>& out,
               const FolderListingError& onError) {
    std::string displayName;
    // Holds displayName by reference, so the message names the folder once its name is read and
    // ends at the colon before that.
    auto fail = [&] {
        if (onError) onError("Error in AddAllFolders for:" + displayName);
    };
    const auto name = folder.name();
    if (!name) return fail();
    displayName = indent + *name;
    const auto id = folder.id();
    const auto storeId = folder.storeId();
    if (!id || !storeId) return fail();
    // Added before the subfolders are counted, so a folder stays listed even when what lies below
    // it cannot be read.
    out.push_back({displayName, *id, *storeId, 0, 1});
    const auto count = folder.folderCount();
    if (!count) return fail();
    for (int j = 1; j <= *count; ++j) {
        auto sub = folder.folder(j);
        if (!sub) return fail();
        addFolder(*sub, indent + "   ", out, onError);
    }
}

}  // namespace

std::optional<std::vector<FolderInfo>> listAllFolders(ExchangeSession& session, const FolderListingError& onError) {
    const auto stores = session.storeCount();
    if (!stores) return std::nullopt;
    std::vector<FolderInfo> out;
    for (int i = 1; i <= *stores; ++i) {
        auto store = session.store(i);
        if (!store) continue;
        const auto name = store->name();
        const auto id = store->id();
        if (!name || !id) continue;
        out.push_back({*name, *id, *id, 0, 0});
        if (auto root = store->rootFolder()) addFolder(*root, " ", out, onError);
    }
    return out;
}

}  // namespace prv
