#include "config/mailboxes/file_browse.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QStringList>

#include "widgets/common/display_text.h"

namespace prv {

const char* const kBrowseFilters = "Movies (*.avi);;Sounds (*.wav);;Programs (*);;All files (*)";

namespace {

// Programs on this system carry no extension: while the programs filter is
// chosen, only folders and files with the execute bit show.
class ExecutableFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setActive(bool active) {
        active_ = active;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        if (!active_) return true;
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files) return true;
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        return info.isDir() || (info.isFile() && info.isExecutable());
    }

private:
    bool active_ = false;
};

}  // namespace

std::string commandProgramPart(std::string_view field) {
    if (field.size() < 2) return {};
    if (field.front() == '"') {
        const auto close = field.find('"', 1);
        return std::string(field.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }
    const auto blank = field.find(' ', 1);
    return std::string(field.substr(0, blank));
}

std::string browsedFieldText(const std::string& field, const std::optional<std::string>& chosen) {
    if (!chosen || *chosen == commandProgramPart(field)) return field;
    if (chosen->find(' ') != std::string::npos && chosen->front() != '"') return '"' + *chosen + '"';
    return *chosen;
}

std::optional<std::string> chooseFileWithDialog(QWidget* parent, BrowseFilter filter,
                                                const std::string& startFile) {
    const QStringList filters = QString::fromLatin1(kBrowseFilters).split(QStringLiteral(";;"));
    const int index = static_cast<int>(filter) - 1;
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The desktop's own dialog would not apply the execute-bit filter.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* executables = new ExecutableFilter(&dialog);
    dialog.setProxyModel(executables);
    const QString programs = filters.value(static_cast<int>(BrowseFilter::Programs) - 1);
    QObject::connect(&dialog, &QFileDialog::filterSelected, executables,
                     [executables, programs](const QString& chosen) { executables->setActive(chosen == programs); });
    dialog.setNameFilters(filters);
    if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters[index]);
    executables->setActive(dialog.selectedNameFilter() == programs);
    if (!startFile.empty()) dialog.selectFile(displayText(startFile));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return storedText(dialog.selectedFiles().front());
}

std::string browseForFile(const FileChooser& chooser, QWidget* parent, BrowseFilter filter,
                          const std::string& field) {
    const std::string start = commandProgramPart(field);
    return browsedFieldText(field, chooser(parent, filter, start));
}

std::string browseForFile(QWidget* parent, BrowseFilter filter, const std::string& field) {
    return browseForFile(FileChooser(chooseFileWithDialog), parent, filter, field);
}

}  // namespace prv
