// The IMAP session against a real Dovecot on loopback, driven over a plain
// blocking socket: what the session asks for is what a real server answers.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/imap/imap_folder_tree.h"
#include "core/imap/imap_session.h"
#include "core/imap/internal_date.h"
#include "tests/support/servers/dovecot_server.h"

namespace prv {
namespace {

// Runs ImapSession without Qt or an event loop: the channel is a blocking loopback socket, and its
// run method feeds what arrives to the session until that stops running. The session writes
// through the same channel and reports to an events object, which picks the folders, judges each
// message and records what it is told. A test prepares a user at the shared Dovecot, makes one
// check from connection to end, and compares the record with what it expects and, where messages
// matter, with the flags left at the server.
class SocketChannel : public SessionChannel {
public:
    explicit SocketChannel(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A failed connection is only noted here; the check helper tests isOpen before it starts a
        // session.
        open_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~SocketChannel() override { ::close(fd_); }

    bool sendLine(std::string_view line) override {
        // A line that is turned down is not sent even in part. Callers pass the line bare, as CR
        // LF is added here.
        if (!isSingleLine(line)) return false;
        sendRaw(std::string(line) + "\r\n");
        return true;
    }
    // This channel keeps no log, so a secret needs no treatment of its own.
    bool sendSecretLine(std::string_view line) override { return sendLine(line); }
    void sendRaw(std::string_view bytes) override {
        ++writes;
        while (!bytes.empty()) {
            // The kernel may take only part of the bytes: if it takes 4 of 10, the next round
            // sends the other 6. MSG_NOSIGNAL turns a connection closed by the server into an
            // error return, where SIGPIPE would end the whole test program.
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            // Nothing is reported from here. A broken connection shows up in run, when the next
            // read fails.
            if (n <= 0) return;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    // The constructor has already connected, so there is nothing left to do.
    void connectTo(const std::string&, int) override {}
    void startTls() override { ADD_FAILURE() << "no TLS on this connection"; }
    // Both ways of closing only clear the flag. The descriptor stays valid for run and is closed
    // once, by the destructor.
    void closeNow() override { open_ = false; }
    void closeOrderly() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void startNextMailbox() override {}

    // Hands what arrives to the session until it ends; false on a stall.
    bool run(ImapSession& session) {
        char buffer[8192];
        while (session.running()) {
            pollfd p{fd_, POLLIN, 0};
            // The 10 seconds hold for each wait, not for the whole conversation. A failed poll
            // counts as a stall as well.
            if (::poll(&p, 1, 10000) <= 0) return false;
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            // Zero is the server's close and a negative value an error. The session is told the
            // same for both, and run still returns true, since neither is a stall.
            if (n <= 0) {
                session.closed();
                break;
            }
            // A chunk may end in the middle of a line or hold several. The view is good only
            // during this call, as the buffer is used again.
            session.receive(std::string_view(buffer, static_cast<std::size_t>(n)));
        }
        return true;
    }

    int writes = 0;

private:
    int fd_ = -1;
    bool open_ = false;
};

class Events : public ImapSessionEvents {
public:
    std::vector<std::size_t> foldersToCheck(const std::vector<ImapFolderInfo>& folders) override {
        // Kept because folderChecked gets an index into this list and looks up the name there.
        listed = folders;
        std::vector<ImapSelectedFolder> selection;
        // The store "s" is a made-up name; it only has to be the same here and in the call below.
        for (const std::string& name : check) selection.push_back({name, "s"});
        const ImapFoldersToCheck found = imapFoldersToCheck(folders, selection, "s");
        missing = found.missing;
        return found.folders;
    }
    ImapVerdict message(const ImapMessageFacts& facts) override {
        messages.push_back(facts);
        // Judged by the header alone, so removal also works when no message text is fetched.
        return facts.header.find("Subject: spam") != std::string::npos ? ImapVerdict::Remove : ImapVerdict::Keep;
    }
    void folderChecked(std::size_t folder, std::size_t unseen, const std::vector<std::uint32_t>& r,
                       const std::vector<std::uint32_t>& k) override {
        counts.emplace_back(listed[folder].name, unseen);
        // Numbers from several folders are joined into one list, without a note of the folder they
        // came from.
        removed.insert(removed.end(), r.begin(), r.end());
        kept.insert(kept.end(), k.begin(), k.end());
    }
    void ended(const ImapEnd& e) override { end = e; }

    std::vector<std::string> check;
    std::vector<ImapFolderInfo> listed;
    std::vector<ImapMessageFacts> messages;
    std::vector<std::pair<std::string, std::size_t>> counts;
    std::vector<std::uint32_t> removed, kept;
    bool missing = false;
    // Starts as Aborted, so a session that never reports its end cannot pass for one that is done.
    ImapEnd end{ImapEndReason::Aborted};
};

std::string mail(const std::string& from, const std::string& subject, const std::string& body) {
    return "From: " + from + "\r\nTo: Ann <ann@example.com>\r\nSubject: " + subject +
           "\r\nDate: Wed, 30 Dec 2026 09:00:00 +0000\r\n\r\n" + body;
}

class ImapDovecot : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dovecot = new test::DovecotServer(); }
    static void TearDownTestSuite() {
        delete dovecot;
        dovecot = nullptr;
    }
    static inline test::DovecotServer* dovecot = nullptr;

    ImapEnd check(Events& events, const std::string& user, const std::string& password, std::size_t textBytes = 512) {
        // Declared before the session that uses it, so it is destroyed after it.
        SocketChannel channel(dovecot->imapPort());
        EXPECT_TRUE(channel.isOpen());
        ImapSession session(channel, events);
        session.begin({ConnectionSecurity::None, user, password, true, textBytes});
        EXPECT_TRUE(channel.run(session)) << "the conversation stalled";
        return events.end;
    }
};

TEST_F(ImapDovecot, ChecksUnseenMailInTheChosenFoldersWithoutMarkingItRead) {
    dovecot->addUser("ivy", "pw");
    dovecot->deliver("ivy", mail("Alice <alice@example.org>", "Hello", "first line\r\nsecond line\r\n"), "", "");
    // The last argument gives Maildir flags: S for seen here, and T for deleted in the next
    // delivery.
    dovecot->deliver("ivy", mail("bob@example.org", "Already read", "x\r\n"), "", "S");
    dovecot->deliver("ivy", mail("carol@example.org", "Marked deleted", "x\r\n"), "", "T");
    dovecot->deliver("ivy", mail("dave@example.org", "Deep one", "deep\r\n"), "Work.Clients", "", 1767000000);
    dovecot->createFolder("ivy", "Empty");

    Events events;
    events.check = {"INBOX", "Work.Clients", "Empty"};
    const ImapEnd end = check(events, "ivy", "pw");
    ASSERT_EQ(end.reason, ImapEndReason::Done) << end.response << "\n" << dovecot->logText();
    EXPECT_FALSE(events.missing);
    // INBOX holds three messages but counts one, because the read one and the deleted one are left
    // out.
    EXPECT_EQ(events.counts, (std::vector<std::pair<std::string, std::size_t>>{
                                 {"INBOX", 1}, {"Work.Clients", 1}, {"Empty", 0}}));
    ASSERT_EQ(events.messages.size(), 2u);
    const ImapMessageFacts& hello = events.messages[0];
    EXPECT_NE(hello.header.find("From: Alice <alice@example.org>\r\n"), std::string::npos) << hello.header;
    EXPECT_NE(hello.header.find("Subject: Hello\r\n"), std::string::npos);
    // These 25 bytes are well below the default limit of 512, so the text arrives whole.
    EXPECT_EQ(hello.textStart, "first line\r\nsecond line\r\n");
    // The text alone is 25 bytes, so a size above 100 shows that the header is counted too.
    EXPECT_GT(hello.size, 100u);
    EXPECT_TRUE(parseInternalDate(hello.internalDate)) << hello.internalDate;
    EXPECT_NE(hello.uidValidity, 0u);
    // Read with PEEK: still unseen.
    std::vector<std::string> inbox = dovecot->flags("ivy", "");
    // Sorted because the order in which the flags come back is not what is being tested.
    std::sort(inbox.begin(), inbox.end());
    EXPECT_EQ(inbox, (std::vector<std::string>{"", "S", "T"}));
    EXPECT_EQ(dovecot->flags("ivy", "Work.Clients"), std::vector<std::string>{""});
}

TEST_F(ImapDovecot, RemovesWhatIsRejectedAndNothingElse) {
    dovecot->addUser("jay", "pw");
    dovecot->deliver("jay", mail("a@example.org", "keep me", "k\r\n"), "", "");
    dovecot->deliver("jay", mail("b@example.org", "spam", "s\r\n"), "", "");
    dovecot->deliver("jay", mail("c@example.org", "keep me too", "k\r\n"), "", "S");
    Events events;
    events.check = {"INBOX"};
    // A limit of 0 for the text leaves the verdict to the header.
    const ImapEnd end = check(events, "jay", "pw", 0);
    ASSERT_EQ(end.reason, ImapEndReason::Done) << end.response;
    EXPECT_EQ(events.removed.size(), 1u);
    // This is not the list of messages judged Keep: the first mail gets that verdict, and the list
    // is still expected to be empty.
    EXPECT_TRUE(events.kept.empty());
    const std::vector<std::string> left = dovecot->flags("jay", "");
    // Three were delivered and one removed. The one already read stays as well.
    EXPECT_EQ(left.size(), 2u);
}

TEST_F(ImapDovecot, AWrongPasswordIsARefusalWithTheServersWords) {
    dovecot->addUser("kim", "right");
    Events events;
    const ImapEnd end = check(events, "kim", "wrong");
    EXPECT_EQ(end.reason, ImapEndReason::Refused);
    // The server's own response code has to reach the caller, not just the fact of the refusal.
    EXPECT_NE(end.response.find("AUTHENTICATIONFAILED"), std::string::npos) << end.response;
}

TEST_F(ImapDovecot, AFolderGoneFromTheServerIsTold) {
    dovecot->addUser("lee", "pw");
    dovecot->createFolder("lee", "Old");
    Events events;
    events.check = {"INBOX", "Gone"};
    const ImapEnd end = check(events, "lee", "pw");
    // A chosen folder that is missing does not end the session with an error. It sets the flag,
    // and INBOX is still checked.
    EXPECT_EQ(end.reason, ImapEndReason::Done);
    EXPECT_TRUE(events.missing);
    EXPECT_EQ(events.listed.size(), 2u);  // INBOX and Old
    EXPECT_EQ(events.counts.size(), 1u);
}

}  // namespace
}  // namespace prv
