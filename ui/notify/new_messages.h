#pragma once
// Which of the waiting messages are new: those that the check before did not
// find. A message is known by its mailbox's identifier and its UIDL, or by
// its key (the From and Date lines) where the server gave no UIDL. A mailbox
// that this run has not checked yet is compared with the count its last
// check stored: the messages past that count are new.
#include <string>
#include <unordered_map>
#include <vector>

#include "core/session/header_lines.h"
#include "core/session/header_store.h"
#include "core/settings/records.h"

namespace prv {

class NewMessages {
public:
    // The counts the mailboxes had when the program started.
    explicit NewMessages(const std::vector<MailboxRecord>& mailboxes);

    // The messages of the check just completed that are new, each by the
    // owner of its header lines, in check order and by position; messages
    // marked for deletion are none. The check becomes the one that the next
    // is compared with.
    std::vector<LineOwner> takeCheck(const HeaderStore& store, const HeaderLines& lines);

private:
    // Identities of a mailbox's messages, with how many carry each.
    using Seen = std::unordered_map<std::string, int>;
    std::unordered_map<std::string, Seen> seen_;        // by mailbox identifier
    std::unordered_map<std::string, int> storedCount_;  // not checked in this run yet
};

}  // namespace prv
