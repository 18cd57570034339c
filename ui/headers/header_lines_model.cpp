#include "ui/headers/header_lines_model.h"

#include "widgets/common/display_text.h"

namespace prv {

HeaderLinesModel::HeaderLinesModel(const HeaderLines& lines, QObject* parent)
    : QAbstractListModel(parent), lines_(lines), rows_(lines.size()) {
    measure(0, rows_);
}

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
    case LongestRowRole:
        return longestRow_;
    case Qt::ToolTipRole: {
        // The whole line, for lines wider than the list. Escaped, since a
        // tool tip would take a server's text for markup.
        QString text = displayText(lines_.text(row)).trimmed();
        if (text.isEmpty()) return {};
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
        return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
    }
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
        const int from = rows_;
        rows_ = size;
        measure(from, rows_);
        endInsertRows();
    }
    if (line >= 0 && line < rows_) {
        if (line == longestRow_) {
            longestLength_ = 0;
            measure(0, rows_);  // the longest may have shrunk
        } else {
            measure(line, line + 1);
        }
        const QModelIndex changed = index(line);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }
}

void HeaderLinesModel::clearLines() {
    beginResetModel();
    rows_ = lines_.size();
    longestRow_ = 0;
    longestLength_ = 0;
    measure(0, rows_);
    endResetModel();
}

std::size_t HeaderLinesModel::lengthOf(int row) const {
    return lines_.textSize(row);
}

void HeaderLinesModel::measure(int from, int to) {
    for (int row = from; row < to; ++row) {
        const std::size_t length = lengthOf(row);
        if (length > longestLength_) {
            longestLength_ = length;
            longestRow_ = row;
        }
    }
}

void HeaderLinesModel::repaintAll() {
    if (rows_ == 0) return;
    emit dataChanged(index(0), index(rows_ - 1));
}

}  // namespace prv
