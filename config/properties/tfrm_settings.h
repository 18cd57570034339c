#pragma once
// The properties dialog "Properties": the one window where the settings and
// the mailboxes are edited. Modeless; the scheduled times, the day flags and
// the six filter lists are edited in working copies, everything else is
// read from the controls when the user confirms. Mailboxes are edited in
// place by the page "Mailboxes".
#include <QDialog>
#include <functional>
#include <memory>

#include "config/properties/filter_list_switch.h"
#include "config/properties/properties_prompts.h"
#include "config/properties/settings_pages.h"
#include "platform/language/language_list.h"
#include "widgets/ports/properties_port.h"

class QPushButton;

namespace prv {

class TfrmSettings : public QDialog, public PropertiesDialog {
    Q_OBJECT
public:
    // Fills the dialog as on creation. The closed callback runs once, from
    // the event loop after the dialog has closed and stored its position,
    // so the program may destroy the dialog in it. Prompts default to
    // message boxes over the dialog.
    TfrmSettings(PropertiesHost& host, std::function<void()> closed,
                 std::unique_ptr<PropertiesPrompts> prompts = nullptr);
    ~TfrmSettings() override;

    void showDialog() override;
    QWidget* widget() override { return this; }

    // Validates and stores the settings, then saves them. False (and
    // nothing stored) when the main address is refused.
    bool apply();
    // The help context of the page that is showing.
    int currentHelpContext() const;

    const SettingsPages& pages() const { return pages_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    // The Escape key: Cancel.
    void reject() override;

private:
    void buildWindow();
    QSize naturalSize() const;
    void create();
    void fillEntryLists();
    void selectStoredLanguage();
    void loadControls();
    void loadFilterLists();
    void runFirstRunSetup();
    void connectCommands();

    void cmdOkClick();
    void cmdCancelClick();
    void cmdHelpClick();
    void rejectFieldClick(int field);
    void importantFieldClick(int field);
    void languageChange(int index);
    void browse(QLineEdit* field, BrowseFilter filter);
    void restoreStoredLanguage();
    void finishClose();

    PropertiesHost& host_;
    std::function<void()> closed_;
    std::unique_ptr<PropertiesPrompts> prompts_;
    // Context of the dialog's own connections: gone first when the dialog
    // goes, before any control.
    std::unique_ptr<QObject> connections_;
    SettingsPages pages_;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    FilterListSwitch rejectLists_;
    FilterListSwitch importantLists_;
    LanguageChoices languages_;
    bool filling_ = false;   // controls being filled: no change handlers
    bool closing_ = false;   // the dialog closes by its own command
    bool closed_reported_ = false;
};

}  // namespace prv
