#pragma once
// Header lines and store entries name a mailbox by its index in the walk
// that made them; the mailbox list may have been reordered or shortened in
// the properties since. These follow the mailbox by its identifier.
#include <vector>

#include "core/session/header_lines.h"
#include "core/session/header_store.h"
#include "core/settings/records.h"

namespace prv {

// The index that mailbox `walkIndex` of the lines' walk has in `now`; -1
// when it is gone. A mailbox without identifier is taken by its index.
int currentMailboxIndex(const HeaderLines& lines, const std::vector<MailboxRecord>& now,
                        int walkIndex);

// For each walk index of the lines, the index in `now` (-1: gone).
std::vector<int> mailboxIndexMap(const HeaderLines& lines, const std::vector<MailboxRecord>& now);

}  // namespace prv
