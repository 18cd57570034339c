#pragma once
// The tickable Exchange folder list: each item holds its folder entry.
#include <vector>

#include "core/exchange/folder_selection.h"

class QListWidget;
class QListWidgetItem;

namespace prv {

// Replaces the items with one per entry, ticked when its checked field is 1.
void showFolderEntries(QListWidget& list, const std::vector<FolderInfo>& entries);
// The entries in list order, checked set from each item's tick.
std::vector<FolderInfo> folderEntries(const QListWidget& list);
// A top-level entry (no leading blank) passes its tick to the entries below
// it that begin with a blank, up to the next top-level entry.
void passTickToSubfolders(QListWidget& list, const QListWidgetItem& changed);

}  // namespace prv
