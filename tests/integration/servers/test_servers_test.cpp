// Proves the real peers that the integration tests use: each server speaks
// its protocol on loopback to a plain socket, and keeps or serves what it
// should.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/support/servers/dovecot_server.h"
#include "tests/support/servers/news_server.h"
#include "tests/support/servers/silent_server.h"
#include "tests/support/servers/smtp_sink.h"

namespace prv::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A bare TCP client on 127.0.0.1 reading CR LF lines.
class LineClient {
public:
    explicit LineClient(int port) {
        // SOCK_CLOEXEC keeps this socket out of programs started later, which could otherwise hold
        // the connection open after the client is gone.
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(uint16_t(port));
        if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot connect to port " + std::to_string(port));
    }
    ~LineClient() { ::close(fd_); }

    void send(std::string_view text) {
        // A single call must take the whole text. A partial send is treated as a failure, which is
        // enough for the short texts used here.
        if (::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) != ssize_t(text.size()))
            throw std::runtime_error("send failed");
    }
    void sendLine(std::string_view line) { send(std::string(line) + "\r\n"); }

    // One line without its CR LF; throws when none comes in time.
    std::string readLine(std::chrono::milliseconds timeout = 10s) {
        // The deadline is fixed once, so a peer that trickles bytes cannot stretch the wait beyond
        // the timeout.
        auto deadline = Clock::now() + timeout;
        size_t end;
        // The buffer is searched before the socket is read, as one chunk may have brought several
        // lines.
        while ((end = buffer_.find("\r\n")) == std::string::npos) {
            if (!fill(deadline)) throw std::runtime_error("no line; got: " + buffer_);
        }
        std::string line = buffer_.substr(0, end);
        // Only this line and its CR LF are dropped. With "+OK\r\n.\r\n" in the buffer, end is 3,
        // five characters go, and ".\r\n" waits for the next call.
        buffer_.erase(0, end + 2);
        return line;
    }

    // Everything up to the peer's close.
    std::string readToClose(std::chrono::milliseconds timeout = 10s) {
        auto deadline = Clock::now() + timeout;
        while (fill(deadline)) {
        }
        // fill returns false both at the deadline and at the close, and only closed_ tells them
        // apart.
        if (!closed_) throw std::runtime_error("peer did not close; got: " + buffer_);
        // Hands over the text, including what was buffered before the call, and leaves the buffer
        // empty.
        return std::exchange(buffer_, {});
    }

    // True when nothing at all arrives within `wait`.
    bool staysSilent(std::chrono::milliseconds wait) {
        // The order matters: fill is what notices a close, so closed_ is looked at after it. Bytes
        // left from an earlier read or a closed connection count as not silent.
        return buffer_.empty() && !fill(Clock::now() + wait) && !closed_;
    }

private:
    // Waits for one chunk at most and appends it. Returns false at the deadline, on a failed poll
    // and once the connection is closed, so callers loop on it.
    bool fill(Clock::time_point deadline) {
        if (closed_) return false;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{fd_, POLLIN, 0};
        // The test for time left comes first, because poll takes a negative timeout as waiting for
        // ever. Less than a millisecond is rounded down to 0 and counts as over.
        if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0) return false;
        char chunk[4096];
        ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        // A read error is treated like the peer's close, and no later call touches the socket
        // again.
        if (n <= 0) {
            closed_ = true;
            return false;
        }
        buffer_.append(chunk, size_t(n));
        return true;
    }

    int fd_ = -1;
    std::string buffer_;
    bool closed_ = false;
};

