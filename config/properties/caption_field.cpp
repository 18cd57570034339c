#include "config/properties/caption_field.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>

namespace prv {

namespace {

class CaptionFieldPlacer : public QObject {
public:
    CaptionFieldPlacer(QCheckBox& box, QLineEdit& field) : QObject(&box), box_(box), field_(field) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == &box_) {
            switch (e->type()) {
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Paint:
            case QEvent::FontChange:
            case QEvent::StyleChange: place(); break;
            default: break;
            }
        }
        return false;
    }

    void place() {
        QStyleOptionButton option;
        option.initFrom(&box_);
        option.text = box_.text();
        const QRect contents = box_.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box_);
        const QFontMetrics metrics = box_.fontMetrics();
        const QString text = box_.text();
        const qsizetype gap = text.indexOf(QLatin1String("  "));
        int left = 0;
        int width = field_.width();
        if (gap >= 0) {
            qsizetype end = gap;
            while (end < text.size() && text[end] == QLatin1Char(' ')) ++end;
            left = metrics.horizontalAdvance(text.left(gap + 1));
            width = metrics.horizontalAdvance(text.mid(gap + 1, end - gap - 2)) - 2;
        } else {
            left = metrics.horizontalAdvance(text) + metrics.horizontalAdvance(QLatin1Char(' '));
        }
        width = std::max(width, metrics.horizontalAdvance(QStringLiteral("000")) + 8);
        const int height = std::min(field_.sizeHint().height(), box_.height());
        const QRect target(contents.left() + left, (box_.height() - height) / 2, width, height);
        if (field_.geometry() != target) field_.setGeometry(target);
        const int needed = target.right() + 4;
        if (gap < 0 && box_.minimumWidth() < needed) box_.setMinimumWidth(needed);
    }

private:
    QCheckBox& box_;
    QLineEdit& field_;
};

}  // namespace

void placeFieldInCaption(QCheckBox& box, QLineEdit& field) {
    field.setParent(&box);
    field.setMinimumSize(0, 0);
    field.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    box.setMinimumHeight(field.sizeHint().height());
    auto* placer = new CaptionFieldPlacer(box, field);
    box.installEventFilter(placer);
    placer->place();
}

}  // namespace prv
