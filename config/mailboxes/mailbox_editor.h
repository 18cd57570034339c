#pragma once
// The page "Mailboxes": lstUser with its check marks, Add, Copy and Delete,
// and the fields of the selected mailbox, stored into its record as the
// user types. Adding, copying and deleting change the mailbox list at once.
#include <QWidget>
#include <memory>

#include "ui/ports/properties_port.h"

namespace prv {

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

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace prv
