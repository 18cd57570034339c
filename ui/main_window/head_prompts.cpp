/*
 * Runs the main window's two modal prompts. Each blocks its caller in a nested event loop, so
 * timers still fire and the program's state may differ once the answer is back.
 */
#include "ui/main_window/head_prompts.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>

#include "core/ports/translator.h"
#include "widgets/common/display_text.h"
#include "widgets/common/screen_fit.h"

namespace prv {

void showHeadMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Parvolant 32"), text, QMessageBox::Ok,
                    parent);
    box.setObjectName(QStringLiteral("msgHead"));
    // Keeps Qt from taking text that looks like markup for rich text.
    box.setTextFormat(Qt::PlainText);
    centreWhenShown(box);
    box.exec();
}

std::optional<QString> askPropertiesPassword(QWidget* parent, Translator& tr) {
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgPassword"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(displayText(tr.translate("Password")));
    dialog.setLabelText(displayText(tr.translate("Enter the properties password")));
    dialog.setTextEchoMode(QLineEdit::Password);
    // OK on an empty entry gives an empty string, which callers can tell from the empty optional
    // of a cancel.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

}  // namespace prv
