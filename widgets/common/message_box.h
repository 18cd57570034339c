#pragma once
// A message box as the program shows them: a title, plain text, and a place
// in the middle of its parent window when that is shown, else of the screen
// (left to itself it may open in a corner).
#include <QMessageBox>

namespace prv {

QMessageBox::StandardButton showMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                           const QString& text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok);

}  // namespace prv
