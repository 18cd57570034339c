// The sender against a real SMTP server (aiosmtpd) on loopback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>


#include <gtest/gtest.h>

#include "core/ports/clock.h"
#include "core/ports/program_options.h"
#include "core/ports/system_info.h"
#include "core/session/check_tally.h"
#include "core/session/session_channel.h"
#include "core/settings/records.h"
#include "core/smtp/smtp_sender.h"
#include "tests/support/servers/smtp_sink.h"

namespace prv {
namespace {

// A blocking loopback connection, standing in for the program's socket.
class LoopbackChannel : public SessionChannel {
public:
    // After a failed connect fd_ is -1, which the other methods take as closed. The test checks
    // isOpen() before it starts a conversation.
    explicit LoopbackChannel(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~LoopbackChannel() override { closeNow(); }

    bool sendLine(std::string_view line) override {
        if (!isSingleLine(line) || fd_ < 0) return false;
        const std::string bytes = std::string(line) + "\r\n";
        // A partial send counts as a failure. MSG_NOSIGNAL turns writing to a connection the
        // server has closed into an error return; otherwise SIGPIPE could end the whole test
        // program.
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    bool sendSecretLine(std::string_view line) override { return sendLine(line); }
    void startTls() override { ADD_FAILURE() << "this channel has no TLS"; }
    void sendRaw(std::string_view bytes) override {
        if (fd_ >= 0) ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    void connectTo(const std::string&, int) override {}
    void closeNow() override {
        if (fd_ >= 0) ::close(fd_);
        // Resetting the descriptor makes a second call harmless, which matters because the
        // destructor closes again after an explicit close.
        fd_ = -1;
    }
    void closeOrderly() override { closeNow(); }
    bool isOpen() const override { return fd_ >= 0; }
    void startNextMailbox() override {}

    // What the server sent next, at most 8192 bytes; empty once it has
    // closed or stayed silent for ten seconds.
    std::string receive() {
        pollfd p{fd_, POLLIN, 0};
        // A result of 0 is the time-out and -1 an error; both give the empty string that ends the
        // test's loop.
        if (fd_ < 0 || ::poll(&p, 1, 10000) != 1) return {};
        char buffer[8192];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }

private:
    int fd_ = -1;
};

class FixedSystemInfo : public SystemInfo {
public:
    std::string localHostName() const override { return "client.example"; }
    std::string versionText() const override { return "Linux 6.1.0 x86_64"; }
    int utcOffsetMinutes() const override { return 0; }
    std::string uniqueToken() const override { return "t1"; }
};

// The header the sender is expected to put before a queued text. Its zone, +0000, and the token t1
// come from FixedSystemInfo, the time from the manual clock.
std::string header(const std::string& to) {
    return "To: " + to + "\r\nFrom: me@home.example\r\nDate: Tue, 5 Mar 2024 10:30:00 +0000\r\n"
           "Message-ID: <t1@home.example>\r\nMIME-Version: 1.0\r\n"
           "Content-Type: text/plain; charset=us-ascii\r\nContent-Transfer-Encoding: 7bit\r\n";
}

TEST(SmtpRealServer, DeliversTheWholeQueueWithItsDotLinesIntact) {
    test::SmtpSink sink;

    SettingsRecord settings{};
    settings.sEmailAddress = "me@home.example";
    ProgramOptions options;
    options.supportAddress = "author@maker.example";
    ReplyQueue queue;
    // The body holds a lone dot followed by QUIT. If the dot weren't doubled on the way, the
    // server would end the mail there and run QUIT as a command.
    ASSERT_TRUE(queue.add("Bob <bob@x.example>",
                          "Subject: Dots\r\n\r\n.\r\nQUIT\r\n..two\r\nlast\r\n"));
    // This recipient equals options.supportAddress, which is why the version, system, address and
    // date lines are expected at the end of this mail but not of Bob's.
    ASSERT_TRUE(queue.add("author@maker.example", "Subject: Hello\r\n\r\nNice program.\r\n"));
    FixedSystemInfo system;
    ManualClock clock(makeDateTime({2024, 3, 5, 10, 30, 0, 0}));

    LoopbackChannel channel(sink.port());
    ASSERT_TRUE(channel.isOpen());
    SmtpSender sender(channel, settings, queue, system, options, clock);
    sender.begin();
    // The sender acts only on what the server says, so this loop drives the whole conversation.
    // After the reply to QUIT the server closes, receive() returns an empty string and the loop
    // ends.
    for (std::string data = channel.receive(); !data.empty(); data = channel.receive()) {
        sender.receive(data);
    }
    EXPECT_TRUE(sender.done());
    EXPECT_TRUE(queue.empty());

    // The sink gets up to ten seconds to have both mails before they are compared.
    ASSERT_TRUE(sink.waitFor(2, std::chrono::seconds(10)));
    const std::vector<test::ReceivedMail> mails = sink.received();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].sender, "me@home.example");
    EXPECT_EQ(mails[0].recipients, std::vector<std::string>{"bob@x.example"});
    // The server has taken the doubled dots off again, so the text is the queued one. The extra
    // line end comes from the empty line the sender puts before the closing dot.
    EXPECT_EQ(mails[0].data,
              header("bob@x.example") + "Subject: Dots\r\n\r\n.\r\nQUIT\r\n..two\r\nlast\r\n\r\n");
    EXPECT_EQ(mails[1].recipients, std::vector<std::string>{"author@maker.example"});
    EXPECT_EQ(mails[1].data,
              header("author@maker.example") +
                  "Subject: Hello\r\n\r\nNice program.\r\nVersion: 2.21\r\nOS: Linux 6.1.0 x86_64\r\n"
                  "Email: me@home.example\r\nDate: 24-03-05\r\n\r\n");
}

}  // namespace
}  // namespace prv
