#include "widgets/common/message_box.h"

#include "widgets/common/screen_fit.h"

namespace prv {

QMessageBox::StandardButton showMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    centreWhenShown(box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace prv