std::string md5Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    // Room for two digits and the closing null that snprintf writes.
    char two[3];
    for (unsigned i = 0; i < length; ++i) {
        // The width of two keeps a leading zero, so byte 0a gives "0a" and an MD5 digest always
        // gives 32 characters.
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr stops at the end of the text, so a text shorter than the prefix simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

// Each test logs in as a user of its own, named after the test.
std::string testUser() {
    // Works only while a test is running, since there is no current test otherwise. In
    // ImapLogInWorks the name becomes imaploginworks.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // tolower is undefined for negative values, which a plain char may hold, hence the cast.
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Written with CR LF throughout, so its length can be compared directly with the size POP3
// reports.
const char* const kMessage =
    "From: Ann Example <ann@example.com>\r\n"
    "To: tester@example.org\r\n"
    "Subject: Harness check\r\n"
    "Date: Mon, 1 Mar 1999 10:00:00 +0100\r\n"
    "\r\n"
    "First body line.\r\n"
    ".A line that needs dot stuffing.\r\n";

class ServersTest : public ::testing::Test {
protected:
    // One server of each kind serves the whole suite, so tests have to allow for what others leave
    // behind.
    static void SetUpTestSuite() {
        dovecot = std::make_unique<DovecotServer>();
        smtp = std::make_unique<SmtpSink>();
        news = std::make_unique<NewsServer>();
    }
    static void TearDownTestSuite() {
        news.reset();
        smtp.reset();
        dovecot.reset();
    }

    // Logs in with USER and PASS; returns the client after the PASS reply.
    static std::unique_ptr<LineClient> pop3Login(const std::string& user, const std::string& pass,
                                                 std::string* passReply = nullptr) {
        auto client = std::make_unique<LineClient>(dovecot->pop3Port());
        // Each reply is read before the next command goes out. One left unread would be taken for
        // the answer to a later command.
        EXPECT_TRUE(startsWith(client->readLine(), "+OK"));
        client->sendLine("USER " + user);
        EXPECT_TRUE(startsWith(client->readLine(), "+OK"));
        client->sendLine("PASS " + pass);
        // The reply is passed on without being judged, so the helper also serves the tests that
        // expect a refusal.
        std::string reply = client->readLine();
        if (passReply) *passReply = reply;
        return client;
    }

    static std::unique_ptr<DovecotServer> dovecot;
    static std::unique_ptr<SmtpSink> smtp;
    static std::unique_ptr<NewsServer> news;
};

std::unique_ptr<DovecotServer> ServersTest::dovecot;
std::unique_ptr<SmtpSink> ServersTest::smtp;
std::unique_ptr<NewsServer> ServersTest::news;

TEST_F(ServersTest, Pop3UserPassSeesDeliveredMessage) {
    const std::string user = testUser();
    dovecot->addUser(user, "s3cret");
    std::string reply;
    auto client = pop3Login(user, "s3cret", &reply);
    EXPECT_TRUE(startsWith(reply, "+OK")) << reply;
    client->sendLine("STAT");
    EXPECT_EQ(client->readLine(), "+OK 0 0");
    client->sendLine("QUIT");
    EXPECT_TRUE(startsWith(client->readLine(), "+OK"));

    dovecot->deliver(user, kMessage);
    // A POP3 session sees the mailbox as it was at log-in, so the new message calls for a new
    // connection.
    client = pop3Login(user, "s3cret", &reply);
    client->sendLine("STAT");
    // POP3 sizes count CR LF line ends.
    EXPECT_EQ(client->readLine(), "+OK 1 " + std::to_string(std::string_view(kMessage).size()));
    // Asks for the header of message 1 and one line of its body.
    client->sendLine("TOP 1 1");
    EXPECT_TRUE(startsWith(client->readLine(), "+OK"));
    std::string top;
    // A line holding a single dot ends the reply. Lines are joined with a plain line feed, which
    // is why the searches below contain no CR.
    for (std::string line; (line = client->readLine()) != ".";) top += line + "\n";
    EXPECT_NE(top.find("Subject: Harness check\n"), std::string::npos) << top;
    EXPECT_NE(top.find("\nFirst body line.\n"), std::string::npos) << top;
    client->sendLine("QUIT");
    client->readLine();
}

TEST_F(ServersTest, ApopGreetingCarriesTimeStampAndAcceptsDigest) {
    const std::string user = testUser();
    dovecot->addUser(user, "apop-pass");
    // Connected directly, because pop3Login would read and drop the greeting that is needed here.
    LineClient client(dovecot->pop3Port());
    std::string greeting = client.readLine();
    size_t open = greeting.find('<');
    // If no opening bracket was found, the search starts at npos and finds nothing, so the
    // assertion below reports it without harm.
    size_t close = greeting.find('>', open);
    ASSERT_TRUE(startsWith(greeting, "+OK") && open != std::string::npos &&
                close != std::string::npos && greeting.find('@', open) < close)
        << greeting;
    // The brackets belong to the stamp. In "+OK <1.2@h>" they are at 4 and 10, which gives 7
    // characters.
    std::string stamp = greeting.substr(open, close - open + 1);

    // The digest covers the stamp followed directly by the password, here a wrong one.
    client.sendLine("APOP " + user + " " + md5Hex(stamp + "wrong"));
    EXPECT_TRUE(startsWith(client.readLine(), "-ERR"));

    // A new connection brings a new stamp, so the digest has to be worked out again from this
    // greeting.
    LineClient second(dovecot->pop3Port());
    greeting = second.readLine();
    stamp = greeting.substr(greeting.find('<'), greeting.find('>') - greeting.find('<') + 1);
    second.sendLine("APOP " + user + " " + md5Hex(stamp + "apop-pass"));
    EXPECT_TRUE(startsWith(second.readLine(), "+OK"));
}

// Without the auth penalty switched off, each failure would hold back the
// next log-in by seconds (growing); the bound is far above the real delay.
TEST_F(ServersTest, WrongPasswordIsRefusedWithoutPenalty) {
    const std::string user = testUser();
    dovecot->addUser(user, "right");
    auto started = Clock::now();
    for (int i = 0; i < 3; ++i) {
        std::string reply;
        // The returned client is dropped at once, which closes its connection before the next
        // attempt.
        pop3Login(user, "wrong", &reply);
        EXPECT_TRUE(startsWith(reply, "-ERR")) << reply;
    }
    std::string reply;
    pop3Login(user, "right", &reply);
    EXPECT_TRUE(startsWith(reply, "+OK")) << reply;
    EXPECT_LT(Clock::now() - started, 5s);
}

TEST_F(ServersTest, UsersAddedTogetherAreKnownAtOnce) {
    const std::string user = testUser();
    for (int i = 0; i < 3; ++i) dovecot->addUser(user + std::to_string(i), "pw");
    // A loop of its own, so all three users are added before the first of them logs in.
    for (int i = 0; i < 3; ++i) {
        std::string reply;
        pop3Login(user + std::to_string(i), "pw", &reply);
        EXPECT_TRUE(startsWith(reply, "+OK")) << user << i << ": " << reply;
    }
}

TEST_F(ServersTest, StoredMessagesFollowDeliveryAndDeletion) {
    const std::string user = testUser();
    dovecot->addUser(user, "pw");
    for (const char* subject : {"one", "two", "three"})
        dovecot->deliver(user, std::string("Subject: ") + subject + "\n\nbody\n");
    ASSERT_EQ(dovecot->messageCount(user), 3u);

    std::string reply;
    auto client = pop3Login(user, "pw", &reply);
    client->sendLine("DELE 2");
    EXPECT_TRUE(startsWith(client->readLine(), "+OK"));
    // POP3 removes marked messages only at QUIT; dropping the connection instead would keep them.
    client->sendLine("QUIT");
    EXPECT_TRUE(startsWith(client->readLine(), "+OK"));
    // Waits until the server has closed the connection, so the store is read after the session is
    // over.
    client->readToClose();

    auto texts = dovecot->messages(user);
    ASSERT_EQ(texts.size(), 2u);
    // The texts come back with the plain line feeds they were delivered with, in the order of
    // delivery.
    EXPECT_EQ(texts[0], "Subject: one\n\nbody\n");
    EXPECT_EQ(texts[1], "Subject: three\n\nbody\n");
}

TEST_F(ServersTest, ImapLogInWorks) {
    const std::string user = testUser();
    dovecot->addUser(user, "imap-pw");
    LineClient client(dovecot->imapPort());
    EXPECT_TRUE(startsWith(client.readLine(), "* OK"));
    client.sendLine("a1 LOGIN " + user + " imap-pw");
    std::string line;
    // Untagged lines start with "* " and may come in any number. The first other line is the reply
    // to a1.
    while (startsWith(line = client.readLine(), "* ")) {
    }
    EXPECT_TRUE(startsWith(line, "a1 OK")) << line;
}

TEST_F(ServersTest, SmtpSinkKeepsEnvelopeAndData) {
    LineClient client(smtp->port());
    EXPECT_TRUE(startsWith(client.readLine(), "220"));
    for (const char* command : {"HELO tester", "MAIL FROM: <me@example.org>",
                                "RCPT TO: <you@example.com>", "RCPT TO: <other@example.com>"}) {
        client.sendLine(command);
        EXPECT_TRUE(startsWith(client.readLine(), "250")) << command;
    }
    client.sendLine("DATA");
    EXPECT_TRUE(startsWith(client.readLine(), "354"));
    // A body line that starts with a dot is sent with a second one in front, and the lone dot ends
    // the data.
    client.send("Subject: Rejected\r\n\r\n..leading dot\r\nlast\r\n.\r\n");
    EXPECT_TRUE(startsWith(client.readLine(), "250"));
    client.sendLine("QUIT");
    EXPECT_TRUE(startsWith(client.readLine(), "221"));

    ASSERT_TRUE(smtp->waitFor(1, 10s));
    auto mails = smtp->received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].sender, "me@example.org");
    EXPECT_EQ(mails[0].recipients,
              (std::vector<std::string>{"you@example.com", "other@example.com"}));
    // The sink has taken the added dot off again and left out the closing line, but keeps the last
    // CR LF.
    EXPECT_EQ(mails[0].data, "Subject: Rejected\r\n\r\n.leading dot\r\nlast\r\n");
    // Two recipients still make one mail, so no second one may turn up.
    EXPECT_FALSE(smtp->waitFor(2, 100ms));
}

