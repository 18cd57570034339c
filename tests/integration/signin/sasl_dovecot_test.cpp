// Each mechanism's messages as a real server takes them: Dovecot with its
// oauth2 passdb asking our authorization server about every token. The
// protocols' framing is spoken here line by line; the messages are the
// sign-in module's.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "core/signin/sasl_client.h"
#include "tests/support/servers/dovecot_server.h"
#include "tests/support/servers/oauth_server.h"
#include "tests/support/servers/smtp_sink.h"

namespace prv::test {
namespace {

// A blocking line conversation with a server on loopback.
class Line {
public:
    // Opens the connection at once and throws when nothing listens on the port, so a constructed
    // object is always connected.
    explicit Line(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // After 20 seconds without data a receive fails, and read() turns that into an exception.
        // A server that stops talking therefore fails the test instead of hanging it.
        timeval t{20, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("no connection");
    }
    ~Line() { ::close(fd_); }
    // Takes the line without its ending and adds CRLF here. A short write counts as a failure and
    // is not resumed.
    void send(const std::string& line) {
        const std::string bytes = line + "\r\n";
        if (::write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) throw std::runtime_error("write");
    }
    // Returns the next line without its CRLF. One receive may bring several lines or only part of
    // one, so the search runs on buffer_ first, and whatever follows the line stays there for the
    // next call.
    std::string read() {
        for (;;) {
            if (const std::size_t end = buffer_.find("\r\n"); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 2);
                return line;
            }
            char chunk[4096];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            // Zero means the peer closed, a negative value an error or the timeout. A partial line
            // still in buffer_ is not handed out in either case.
            if (n <= 0) throw std::runtime_error("the server closed or went silent");
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // The reply to SMTP's EHLO or any multi-line "ddd-" reply, as one.
    std::string readSmtp() {
        std::string all, line;
        // A dash in the fourth place says more lines follow: "250-SIZE" goes on, "250 OK" ends.
        // Each line gets a "\n", even a single one, so exchange() sees "334 abc\n" and has to
        // strip the end.
        do {
            line = read();
            all += line + "\n";
        } while (line.size() > 3 && line[3] == '-');
        return all;
    }

private:
    int fd_ = -1;
    std::string buffer_;
};

struct Outcome {
    bool signedIn = false;
    std::string serverError;
    // Counts the challenges answered. This shows whether the first message went with the command
    // (none needed) or had to wait for a challenge.
    int challenges = 0;
};

// The exchange as each protocol frames it: the start command, challenges
// ("+ " or "334 ") answered, until the server's verdict.
enum class Protocol { Pop3, Imap, Smtp };

Outcome exchange(Line& line, Protocol p, SaslClient& client) {
    const bool smtp = p == Protocol::Smtp;
    // IMAP commands carry a tag, and the verdict repeats it, which is why "a1 OK" is matched
    // below. POP3 and SMTP have none.
    const std::string tag = p == Protocol::Imap ? "a1 " : "";
    line.send(tag + client.startCommand(p == Protocol::Imap ? "AUTHENTICATE" : "AUTH", true,
                                        p == Protocol::Pop3 ? 255 : 12288));
    Outcome out;
    for (;;) {
        const std::string reply = smtp ? line.readSmtp() : line.read();
        const std::string_view r(reply);
        // The bare forms cover a server that sends an empty challenge without the trailing space.
        // The SMTP one ends in "\n" because readSmtp() adds it.
        if (r.starts_with(smtp ? "334 " : "+ ") || r == "+" || r == "334\n") {
            ++out.challenges;
            // The minimum keeps substr from throwing on a bare "+", which is shorter than the two
            // characters to skip. For SMTP, "334 abc\n" becomes "abc\n" here and "abc" after the
            // next line; "334 \n" becomes empty.
            std::string_view challenge = r.substr(std::min<std::size_t>(r.size(), smtp ? 4 : 2));
            if (!challenge.empty() && challenge.back() == '\n') challenge.remove_suffix(1);
            line.send(client.answer(challenge));
            continue;
        }
        // Untagged IMAP lines may come before the verdict. They need no answer and must not be
        // taken for the end.
        if (p == Protocol::Imap && r.starts_with("* ")) continue;
        // Whatever is neither a challenge nor untagged ends the exchange, so "-ERR", "a1 NO" and a
        // 535 reply all leave signedIn false.
        out.signedIn = smtp ? r.starts_with("235") : p == Protocol::Imap ? r.starts_with("a1 OK") : r.starts_with("+OK");
        out.serverError = client.serverError();
        return out;
    }
}

// The servers are started once and shared by all tests of the suite, so accounts and tokens made
// by one test are still there in the next.
class SaslAgainstDovecot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        oauth_ = new OAuthServer();
        sink_ = new SmtpSink();
        // Dovecot is given the introspection URL and the sink's port, so both of those servers
        // must exist before it. Teardown goes the other way round.
        dovecot_ = new DovecotServer(std::nullopt, DovecotSignIn{oauth_->introspectionUrl(), sink_->port()});
        dovecot_->addUser("jo", "pass word");
    }
    static void TearDownTestSuite() {
        delete dovecot_;
        delete sink_;
        delete oauth_;
    }

