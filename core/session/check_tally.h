#pragma once
// What the sessions of one check found, read by completion.
#include <string>
#include <vector>

namespace prv {

struct CheckTally {
    bool newMail = false;         // some mailbox's count changed and is not zero
    bool serverAnswered = false;  // some server greeted with "+OK" (or a web page came)
    int serversTried = 0;         // mailboxes whose server was contacted
    int importantCount = 0;
    int totalCount = 0;
    int mailboxesWithHeaders = 0;
    int lastMailboxWithHeaders = -1;
    // One "<mailbox name>: <reason>" per mailbox whose check failed, so
    // that completion never reports such a check as a success.
    std::vector<std::string> failures;

    void clear() { *this = CheckTally{}; }
};

// Mail queued during a check and sent after it, recipient i with text i.
// A text holds the header lines after "To:" and "From:" (a "Subject:" line),
// an empty line, and the body, each line ending in CR LF.
struct ReplyQueue {
    std::vector<std::string> recipients;
    std::vector<std::string> texts;

    bool empty() const { return recipients.empty(); }
    std::size_t size() const { return recipients.size(); }
    // Refuses (false) a recipient that could break out of its command line.
    bool add(std::string recipient, std::string text);
    void popFront();
};

}  // namespace prv
