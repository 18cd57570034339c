/*
 * Creates the dialog's widgets in a uniform way and converts between their contents and stored
 * values. The creating functions give the widget to its owner and set an object name; the show and
 * read functions go in pairs, with text passing through displayText and storedText. newNumber
 * marks its fields with a property, which firstFieldNotANumber later looks for to find bad input.
 */
#include "config/properties/page_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "config/properties/number_text.h"
#include "widgets/common/display_text.h"

namespace prv {

namespace {

template <class T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

QCheckBox* newCheck(QWidget* owner, const char* name, const char* caption) {
    return named(new QCheckBox(QString::fromLatin1(caption), owner), name);
}

QRadioButton* newRadio(QWidget* owner, const char* name, const char* caption) {
    return named(new QRadioButton(QString::fromLatin1(caption), owner), name);
}

QLabel* newLabel(QWidget* owner, const char* name, const char* caption) {
    QLabel* label = named(new QLabel(QString::fromLatin1(caption), owner), name);
    // Without this QLabel guesses the format, and a caption that looks like HTML would be rendered
    // as such.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLineEdit* newEdit(QWidget* owner, const char* name, const char* text) {
    return named(new QLineEdit(QString::fromLatin1(text), owner), name);
}

QLineEdit* newPathField(QWidget* owner, const char* name) {
    QLineEdit* field = newEdit(owner, name);
    field->setMaxLength(255);
    return field;
}

namespace {
// Set and read by this name; it separates number fields from other line edits.
constexpr const char* kNumberField = "prvNumberField";
}  // namespace

QLineEdit* newNumber(QWidget* owner, const char* name, const char* text) {
    QLineEdit* field = newEdit(owner, name, text);
    field->setProperty(kNumberField, true);
    // Enough for the longest 32-bit value, -2147483648, which has 11 characters.
    field->setMaxLength(11);
    // Sized for about six digits; longer numbers scroll.
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    return field;
}

QPushButton* newButton(QWidget* owner, const char* name, const char* caption) {
    QPushButton* button = named(new QPushButton(QString::fromLatin1(caption), owner), name);
    // Otherwise Enter in a field could press this button when it sits in a QDialog.
    button->setAutoDefault(false);
    return button;
}

QGroupBox* newGroup(QWidget* owner, const char* name, const char* title) {
    return named(new QGroupBox(QString::fromLatin1(title), owner), name);
}

QListWidget* newList(QWidget* owner, const char* name) {
    return named(new QListWidget(owner), name);
}

QPlainTextEdit* newMemo(QWidget* owner, const char* name) {
    QPlainTextEdit* memo = named(new QPlainTextEdit(owner), name);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

// Either label may be null and is then left out. The row has no parent until the caller adds it to
// a layout.
QBoxLayout* numberRow(QLabel* before, QLineEdit* field, QLabel* after) {
    auto* row = new QHBoxLayout;
    if (before) row->addWidget(before);
    row->addWidget(field);
    if (after) row->addWidget(after);
    row->addStretch(1);
    return row;
}

QBoxLayout* fileRow(QLineEdit* field, QPushButton* test, QPushButton* browse) {
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(test);
    row->addWidget(browse);
    return row;
}

void showFlag(QCheckBox* box, Flag value) { box->setChecked(value != 0); }

Flag flagOf(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

void showBytes(QLineEdit* field, std::string_view bytes) { field->setText(displayText(bytes)); }

std::string bytesOf(const QLineEdit* field) { return storedText(field->text()); }

void showNumber(QLineEdit* field, int value) { field->setText(QString::number(value)); }

int numberOf(const QLineEdit* field) { return leadingNumber(storedText(field->text())); }

QLineEdit* firstFieldNotANumber(const QWidget* dialog) {
    for (QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
        // isEnabled is also false when a parent is disabled, so fields in a greyed group are not
        // checked.
        if (!field->property(kNumberField).toBool() || !field->isEnabled()) continue;
        if (!isWholeNumber(storedText(field->text()))) return field;
    }
    return nullptr;
}

std::vector<std::string> memoLines(const QPlainTextEdit* memo) {
    const QString text = memo->toPlainText();
    std::vector<std::string> lines;
    // Splitting an empty text would give one empty line instead of none.
    if (text.isEmpty()) return lines;
    QStringList parts = text.split(QLatin1Char('\n'));
    // A closing newline ends the last line and starts no new one: "a\nb\n" splits into three parts
    // and yields two lines.
    if (text.endsWith(QLatin1Char('\n'))) parts.removeLast();
    for (const QString& line : parts) lines.push_back(storedText(line));
    return lines;
}

void showMemoLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
    QStringList parts;
    for (const std::string& line : lines) parts << displayText(line);
    memo->setPlainText(parts.join(QLatin1Char('\n')));
}

}  // namespace prv
