#pragma once
// The main window's modal questions: a message with an OK button and the
// properties password. Both are real dialogs run with exec(); tests answer
// them through QApplication::activeModalWidget().
#include <QString>
#include <optional>

class QWidget;

namespace prv {

class Translator;

// An information box captioned "Parvolant 32"; the text is shown as given.
void showHeadMessage(QWidget* parent, const QString& text);

// "Password" / "Enter the properties password", the entry masked. Nothing
// when the user cancels.
std::optional<QString> askPropertiesPassword(QWidget* parent, Translator& tr);

}  // namespace prv
