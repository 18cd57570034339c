// TLS in the POP3 conversation: STLS when the mailbox's security asks for it
// (RFC 2595), the capabilities asked again inside TLS, and no log-in in the
// clear for a mailbox that wants TLS.
#include <gtest/gtest.h>

#include "tests/core/pop3/pop3_harness.h"

namespace prv {
namespace {

using test::Feeding;
using test::kAllFeedings;
using test::Pop3Harness;

constexpr const char* kCapaWithStls = "S: +OK ready\nC: CAPA\nS: +OK\nS: STLS\nS: USER\nS: .\n";

TEST(Pop3Tls, StlsThenTheCapabilitiesAgainThenTheLogInInsideTls) {
    for (ConnectionSecurity security : {ConnectionSecurity::StartTls, ConnectionSecurity::Automatic}) {
        for (Feeding feeding : kAllFeedings) {
            Pop3Harness h;
            h.session.begin(0, security);
            ASSERT_TRUE(h.replay(std::string(kCapaWithStls) + "C: STLS\n", feeding));
            // Bytes after the STLS reply were sent in the clear: never taken.
            h.session.receive("+OK Begin TLS\r\n+OK injected\r\n");
            EXPECT_EQ(h.channel.tlsStarts, 1) << test::feedingName(feeding);
            EXPECT_EQ(h.channel.sent.back(), "STLS");
            h.session.tlsStarted({});
            EXPECT_TRUE(h.session.encrypted());
            EXPECT_FALSE(h.session.capabilities().stls) << "asked again inside TLS";
            ASSERT_TRUE(h.replay("C: CAPA\nS: +OK\nS: USER\nS: .\nC: USER bob\nS: +OK\nC: PASS secret\n",
                                 feeding));
        }
    }
}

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
        const bool reported = std::any_of(lines.begin(), lines.end(),
                                          [&](const test::Line& l) { return l.text == c.error; });
        EXPECT_TRUE(reported) << c.name;
        for (const std::string& line : h.channel.sent) {
            EXPECT_FALSE(line.starts_with("USER") || line.starts_with("PASS")) << c.name;
        }
    }
}

TEST(Pop3Tls, AnAutomaticMailboxWithoutStlsLogsInAsBefore) {
    Pop3Harness h;
    h.start();
    ASSERT_TRUE(h.replay("S: +OK\nC: CAPA\nS: +OK\nS: USER\nS: .\nC: USER bob\n", Feeding::Whole));
    EXPECT_EQ(h.channel.tlsStarts, 0);
}

TEST(Pop3Tls, ACertificateFailureAfterStls) {
    // Set to STARTTLS: the mailbox fails, telling the reason and fingerprint.
    {
        Pop3Harness h;
        h.f.lines.post("Home  ( Logging in... )", 10000);
        h.session.begin(0, ConnectionSecurity::StartTls, {"pop.example", 110});
        ASSERT_TRUE(h.replay(std::string(kCapaWithStls) + "C: STLS\nS: +OK\n", Feeding::Whole));
        EXPECT_TRUE(h.session.tlsFailed({"pop.example", "The certificate has expired", "AB:CD"}));
        EXPECT_TRUE(h.channel.connects.empty());
        const auto lines = h.lines();
        const bool told = std::any_of(lines.begin(), lines.end(), [](const test::Line& l) {
            return l.text == "Error: The certificate has expired (SHA-256 AB:CD)";
        });
        EXPECT_TRUE(told);
    }
    // No choice stored: the same server is asked again, in the clear.
    {
        Pop3Harness h;
        h.session.begin(0, ConnectionSecurity::Automatic, {"pop.example", 110});
        ASSERT_TRUE(h.replay(std::string(kCapaWithStls) + "C: STLS\nS: +OK\n", Feeding::Whole));
        EXPECT_FALSE(h.session.tlsFailed({"pop.example", "The certificate has expired", "AB:CD"}));
        EXPECT_EQ(h.channel.connects, std::vector<std::string>{"pop.example:110"});
        ASSERT_TRUE(h.replay(std::string(kCapaWithStls) + "C: USER bob\n", Feeding::Whole));
        EXPECT_EQ(h.channel.tlsStarts, 1);
    }
}

TEST(Pop3Tls, ImplicitTlsSendsNoStls) {
    Pop3Harness h;
    h.session.begin(0, ConnectionSecurity::Tls);
    h.session.tlsStarted({});
    ASSERT_TRUE(h.replay(std::string(kCapaWithStls) + "C: USER bob\n", Feeding::Whole));
    EXPECT_EQ(h.channel.tlsStarts, 0);
}

}  // namespace
}  // namespace prv
