#include "config/mailboxes/file_browse.h"

#include <QFileDialog>
#include <QStringList>

#include "widgets/common/display_text.h"

namespace prv {

const char* const kBrowseFilters =
    "Movies (*.avi);;Sounds (*.wav);;Programs (*.exe *.bat *.com *.lnk *.pif *.sh);;All files (*)";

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
    dialog.setNameFilters(filters);
    if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters[index]);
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
