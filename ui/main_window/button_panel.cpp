#include "ui/main_window/button_panel.h"

#include <QEvent>
#include <QPushButton>

#include <algorithm>
#include <numeric>
#include <vector>

namespace prv {
namespace {

constexpr int kTextPadding = 10;  // each side of the caption
constexpr int kButtonTop = 4;

// The caption as drawn: "&" marks the mnemonic, "&&" is a literal "&".
QString drawnCaption(QString caption) {
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

}  // namespace

ButtonPanel::ButtonPanel(QWidget* parent) : QWidget(parent) {}

void ButtonPanel::arrange() {
    const QList<QPushButton*> buttons = findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (buttons.isEmpty()) return;
    const int n = static_cast<int>(buttons.size());
    const int room = std::max(0, width() - kGap * (n - 1));

    std::vector<int> widths;
    for (QPushButton* button : buttons) {
        widths.push_back(button->fontMetrics().horizontalAdvance(drawnCaption(button->text())) +
                         2 * kTextPadding);
    }
    const int wanted = std::accumulate(widths.begin(), widths.end(), 0);
    if (wanted <= room) {
        const int extra = room - wanted;
        for (int i = 0; i < n; ++i) widths[i] += extra / n + (i < extra % n ? 1 : 0);
    } else {
        // Captions too long for the panel: every button gives up its share.
        int given = 0;
        for (int i = 0; i < n; ++i) {
            widths[i] = i == n - 1 ? room - given : widths[i] * room / wanted;
            given += widths[i];
        }
    }

    int left = 0;
    const int height = std::max(0, std::min(this->height() - kButtonTop, buttons.front()->sizeHint().height()));
    for (int i = 0; i < n; ++i) {
        buttons[i]->setGeometry(left, kButtonTop, widths[i], height);
        left += widths[i] + kGap;
    }
}

bool ButtonPanel::event(QEvent* e) {
    // A button whose caption changed asks its parent for a new layout.
    if (e->type() == QEvent::LayoutRequest) arrange();
    return QWidget::event(e);
}

void ButtonPanel::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    arrange();
}

void ButtonPanel::showEvent(QShowEvent* e) {
    // Captions may have changed while the window was hidden.
    QWidget::showEvent(e);
    arrange();
}

}  // namespace prv
