// TLS in the POP3 conversation: STLS when the mailbox's security asks for it
// or its server offers it (RFC 2595), the capabilities asked again inside
// TLS, and no log-in in the clear for a mailbox that wants TLS.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "tests/core/pop3/pop3_harness.h"

namespace prv {
namespace {

using test::FakeChannel;
using test::Feeding;
using test::kAllFeedings;
using test::Pop3Harness;

// The transcript stops at the end of the capability list, so each caller appends the client line
// it expects next: "C: STLS" where TLS has still to start, "C: USER bob" where the connection is
// already encrypted.
constexpr const char* kCapaWithStls = "S: +OK ready\nC: CAPA\nS: +OK\nS: STLS\nS: USER\nS: .\n";

// StartTls and Automatic must take the same path once STLS is offered. Each security and feeding
// gets a fresh harness, because the session and the channel's counters carry state.
TEST(Pop3Tls, StlsThenTheCapabilitiesAgainThenTheLogInInsideTls) {
    for (ConnectionSecurity security : {ConnectionSecurity::StartTls, ConnectionSecurity::Automatic}) {
        for (Feeding feeding : kAllFeedings) {
            Pop3Harness h;
            h.session.begin(0, security);
            // The replay ends at the client's STLS so that the server's answer can be handed over
            // by hand, with the extra +OK in the same chunk.
            ASSERT_TRUE(h.replay(std::string(kCapaWithStls) + "C: STLS\n", feeding));
            // Bytes after the STLS reply were sent in the clear: never taken.
            h.session.receive("+OK Begin TLS\r\n+OK injected\r\n");
            EXPECT_EQ(h.channel.tlsStarts, 1) << test::feedingName(feeding);
            // STLS still being the last line sent shows that neither the reply nor the extra +OK
            // made the session speak before TLS was up.
            EXPECT_EQ(h.channel.sent.back(), "STLS");
            h.session.tlsStarted({});
            EXPECT_TRUE(h.session.encrypted());
            // Read before the second CAPA is answered, so false means that the list received in
            // the clear was dropped, not that a new list lacks STLS.
            EXPECT_FALSE(h.session.capabilities().stls) << "asked again inside TLS";
            ASSERT_TRUE(h.replay("C: CAPA\nS: +OK\nS: USER\nS: .\nC: USER bob\nS: +OK\nC: PASS secret\n",
                                 feeding));
        }
    }
}

// Each transcript ends in QUIT where a log-in would otherwise follow, whether STLS is missing,
// CAPA itself fails or STLS is refused.
TEST(Pop3Tls, AMailboxSetToStartTlsNeverLogsInInTheClear) {
    struct Case {
        const char* name;
        const char* transcript;
        const char* error;
    };
    const Case cases[] = {
        {"no STLS offered", "S: +OK\nC: CAPA\nS: +OK\nS: USER\nS: .\nC: QUIT\n",
         "The server offers no secure connection (STLS)."},
        {"CAPA refused", "S: +OK\nC: CAPA\nS: -ERR\nC: QUIT\n",
         "The server offers no secure connection (STLS)."},
        {"STLS refused", "S: +OK\nC: CAPA\nS: +OK\nS: STLS\nS: .\nC: STLS\nS: -ERR not now\nC: QUIT\n",
         "Couldn't start a secure connection."},
    };
    for (const Case& c : cases) {
        Pop3Harness h;
        h.f.lines.post("Home  ( Logging in... )", 10000);
        h.session.begin(0, ConnectionSecurity::StartTls);
        ASSERT_TRUE(h.replay(c.transcript, Feeding::Whole)) << c.name;
        const auto lines = h.lines();
        // The error may stand anywhere among the shown lines, but its whole text must match.
        const bool reported = std::any_of(lines.begin(), lines.end(),
                                          [&](const test::Line& l) { return l.text == c.error; });
        EXPECT_TRUE(reported) << c.name;
        for (const std::string& line : h.channel.sent) {
            EXPECT_FALSE(line.starts_with("USER") || line.starts_with("PASS")) << c.name;
        }
    }
}

// APOP counts as a log-in too, although it sends a digest instead of the password.
bool loggedIn(const FakeChannel& channel) {
    return std::any_of(channel.sent.begin(), channel.sent.end(), [](const std::string& line) {
        return line.starts_with("USER") || line.starts_with("PASS") || line.starts_with("APOP");
    });
}

bool hasLine(const std::vector<test::Line>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const test::Line& l) { return l.text == text; });
}

