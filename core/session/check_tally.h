#pragma once
// What the sessions of one check found, read by completion.
#include <map>
#include <string>
#include <string_view>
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
// An automatic reply also carries header lines of its own (each ending in
// CR LF; empty for other mail).
struct ReplyQueue {
    // Enough for days of checks that could not send; more is refused.
    static constexpr std::size_t kMaxMails = 1000;

    std::vector<std::string> recipients;
    std::vector<std::string> texts;
    std::vector<std::string> replyHeaders;
    // When sending mail i was first tried (a date-time; 0: not yet).
    std::vector<double> firstTried;
    // Address (lower case) -> the day number an automatic reply to it was
    // sent: one a sender a day (RFC 3834 section 2). Kept for the run.
    std::map<std::string, long> autoRepliedOn;

    bool empty() const { return recipients.empty(); }
    std::size_t size() const { return recipients.size(); }
    // Refuses (false) a recipient that could break out of its command line,
    // and any mail once the queue is full.
    bool add(std::string recipient, std::string text, std::string headers = {});
    void popFront() { erase(0); }
    void erase(std::size_t i);
    // The header lines of mail i; empty unless it is an automatic reply.
    std::string_view headersAt(std::size_t i) const;
    double firstTriedAt(std::size_t i) const;
    void setFirstTried(std::size_t i, double when);
    // The mail goes, what was sent to whom stays.
    void dropMail();
};

}  // namespace prv