TEST_F(ServersTest, NewsFileServedToBareRequestLine) {
    const std::string file = "12\r\nNew version out.\r\n";
    news->setFile("/infoprv32.txt", file);
    LineClient client(news->port());
    // A request line without a version gets the bare file, with no status line or headers, and the
    // close marks its end.
    client.send("GET /infoprv32.txt\r\n");
    EXPECT_EQ(client.readToClose(), file);

    // The server closes after each answer, so every request needs a client of its own.
    LineClient missing(news->port());
    missing.send("GET /nothing.txt\r\n");
    EXPECT_EQ(missing.readToClose(), "");

    LineClient http11(news->port());
    // With a version in the request, the same file comes after a status line, headers and an empty
    // line.
    http11.send("GET /infoprv32.txt HTTP/1.0\r\n\r\n");
    std::string response = http11.readToClose();
    EXPECT_TRUE(startsWith(response, "HTTP/1.0 200")) << response;
    EXPECT_TRUE(response.ends_with("\r\n\r\n" + file)) << response;

    auto requests = news->requests();
    // The request for a missing file is recorded too. The count holds because no other test in the
    // suite uses the news server.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], "GET /infoprv32.txt");
}

TEST(SilentServerTest, AcceptsAndSaysNothing) {
    SilentServer silent;
    LineClient client(silent.port());
    // Something is sent first, so the silence that follows is a missing answer and not a server
    // waiting for its client.
    client.sendLine("USER somebody");
    // Also fails if the server closes the connection, so it must stay open and quiet.
    EXPECT_TRUE(client.staysSilent(500ms));
    EXPECT_EQ(silent.acceptedCount(), 1);
}

}  // namespace
}  // namespace prv::test
