#pragma once
// The header lines as a list model. Rows follow the host's list as it is
// told of changes: appends insert rows, a changed line is a data change, a
// cleared list a reset. Rows are never rebuilt per append, so large checks
// fill in time proportional to the lines added.
#include <QAbstractListModel>

#include "core/session/header_lines.h"

namespace prv {

class HeaderLinesModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int LineCodeRole = Qt::UserRole;
    // On any row: the row with the most characters, so that a view of
    // uniform rows can be as wide as its longest line.
    static constexpr int LongestRowRole = Qt::UserRole + 1;

    explicit HeaderLinesModel(const HeaderLines& lines, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // -1: lines were appended; n: line n changed.
    void refreshLine(int line);
    void clearLines();
    // Every row repaints (marks or disabled flags changed).
    void repaintAll();

    int longestRow() const { return longestRow_; }

private:
    void measure(int from, int to);
    std::size_t lengthOf(int row) const;

    const HeaderLines& lines_;
    int rows_ = 0;
    int longestRow_ = 0;
    std::size_t longestLength_ = 0;
};

}  // namespace prv
