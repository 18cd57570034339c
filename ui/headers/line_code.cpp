/*
 * Resolves a header line to the live mailbox record and message behind it, stopping with an empty
 * target at the first step that fails.
 */
#include "ui/headers/line_code.h"

#include "core/session/line_mailbox.h"

namespace prv {

LineTarget lineTarget(HeadersHost& host, int line) {
    LineTarget target;
    const HeaderLines& lines = host.lines();
    if (line < 0 || line >= lines.size()) return target;
    const LineOwner owner = lines.owner(line);
    if (owner.mailbox < 0) return target;
    auto& mailboxes = host.model().mailboxes;
    const int now = currentMailboxIndex(lines, mailboxes, owner.mailbox);
    if (now < 0) return target;
    target.mailbox = &mailboxes[static_cast<std::size_t>(now)];
    target.mailboxIndex = now;
    // Unlike mailboxIndex, this stays the line owner's number, which header store lookups need.
    target.storeMailbox = owner.mailbox;
    target.message = owner.message;
    return target;
}

}  // namespace prv
