#pragma once
// The commands of the per-line menu and the double click, acting on one
// header line. Questions go through an asker so that they can be answered
// without a user; the answer is true for Yes.
#include <QString>
#include <functional>
#include <string>

#include "ui/headers/headers_host.h"

namespace prv {

using Asker = std::function<bool(const QString& question, const QString& caption)>;

enum class AddTarget { RemoveList, ImportantList };

class HeaderCommands {
public:
    HeaderCommands(HeadersHost& host, Asker& asker) : host_(host), asker_(asker) {}

    // Each returns whether the lines need repainting.
    bool toggleDisabled(int line);
    bool toggleDeleteMark(int line);
    bool markAllForDeletion();

    void loginWithBrowser(int line);
    void startEmailProgram(int line);
    // The value of the line: what follows the first tab, without blanks at
    // either end. Empty when the line does not exist.
    std::string lineValue(int line) const;
    void addToList(int line, AddTarget target);
    void openMailbox(int line);  // double click

private:
    bool lineExists(int line) const;
    bool deletionRefused() const;
    bool askDelete();
    std::string programFor(const MailboxRecord& mailbox) const;
    void startProgramFor(const MailboxRecord& mailbox);

    HeadersHost& host_;
    Asker& asker_;
};

}  // namespace prv