TEST(Pop3Tls, AnAutomaticMailboxWhoseServerNeverOfferedStlsLogsInAsBefore) {
    Pop3Harness h;
    // The security record is looked up by this id at the end of the test.
    h.mailbox().sMailboxId = "HOME000000000001";
    h.start();
    ASSERT_TRUE(h.replay("S: +OK\nC: CAPA\nS: +OK\nS: USER\nS: .\nC: USER bob\n", Feeding::Whole));
    EXPECT_EQ(h.channel.tlsStarts, 0);
    // A capability list without STLS leaves the record at Automatic; the next test makes the same
    // lookup after an offer and expects StartTls.
    EXPECT_EQ(h.f.model.security.forMailbox("HOME000000000001").security, ConnectionSecurity::Automatic);
}

// An Automatic mailbox whose server offers STLS is a STARTTLS one from then
// on: whatever goes wrong with TLS, the password never goes out in the clear.
TEST(Pop3Tls, AnAutomaticMailboxNeverLogsInInTheClearOnceStlsWasOffered) {
    struct Case {
        const char* name;
        const char* afterStls;  // the server's answer to STLS
        std::optional<CertificateReport> tlsFailure;  // then reported by the channel
        bool closed;            // or the server closes
        const char* error;
        // The result expected from tlsFailed(), compared only in rows that set tlsFailure; in the
        // other rows the value is not used.
        bool certificateToAccept;
    };
    // The two TLS failures differ in their last text: with the fingerprint "AB:CD" the certificate
    // can be accepted and the message names it, with an empty one tlsFailed() returns false and
    // the general message is shown.
    const Case cases[] = {
        {"STLS refused", "S: -ERR not now\nC: QUIT\n", std::nullopt, false, "Couldn't start a secure connection.",
         false},
        {"untrusted certificate", "S: +OK\n",
         CertificateReport{"pop.example", "The certificate is self-signed, and untrusted", "AB:CD"}, false,
         "The server's certificate is not trusted.", true},
        {"broken handshake", "S: +OK\n", CertificateReport{"pop.example", "Error during SSL handshake", ""},
         false, "Couldn't start a secure connection.", false},
        {"closed after +OK", "S: +OK\n", std::nullopt, true, "The server closed the connection.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pop3Harness h;
        h.mailbox().sMailboxId = "HOME000000000001";
        h.start();
        // Rows answering "S: +OK" leave the session waiting for TLS, the state in which the
        // failure or the close below must reach it.
        ASSERT_TRUE(h.replay(std::string(kCapaWithStls) + "C: STLS\n" + c.afterStls, Feeding::Whole));
        if (c.tlsFailure) EXPECT_EQ(h.session.tlsFailed(*c.tlsFailure), c.certificateToAccept);
        if (c.closed) h.session.sessionClosed();
        EXPECT_TRUE(hasLine(h.lines(), c.error));
        EXPECT_FALSE(loggedIn(h.channel));
        EXPECT_TRUE(h.channel.connects.empty()) << "no second connection in the clear";
        // The offer alone moves the record from Automatic to StartTls, even though TLS never came
        // up in any of these rows.
        EXPECT_EQ(h.f.model.security.forMailbox("HOME000000000001").security, ConnectionSecurity::StartTls);

        // The next check asks for TLS, and a server that no longer offers
        // STLS gets no password either.
        Pop3Harness next;
        // A new harness stands for the next check, so what the first one learnt must be copied
        // over, and the mailbox needs the same id to find it.
        next.f.model.security = h.f.model.security;
        next.mailbox().sMailboxId = "HOME000000000001";
        next.f.lines.post("Home  ( Logging in... )", 10000);
        // The security comes from the copied record instead of being fixed by the test. Were it
        // still Automatic, the list without STLS would lead to "USER bob", as in the test above,
        // and not to QUIT.
        next.session.begin(0, pop3Security(next.f.model.security, next.mailbox(), 110));
        ASSERT_TRUE(next.replay("S: +OK\nC: CAPA\nS: +OK\nS: USER\nS: .\nC: QUIT\n", Feeding::Whole));
        EXPECT_TRUE(hasLine(next.lines(), "The server offers no secure connection (STLS)."));
        EXPECT_FALSE(loggedIn(next.channel));
    }
}

TEST(Pop3Tls, ACertificateFailureAfterStlsNamesTheReasonAndFingerprint) {
    Pop3Harness h;
    h.f.lines.post("Home  ( Logging in... )", 10000);
    h.session.begin(0, ConnectionSecurity::StartTls);
    ASSERT_TRUE(h.replay(std::string(kCapaWithStls) + "C: STLS\nS: +OK\n", Feeding::Whole));
    // An expired certificate with a fingerprint can be accepted, so the result is true, and the
    // line shown below is built from the report's second and third texts.
    EXPECT_TRUE(h.session.tlsFailed({"pop.example", "The certificate has expired", "AB:CD"}));
    EXPECT_TRUE(h.channel.connects.empty());
    EXPECT_TRUE(hasLine(h.lines(), "Error: The certificate has expired (SHA-256 AB:CD)"));
    EXPECT_TRUE(hasLine(h.lines(), "Home  ( Error )"));
}

// A server silent after granting STLS holds the handshake: one time-out ends
// the mailbox at once, the title tells that it failed, and the reason is
// shown once.
TEST(Pop3Tls, ATimeOutWhileTlsStartsEndsTheMailboxAtOnce) {
    for (ConnectionSecurity security : {ConnectionSecurity::StartTls, ConnectionSecurity::Tls}) {
        Pop3Harness h;
        h.f.lines.post("Home  ( Logging in... )", 10000);
        h.session.begin(0, security);
        // With StartTls the handshake begins only after the server's +OK, so the conversation must
        // be played that far. With Tls it comes before the greeting, and the time-out strikes with
        // nothing received.
        if (security == ConnectionSecurity::StartTls) {
            ASSERT_TRUE(h.replay(std::string(kCapaWithStls) + "C: STLS\nS: +OK Begin TLS\n", Feeding::Whole));
        }
        ASSERT_TRUE(h.session.abort({SessionEndReason::TimedOut, "TimeOut in server response."}));
        EXPECT_EQ(h.channel.closedNow, 1);
        EXPECT_EQ(h.channel.closedOrderly, 0) << "no orderly close for the handshake to hold up";
        EXPECT_EQ(h.channel.nextMailboxCalls, 1);
        const auto lines = h.lines();
        // The title posted as "Logging in..." must be changed in place, so it is still the first
        // line.
        EXPECT_EQ(lines.front().text, "Home  ( Error )");
        // Counted instead of searched for, since hasLine() would also pass if the reason were
        // shown twice.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const test::Line& l) { return l.text == "TimeOut in server response."; }),
                  1);
        EXPECT_FALSE(h.session.abort({SessionEndReason::TimedOut, "TimeOut in server response."})) << "the session is over";
    }
}

TEST(Pop3Tls, ImplicitTlsSendsNoStls) {
    Pop3Harness h;
    h.session.begin(0, ConnectionSecurity::Tls);
    // TLS must be reported before the greeting is replayed, as implicit TLS encrypts the
    // connection from its first byte.
    h.session.tlsStarted({});
    // The server offers STLS even here, and the client must still go straight to USER.
    ASSERT_TRUE(h.replay(std::string(kCapaWithStls) + "C: USER bob\n", Feeding::Whole));
    EXPECT_EQ(h.channel.tlsStarts, 0);
}

}  // namespace
}  // namespace prv
