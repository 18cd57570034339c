#include "config/mailboxes/folder_list.h"

#include <QListWidget>
#include <QSignalBlocker>

#include "widgets/common/display_text.h"

namespace prv {

namespace {

enum Role { DisplayBytes = Qt::UserRole, FolderId, StoreId, FolderFlag };

QByteArray bytes(const std::string& text) { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); }
std::string text(const QVariant& value) { return value.toByteArray().toStdString(); }

bool beginsWithBlank(const QListWidgetItem& item) {
    return item.data(DisplayBytes).toByteArray().startsWith(' ');
}

}  // namespace

void showFolderEntries(QListWidget& list, const std::vector<FolderInfo>& entries) {
    const QSignalBlocker quiet(list);
    list.clear();
    for (const FolderInfo& entry : entries) {
        auto* item = new QListWidgetItem(displayText(entry.displayName), &list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setData(DisplayBytes, bytes(entry.displayName));
        item->setData(FolderId, bytes(entry.folderId));
        item->setData(StoreId, bytes(entry.storeId));
        item->setData(FolderFlag, entry.folderFlag);
        item->setCheckState(entry.checked == 1 ? Qt::Checked : Qt::Unchecked);
    }
}

std::vector<FolderInfo> folderEntries(const QListWidget& list) {
    std::vector<FolderInfo> out;
    for (int row = 0; row < list.count(); ++row) {
        const QListWidgetItem* item = list.item(row);
        out.push_back({text(item->data(DisplayBytes)), text(item->data(FolderId)), text(item->data(StoreId)),
                       item->checkState() == Qt::Checked ? 1 : 0, item->data(FolderFlag).toInt()});
    }
    return out;
}

void passTickToSubfolders(QListWidget& list, const QListWidgetItem& changed) {
    if (beginsWithBlank(changed)) return;
    const QSignalBlocker quiet(list);
    for (int row = list.row(&changed) + 1; row < list.count(); ++row) {
        QListWidgetItem* item = list.item(row);
        if (!beginsWithBlank(*item)) break;
        item->setCheckState(changed.checkState());
    }
}

}  // namespace prv
