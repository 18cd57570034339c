/*
 * Runs a real ImapSession against a scripted server and keeps what it reports. A test calls
 * start() and then replays a transcript; the server's bytes reach the session through feed(),
 * which also plays the part of the TLS layer. What the session sends goes to the fake channel, and
 * its callbacks land in RecordingEvents, where the test reads them afterwards. The folders to
 * check and the verdict have to be set before the session asks for them.
 */
#pragma once
// An IMAP session driven by a transcript, with what it told its owner.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/imap/imap_session.h"
#include "tests/support/fake_channel.h"
#include "tests/support/transcript.h"

namespace prv::test {

// The header fields every UID FETCH asks for, as "$FIELDS" in transcripts.
inline constexpr std::string_view kFetchFields =
    "FROM TO CC BCC SUBJECT DATE REPLY-TO RETURN-PATH MESSAGE-ID REFERENCES AUTO-SUBMITTED "
    "PRECEDENCE LIST-ID LIST-UNSUBSCRIBE MIME-VERSION CONTENT-TYPE CONTENT-TRANSFER-ENCODING";

// Logged in, INBOX listed, and INBOX being opened and searched.
inline constexpr const char* kInboxOpening = R"(
    S: * PREAUTH [CAPABILITY IMAP4rev1] hi
    C: a1 LIST "" "*"
    S: * LIST () "/" INBOX
    S: a1 OK done
    C: a2 EXAMINE "INBOX"
    C: a3 UID SEARCH UNSEEN UNDELETED
)";

inline std::string expandFields(std::string_view transcript) {
    std::string out(transcript);
    // The search resumes at the start of the inserted text. This ends because the field list does
    // not itself contain "$FIELDS".
    for (std::size_t at = out.find("$FIELDS"); at != std::string::npos; at = out.find("$FIELDS", at)) {
        out.replace(at, 7, kFetchFields);
    }
    return out;
}

// The arguments of one folderChecked() call, comparable as a whole.
struct FolderChecked {
    std::size_t folder;
    std::size_t unseen;
    std::vector<std::uint32_t> removed;
    std::vector<std::uint32_t> kept;
    bool operator==(const FolderChecked&) const = default;
};

class RecordingEvents : public ImapSessionEvents {
public:
    // The result follows the order of check, not that of the server's list: with check {"Work",
    // "INBOX"} and the listing INBOX, Work it is {1, 0}. A name that is not listed adds nothing.
    std::vector<std::size_t> foldersToCheck(const std::vector<ImapFolderInfo>& folders) override {
        listed = folders;
        std::vector<std::size_t> out;
        for (const std::string& name : check) {
            for (std::size_t i = 0; i < folders.size(); ++i) {
                if (folders[i].name == name) out.push_back(i);
            }
        }
        return out;
    }
    ImapVerdict message(const ImapMessageFacts& facts) override {
        // Stored before the verdict is asked for, so a verdict function already finds this message
        // last in messages. Without such a function every message is kept.
        messages.push_back(facts);
        return verdict ? verdict(facts) : ImapVerdict::Keep;
    }
    void folderChecked(std::size_t folder, std::size_t unseen, const std::vector<std::uint32_t>& removed,
                       const std::vector<std::uint32_t>& kept) override {
        checked.push_back({folder, unseen, removed, kept});
    }
    void ended(const ImapEnd& e) override {
        // The count reveals a session that reports its end twice, which end alone would hide by
        // holding just the latest.
        ++ends;
        end = e;
    }

    std::vector<std::string> check{"INBOX"};  // folders to check, by name
    std::function<ImapVerdict(const ImapMessageFacts&)> verdict;
    std::vector<ImapFolderInfo> listed;
    std::vector<ImapMessageFacts> messages;
    std::vector<FolderChecked> checked;
    std::optional<ImapEnd> end;
    int ends = 0;
};

// A channel that may report the close at once, while it is closing, as a
// real socket can.
class ImapChannel : public FakeChannel {
public:
    void closeOrderly() override {
        // The base class closes first, so the callback runs with the close already noted but while
        // the session's own call is still in progress.
        FakeChannel::closeOrderly();
        if (whenClosing) whenClosing();
    }
    std::function<void()> whenClosing;
};

struct ImapHarness {
    explicit ImapHarness(ImapLimits limits = {}) : session(channel, events, limits) {}

    void start(ConnectionSecurity security = ConnectionSecurity::None, std::size_t textBytes = 0,
               bool fetchHeaders = true) {
        session.begin({security, "bob", "secret", fetchHeaders, textBytes});
    }
    // Feeds the bytes; TLS comes up whenever the session asked for it.
    void feed(std::string_view data) {
        session.receive(data);
        // Comparing counts announces a TLS start once: when tlsStarts goes from 0 to 1,
        // tlsStarted() is called, and at the next feed 1 > 1 is false. It comes after receive()
        // has returned, never from within it.
        if (channel.tlsStarts > tlsUp_) {
            tlsUp_ = channel.tlsStarts;
            session.tlsStarted();
        }
    }
    ::testing::AssertionResult replay(std::string_view transcript, Feeding feeding) {
        return replayTranscript(expandFields(transcript), channel, [this](std::string_view d) { feed(d); }, feeding);
    }
    ::testing::AssertionResult replayInPieces(std::string_view transcript, std::size_t size) {
        return replayTranscript(
            expandFields(transcript), channel,
            [this, size](std::string_view packet) {
                // substr() shortens the last piece: 10 bytes with size 4 arrive as 4, 4 and 2. The
                // size must not be 0, or the loop would never advance.
                for (std::size_t at = 0; at < packet.size(); at += size) feed(packet.substr(at, size));
            },
            Feeding::Whole);
    }
    // A session that has not ended also reads as Aborted, so a test that expects Aborted should
    // look at events.ends too.
    ImapEndReason reason() const { return events.end ? events.end->reason : ImapEndReason::Aborted; }

    // The session is built on the channel and the events, so both are declared before it: they are
    // constructed first and destroyed last.
    ImapChannel channel;
    RecordingEvents events;
    ImapSession session;

private:
    int tlsUp_ = 0;
};

}  // namespace prv::test
