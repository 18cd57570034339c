#include "ui/headers/header_lines_model.h"

#include "widgets/common/display_text.h"

namespace prv {

HeaderLinesModel::HeaderLinesModel(const HeaderLines& lines, QObject* parent)
    : QAbstractListModel(parent), lines_(lines), rows_(lines.size()) {}

int HeaderLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant HeaderLinesModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= rows_ || row >= lines_.size()) return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(lines_.text(row));
    case LineCodeRole:
        return lines_.code(row);
    default:
        return {};
    }
}

void HeaderLinesModel::refreshLine(int line) {
    const int size = lines_.size();
    if (size < rows_) {
        // The list shrank behind our back: only a reset tells the view.
        clearLines();
        return;
    }
    if (size > rows_) {
        beginInsertRows(QModelIndex(), rows_, size - 1);
        rows_ = size;
        endInsertRows();
    }
    if (line >= 0 && line < rows_) {
        const QModelIndex changed = index(line);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }
}

void HeaderLinesModel::clearLines() {
    beginResetModel();
    rows_ = lines_.size();
    endResetModel();
}

void HeaderLinesModel::repaintAll() {
    if (rows_ == 0) return;
    emit dataChanged(index(0), index(rows_ - 1));
}

}  // namespace prv
