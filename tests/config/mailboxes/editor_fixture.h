/*
 * Drives a real MailboxEditor through its widgets, which tests reach by object name. SetUp swaps
 * every handler that would open a dialog for one that records the call and answers from members
 * the test sets beforehand, then fills the kind list. load() replaces the records in the host's
 * model and rebuilds the list from them, so that row numbers and record indexes agree.
 */
#pragma once
// The mailbox editor on a fake host, with its messages, questions and file
// chooser answered by the test.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <deque>

#include "config/mailboxes/mailbox_editor.h"
#include "core/exchange/folder_selection.h"
#include "tests/config/mailboxes/fake_host.h"

namespace prv::test {

class MailboxEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        editor.setMessageHandler([this](const QString& text) { messages.push_back(text.toStdString()); });
        editor.setQuestionHandler([this](const QString& caption, const QString& text) {
            questions.push_back(caption.toStdString() + " | " + text.toStdString());
            return answerYes;
        });
        editor.setFileChooser([this](QWidget*, BrowseFilter filter, const std::string& start) {
            // Recorded as the filter's number, a blank and the start path, for example "3
            // /usr/bin/mail".
            chooserCalls.push_back(std::to_string(static_cast<int>(filter)) + " " + start);
            // Each call uses up one answer, so a test has to queue one for every Browse click it
            // makes.
            auto answer = chooserAnswers.front();
            chooserAnswers.pop_front();
            return answer;
        });
        editor.fillKindList();
    }

    void load(std::vector<MailboxRecord> records) {
        // The model comes first, because the list is filled from it.
        host.model().mailboxes = std::move(records);
        editor.fillMailboxList();
    }

    template <class T>
    T* get(const char* name) {
        T* w = editor.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* edit(const char* name) { return get<QLineEdit>(name); }
    QListWidget* users() { return get<QListWidget>("lstUser"); }
    QListWidget* folders() { return get<QListWidget>("MAPIFolders"); }
    QComboBox* kinds() { return get<QComboBox>("Mailboxtype"); }
    void click(const char* name) { get<QPushButton>(name)->click(); }
    std::string text(const char* name) { return edit(name)->text().toStdString(); }
    std::vector<MailboxRecord>& mailboxes() { return host.model().mailboxes; }
    int selectedRow() {
        const auto items = users()->selectedItems();
        return items.isEmpty() ? -1 : users()->row(items.front());
    }
    // The fixture never shows the editor, so isVisible() would be false for every widget;
    // isVisibleTo() tells whether it would appear if the editor did.
    bool shown(const char* name) { return get<QWidget>(name)->isVisibleTo(&editor); }

    // The order matters: the host keeps a reference to the translator and the editor is built on
    // the host, so each must exist before the next and outlive it.
    MarkingTranslator tr;
    FakePropertiesHost host{tr};
    MailboxEditor editor{host};
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    bool answerYes = true;
    std::vector<std::string> chooserCalls;
    std::deque<std::optional<std::string>> chooserAnswers;
};

}  // namespace prv::test
