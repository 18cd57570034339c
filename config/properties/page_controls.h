#pragma once
// Small builders and value transfers shared by the pages of the dialog.
// Controls carry the names the rest of the program and the tests find them
// by; captions are English and translated when the dialog adopts its
// language.
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/fixed_text.h"
#include "core/settings/records.h"

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace prv {

QCheckBox* newCheck(QWidget* owner, const char* name, const char* caption);
QRadioButton* newRadio(QWidget* owner, const char* name, const char* caption);
QLabel* newLabel(QWidget* owner, const char* name, const char* caption);
QLineEdit* newEdit(QWidget* owner, const char* name, const char* text = "");
// A field for a file name or a host, as long as the settings keep.
QLineEdit* newPathField(QWidget* owner, const char* name);
// A short field for a number, with the text it shows before the settings load.
QLineEdit* newNumber(QWidget* owner, const char* name, const char* text);
QPushButton* newButton(QWidget* owner, const char* name, const char* caption);
QGroupBox* newGroup(QWidget* owner, const char* name, const char* title);
QListWidget* newList(QWidget* owner, const char* name);
QPlainTextEdit* newMemo(QWidget* owner, const char* name);

// A row: the text before, the field, the text after (either may be null).
QBoxLayout* numberRow(QLabel* before, QLineEdit* field, QLabel* after);
// A row: the field with its Test and Browse buttons.
QBoxLayout* fileRow(QLineEdit* field, QPushButton* test, QPushButton* browse);

void showFlag(QCheckBox* box, Flag value);
Flag flagOf(const QCheckBox* box);

void showBytes(QLineEdit* field, std::string_view bytes);
std::string bytesOf(const QLineEdit* field);

template <std::size_t W>
void showText(QLineEdit* field, const FixedText<W>& text) {
    showBytes(field, text.view());
}
template <std::size_t W>
void storeText(const QLineEdit* field, FixedText<W>& text) {
    text.assign(bytesOf(field));
}

void showNumber(QLineEdit* field, int value);
// The leading number of the field's text.
int numberOf(const QLineEdit* field);
// The first field made by newNumber, in the order they were made, whose
// text is not a whole number and that the user can change; null when none.
QLineEdit* firstFieldNotANumber(const QWidget* dialog);

// A multi-line text as a list: one entry a line, empty lines included; a
// last line end starts no entry.
std::vector<std::string> memoLines(const QPlainTextEdit* memo);
void showMemoLines(QPlainTextEdit* memo, const std::vector<std::string>& lines);

}  // namespace prv
