#pragma once
// What a header line points at. The line's code is only what the window
// shows: its arithmetic runs out at 10,000 messages and it names the
// mailbox by its place in the last walk. The target follows the line's
// owner and the mailbox's identifier instead.
#include "ui/headers/headers_host.h"

namespace prv {

struct LineTarget {
    // The mailbox as it is now; null for an informational line and for a
    // mailbox that was deleted since the line was posted.
    MailboxRecord* mailbox = nullptr;
    int mailboxIndex = -1;  // its index now
    int storeMailbox = -1;  // the index the header store and the walk know it by
    int message = -1;       // store position; -1 for the mailbox's own lines
};

LineTarget lineTarget(HeadersHost& host, int line);

}  // namespace prv
