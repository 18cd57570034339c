#pragma once
// The page "Mailboxes": lstUser with its check marks, Add, Copy and Delete,
// and the fields of the selected mailbox, stored into its record as the
// user types. Adding, copying and deleting change the mailbox list at once.
#include <QWidget>
#include <functional>
#include <memory>

#include "config/mailboxes/file_browse.h"
#include "widgets/ports/properties_port.h"

namespace prv {

class ExchangeSessions;

class MailboxEditor : public QWidget {
    Q_OBJECT
public:
    MailboxEditor(PropertiesHost& host, QWidget* parent = nullptr);
    ~MailboxEditor() override;

    // The kind list Mailboxtype in its order.
    void fillKindList();
    // lstUser from the mailbox list, nothing selected.
    void fillMailboxList();
    // Selects mailbox i in lstUser and shows it; -1 selects none.
    void selectMailbox(int index);
    void focusPassword();
    // Apply: bDisabled of every mailbox from its check mark, and the
    // selected Exchange mailbox's folder selection saved.
    void storeEnabledFlags();
    // Close: the Exchange folder list is emptied.
    void releaseFolderList();

    // Where messages and questions go and which chooser the Browse buttons
    // open; message boxes and the open-file dialog by default.
    using MessageHandler = std::function<void(const QString& text)>;
    using QuestionHandler = std::function<bool(const QString& caption, const QString& text)>;
    void setMessageHandler(MessageHandler handler);
    void setQuestionHandler(QuestionHandler handler);
    void setFileChooser(FileChooser chooser);
    // The Exchange sessions the profile buttons use; none on this build by
    // default. The editor does not own them.
    void setExchangeSessions(ExchangeSessions& sessions);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace prv