    // Signs in over a fresh connection of that protocol.
    Outcome signIn(Protocol p, SaslMechanism m, const SaslCredentials& c) {
        const int port = p == Protocol::Pop3 ? dovecot_->pop3Port()
                         : p == Protocol::Imap ? dovecot_->imapPort() : dovecot_->submissionPort();
        Line line(port);
        // The greeting has to be read first in every protocol, or exchange() would take it for the
        // verdict. SMTP also needs its EHLO, whose reply must name the mechanism under test.
        if (p == Protocol::Smtp) {
            line.readSmtp();
            line.send("EHLO client.example");
            EXPECT_NE(line.readSmtp().find(std::string(saslMechanismName(m))), std::string::npos);
        } else {
            line.read();
        }
        SaslClient client(m, c);
        return exchange(line, p, client);
    }

    static OAuthServer* oauth_;
    static SmtpSink* sink_;
    static DovecotServer* dovecot_;
};

OAuthServer* SaslAgainstDovecot::oauth_ = nullptr;
SmtpSink* SaslAgainstDovecot::sink_ = nullptr;
DovecotServer* SaslAgainstDovecot::dovecot_ = nullptr;

const Protocol kProtocols[] = {Protocol::Pop3, Protocol::Imap, Protocol::Smtp};

TEST_F(SaslAgainstDovecot, PasswordsGoByPlainAndLogin) {
    for (Protocol p : kProtocols) {
        for (SaslMechanism m : {SaslMechanism::Plain, SaslMechanism::Login}) {
            EXPECT_TRUE(signIn(p, m, {"jo", "pass word"}).signedIn) << int(p) << " " << saslMechanismName(m);
            // The wrong password shows that the sign-in above succeeded because of the password,
            // not because the server lets anyone in.
            EXPECT_FALSE(signIn(p, m, {"jo", "wrong"}).signedIn) << int(p) << " " << saslMechanismName(m);
        }
    }
}

TEST_F(SaslAgainstDovecot, AGoodTokenSignsInByEitherMechanism) {
    const GrantedTokens tokens = oauth_->grant("jo");
    for (Protocol p : kProtocols) {
        for (SaslMechanism m : {SaslMechanism::OAuthBearer, SaslMechanism::XOAuth2}) {
            // The same host and port 110 go into the credentials for IMAP and submission too, and
            // sign-in is expected there all the same.
            const Outcome o = signIn(p, m, {"jo", tokens.accessToken, CredentialKind::AccessToken, "127.0.0.1", 110});
            EXPECT_TRUE(o.signedIn) << int(p) << " " << saslMechanismName(m);
            EXPECT_EQ(o.serverError, "");
        }
    }
}

// Expired, revoked, or another account's: the server says why in a
// challenge, which is answered, and then refuses.
TEST_F(SaslAgainstDovecot, ARefusedTokenIsAnsweredAndRefused) {
    dovecot_->addUser("ann", "x");
    // The order of these calls keeps one cause per token. Expiry comes before ann's first grant,
    // so that token is only revoked, and her second grant follows the revocation, so its one flaw
    // is that jo presents it.
    const GrantedTokens expired = oauth_->grant("jo");
    oauth_->expireAccessTokens();
    const GrantedTokens revoked = oauth_->grant("ann");
    oauth_->revoke("ann");
    const GrantedTokens someoneElses = oauth_->grant("ann");
    const struct {
        std::string token;
        const char* what;
    } cases[] = {{expired.accessToken, "expired"}, {revoked.accessToken, "revoked"},
                 {someoneElses.accessToken, "another account's"}, {"at-made-up", "unknown"}};
    for (const auto& c : cases) {
        for (Protocol p : kProtocols) {
            for (SaslMechanism m : {SaslMechanism::OAuthBearer, SaslMechanism::XOAuth2}) {
                const Outcome o = signIn(p, m, {"jo", c.token, CredentialKind::AccessToken});
                EXPECT_FALSE(o.signedIn) << c.what;
                // Exactly one: the first message goes with the command, so the only challenge is
                // the one that carries the error.
                EXPECT_EQ(o.challenges, 1) << c.what << " " << int(p) << " " << saslMechanismName(m);
                EXPECT_FALSE(o.serverError.empty()) << c.what;
            }
        }
    }
}

// An OAUTHBEARER message over POP3's 255 octets goes after the command, on
// the server's empty challenge (RFC 5034 4).
TEST_F(SaslAgainstDovecot, ALongTokenGoesOnTheFirstChallengeOverPop3) {
    const GrantedTokens tokens = oauth_->grant("jo");
    const std::string longUser = "jo";
    // The 200-character host alone takes 268 characters in base64, so the message exceeds 255
    // whatever the token's length.
    SaslClient client(SaslMechanism::OAuthBearer,
                      {longUser, tokens.accessToken, CredentialKind::AccessToken, std::string(200, 'h'), 110});
    Line line(dovecot_->pop3Port());
    line.read();
    const Outcome o = exchange(line, Protocol::Pop3, client);
    EXPECT_TRUE(o.signedIn);
    // Here the single challenge is the empty one that asks for the message. Zero would mean it had
    // gone with the command.
    EXPECT_EQ(o.challenges, 1);
}

}  // namespace
}  // namespace prv::test
