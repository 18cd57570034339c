#pragma once
// The window in which the user chooses the IMAP profile an Exchange mailbox
// logs on with, and makes, edits, deletes and tests profiles. The profiles
// file is written at once after each change.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/exchange/imap_profiles.h"
#include "core/ports/translator.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace prv {

// One profile's fields, for New and Edit.
class ExchangeProfileEditor final : public QDialog {
public:
    ExchangeProfileEditor(const ImapProfile& profile, Translator& tr, QWidget* parent);
    ImapProfile profile() const;

private:
    QLineEdit* name_;
    QLineEdit* host_;
    QSpinBox* port_;
    QComboBox* security_;
    QLineEdit* login_;
};

class ExchangeProfileChooser final : public QDialog {
public:
    ExchangeProfileChooser(std::string profilesPath, Translator& tr, QWidget* parent);

    // The chosen profile and the password given, when the user pressed OK on one.
    std::optional<ImapChosenProfile> chosen() const;

    // Where New and Edit get their fields; the editor window by default.
    // Returns nothing when cancelled.
    using FieldsPrompt = std::function<std::optional<ImapProfile>(const ImapProfile& start)>;
    void setFieldsPrompt(FieldsPrompt prompt) { prompt_ = std::move(prompt); }
    // Where messages go; a message box by default.
    void setMessageHandler(std::function<void(const QString&)> tell) { tell_ = std::move(tell); }

private:
    void fill(const std::string& select);
    const ImapProfile* current() const;
    void newProfile();
    void editProfile();
    void deleteProfile();
    void test();
    bool save(std::vector<ImapProfile> profiles, const std::string& select);
    void enableButtons();
    QString tr(const char* english) const;

    std::string path_;
    Translator& translator_;
    std::vector<ImapProfile> profiles_;
    FieldsPrompt prompt_;
    std::function<void(const QString&)> tell_;

    QListWidget* list_;
    QLineEdit* password_;
    QPushButton* edit_;
    QPushButton* delete_;
    QPushButton* test_;
    QPushButton* ok_;
};

// Opens the chooser modally over the active window.
std::optional<ImapChosenProfile> chooseExchangeProfile(const std::string& profilesPath,
                                                       Translator& tr);

}  // namespace prv
