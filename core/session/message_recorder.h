#pragma once
// What a mailbox's session finds is recorded the same way for every kind of
// mailbox. A session speaks only its protocol: it hands over the plain facts
// of each message and carries out the verdict, as h11 leaves the decisions
// to its caller. Here, once, the header fields are decoded, the important
// and reject lists run, the user's delete marks found, the header store
// written, the header lines posted and the counts kept; every count
// saturates rather than wraps.
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/session/auto_reply.h"
#include "core/session/session_env.h"

namespace prv {

enum class MessageVerdict { Keep, Delete, Stop };

// One header field as the server gave it; nothing when the message has none.
struct HeaderField {
    std::optional<std::string> text;
    bool encoded = false;  // encoded words or numeric references, decoded before use
};

struct MessageFacts {
    HeaderField to, from, date, subject;
    // The tag of a new store entry: a blank and the size or the page's
    // identifier. Unused when the session made the entry already.
    std::string tag;
    // The store entry the session made for the message already (POP3's
    // LIST makes them); without one an entry is added.
    std::optional<int> entry;
    std::vector<std::string> bodyLines;  // the first lines of its body, as many as are shown
    std::string uid;                     // the server's unique id (UIDL); empty without one
    RepliedMessage replied;              // what an automatic reply is decided from
};

// How a kind of mailbox shows its messages.
struct RecordingRules {
    // A value as one line of the header window; asOneLine when not set.
    std::string (*asLine)(std::string) = nullptr;
    // When a header line of a wanted field is posted: whenever the message
    // has the field, or only when its value is not empty, or not blank.
    enum class Shown { WhenPresent, WhenNotEmpty, WhenNotBlank } shown = Shown::WhenPresent;
    bool rejects = true;        // the reject lists apply: such mail can be deleted
    bool marks = true;          // the user's delete marks apply
    bool ownLines = true;       // a message's lines belong to it, not to the mailbox
    bool sizeLine = true;       // "Size" with bShowSize
    bool countAsItGoes = false; // the title counts the messages while they come
};

// a + b, held at INT_MAX; a - b, held at 0.
int saturatingAdd(int a, int b);
int saturatingSub(int a, int b);

class MessageRecorder {
public:
    // Mailbox m's session begins; its title is the line posted last. The
    // user's marks are those the previous check left for its messages.
    void begin(SessionEnv& env, int mailbox, RecordingRules rules = {});

    // The next message: Delete when the reject lists or the user's mark
    // want it gone, Stop once stop() was asked for.
    MessageVerdict record(const MessageFacts& message);
    void stop() { stopping_ = true; }
    // False when no verdict of this session can be Delete: the reject lists
    // are off for it and the previous check left no marks of the user's.
    bool mayDelete() const;
    int recorded() const { return recorded_; }

    // The mailbox's count as the server gave it: the record's counts, the
    // new-mail flag, the check's total and the title.
    void countIs(int count);
    // Headers are fetched for the mailbox: completion chooses its sound.
    void headersFetched();

    // The message recorded last, whose verdict was Delete, is being removed;
    // with bShowDeleted a line says so until the server has answered. The
    // number returned names the removal below.
    int removing();
    // The server kept the message.
    void removalRefused(int removal);
    // The server removed them: "Message deleted!", the store and the
    // message lines close up, the counts drop.
    void removed(const std::vector<int>& removals);
    // The session ended before the server said: the mail is still there,
    // and a user's mark stays for the next check.
    void notRemoved(const std::vector<int>& removals);
    int removedCount() const { return removedCount_; }

private:
    struct Mark {
        int position;  // in the previous store
        std::string key;
        std::string uid;
        bool used = false;
    };
    struct Removal {
        int entry;  // the store position the message had when it was recorded
        bool userMarked;
        int line;  // the line telling how it went; -1 when not shown
    };

    MailboxRecord& record();
    int mailboxCode() const { return mailboxLineCode(mailbox_); }
    void post(std::string text) { env_->lines.post(std::move(text), mailboxCode()); }
    void postTitle(const std::string& state);
    std::string tr(std::string_view english) const;
    void collectMarks();
    bool takeMark(int n, const std::string& key, const std::string& uid);
    // Where the removal's message stands in the store now.
    int positionNow(const Removal& removal) const;

    SessionEnv* env_ = nullptr;
    int mailbox_ = -1;
    RecordingRules rules_;
    int titleLine_ = -1;
    int oldCount_ = 0;  // the mailbox's count when the session began
    int recorded_ = 0;
    bool stopping_ = false;
    bool counted_ = false;
    int removedBeforeCount_ = 0;  // to leave out of the total once it is known
    int removedCount_ = 0;
    int lastEntry_ = -1;
    bool lastUserMarked_ = false;
    std::vector<Removal> removals_;
    std::vector<int> removedEntries_;  // entries of removals done, ascending
    std::vector<Mark> marks_;
    std::unordered_map<std::string, std::vector<std::size_t>> marksByKey_;
    std::unordered_map<std::string, int> previousKeyCount_;
};

}  // namespace prv
