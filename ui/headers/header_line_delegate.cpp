#include "ui/headers/header_line_delegate.h"

#include <QFontMetricsF>
#include <cmath>
#include <QPainter>
#include <QTextOption>

#include "widgets/common/display_text.h"
#include "ui/headers/header_lines_model.h"
#include "ui/headers/line_tone.h"

namespace prv {

namespace {

constexpr int kTextMargin = 2;  // pixels left of the text and below it
// The labels the sessions put before a tab.
constexpr const char* kLabels[] = {"To", "From", "Date", "Subject", "Size"};

}  // namespace

HeaderLineDelegate::HeaderLineDelegate(HeadersHost& host, QObject* parent)
    : QStyledItemDelegate(parent), host_(host) {}

qreal HeaderLineDelegate::tabStop(const QFont& font) const {
    if (tabStopFont_ && *tabStopFont_ == font) return tabStop_;
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const char* label : kLabels) {
        const QString text = prv::displayText(host_.translator().translate(label)) + QLatin1Char(':');
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    // A gap after the widest label, so that no value touches its label.
    tabStop_ = widest + metrics.horizontalAdvance(QStringLiteral("MM"));
    tabStopFont_ = font;
    return tabStop_;
}

void HeaderLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    if (!userDrawn_) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette& palette = option.palette;
    painter->save();
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());

    const int code = index.data(HeaderLinesModel::LineCodeRole).toInt();
    const QString text = code != 0 ? index.data(Qt::DisplayRole).toString() : QString();
    QColor colour = toneColour(lineTone(host_, index.row()));
    const QColor plain = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    if (!colour.isValid()) {
        colour = plain;
    } else if (selected) {
        colour = readableTone(colour, palette.color(QPalette::Highlight), plain);
    }
    painter->setPen(colour);
    painter->setFont(option.font);

    QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
    layout.setWrapMode(QTextOption::NoWrap);
    layout.setTabStopDistance(tabStop(option.font));
    const QRectF area = QRectF(option.rect).adjusted(kTextMargin, 0, 0, 0);
    painter->setClipRect(option.rect);
    painter->drawText(area, text, layout);
    painter->restore();
}

QSize HeaderLineDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    // The rows are uniform: every row is as wide as the longest line, so
    // that the list scrolls sideways to its end.
    const QModelIndex longest = index.siblingAtRow(index.data(HeaderLinesModel::LongestRowRole).toInt());
    const QModelIndex widest = longest.isValid() ? longest : index;
    if (!userDrawn_) {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(std::max(size.width(), QStyledItemDelegate::sizeHint(option, widest).width()));
        return size;
    }
    const QFontMetrics metrics(option.font);
    const int tab = static_cast<int>(std::ceil(tabStop(option.font)));
    const QString text = widest.data(Qt::DisplayRole).toString();
    const int width = metrics.size(Qt::TextSingleLine | Qt::TextExpandTabs, text, tab).width();
    return QSize(width + 2 * kTextMargin, metrics.height() + kTextMargin);
}

}  // namespace prv
