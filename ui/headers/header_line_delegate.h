#pragma once
// Draws one header line. User drawn: the tone's colour and tab stops wide
// enough for the longest label, so labels and values form two columns;
// otherwise the style's plain line. Text is always drawn as plain text.
#include <QFont>
#include <optional>
#include <QStyledItemDelegate>

#include "ui/headers/headers_host.h"

namespace prv {

class HeaderLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit HeaderLineDelegate(HeadersHost& host, QObject* parent = nullptr);

    void setUserDrawn(bool userDrawn) { userDrawn_ = userDrawn; }
    bool userDrawn() const { return userDrawn_; }
    // The labels may have been translated anew.
    void forgetTabStop() { tabStopFont_.reset(); }
    qreal tabStop(const QFont& font) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    HeadersHost& host_;
    bool userDrawn_ = false;
    mutable std::optional<QFont> tabStopFont_;
    mutable qreal tabStop_ = 0;
};

}  // namespace prv
