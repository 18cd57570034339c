#pragma once
// Every store and folder a session offers, depth first, as folder entries.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/exchange/exchange_session.h"
#include "core/exchange/folder_selection.h"

namespace prv {

// Receives "Error in AddAllFolders for:" followed by the display name built
// so far, for each folder that could not be read.
using FolderListingError = std::function<void(const std::string& message)>;

// Stores unindented; a store's root folder with one blank, each level below
// three blanks more. An unreadable store is skipped; an unreadable folder is
// reported and its subtree left out. Nothing when the stores cannot be
// counted: the session failed.
std::optional<std::vector<FolderInfo>> listAllFolders(ExchangeSession& session, const FolderListingError& onError);

}  // namespace prv
