/*
 * Parses CAPA replies given as text, then replays sessions to see what they keep of such a reply.
 * The parser tests call readPop3Capabilities directly and compare its flags, kept lines and
 * arguments. The session tests drive a Pop3Harness through a transcript and read
 * session.capabilities() afterwards. That result belongs to one session: begin clears it, so it
 * has to be read before the next begin.
 */
#include "core/pop3/pop3_capabilities.h"

#include <gtest/gtest.h>

#include "tests/core/pop3/pop3_harness.h"

namespace prv {
namespace {

using test::Feeding;
using test::kAllFeedings;
using test::Pop3Harness;

TEST(Pop3Capabilities, ReadsTheNamesAndTheirArguments) {
    const Pop3Capabilities caps = readPop3Capabilities(
        "+OK Capability list follows\r\n"
        "TOP\r\nuidl\r\nRESP-CODES\r\nPIPELINING\r\nAUTH-RESP-CODE\r\nUSER\r\n"
        "SASL PLAIN login\r\nSTLS\r\nUTF8 USER\r\nIMPLEMENTATION Example server\r\n.\r\n");
    EXPECT_TRUE(caps.answered);
    EXPECT_TRUE(caps.top && caps.uidl && caps.respCodes && caps.pipelining && caps.authRespCode &&
                caps.user && caps.stls && caps.utf8);
    // SASL mechanisms come back in upper case ("login" as LOGIN), while the arguments of
    // IMPLEMENTATION keep their case.
    EXPECT_EQ(caps.sasl, (std::vector<std::string>{"PLAIN", "LOGIN"}));
    EXPECT_EQ(caps.argumentsOf("implementation"), (std::vector<std::string>{"Example", "server"}));
    EXPECT_EQ(caps.lines.size(), 10u);
    EXPECT_FALSE(caps.has("EXPIRE"));
}

TEST(Pop3Capabilities, NamesAreWholeWordsAndARefusalHasNone) {
    // "STLSX" is not STLS; an argument naming STLS is not the capability.
    const Pop3Capabilities caps =
        readPop3Capabilities("+OK\r\nSTLSX\r\nIMPLEMENTATION STLS\r\n\r\n..dotted\r\n.\r\n");
    EXPECT_FALSE(caps.stls);
    // The blank line is dropped and a doubled leading dot loses one, so "..dotted" is kept as
    // ".dotted" and does not end the list.
    EXPECT_EQ(caps.lines, (std::vector<std::string>{"STLSX", "IMPLEMENTATION STLS", ".dotted"}));
    EXPECT_FALSE(readPop3Capabilities("-ERR unknown command\r\n").answered);
    EXPECT_TRUE(readPop3Capabilities("-ERR unknown command\r\n").lines.empty());
}

TEST(Pop3Session, AsksForTheCapabilitiesOnceAndKeepsThemForTheSession) {
    for (Feeding feeding : kAllFeedings) {
        Pop3Harness h;
        h.start();
        // PIPELINING lets USER to UIDL go out before their replies. STAT's count of 0 brings QUIT
        // while the LIST and UIDL replies are still to come, so these have to be consumed before
        // the last +OK can answer QUIT.
        ASSERT_TRUE(h.replay(R"(
            S: +OK ready
            C: CAPA
            S: +OK
            S: USER
            S: UIDL
            S: PIPELINING
            S: .
            C: USER bob
            C: PASS secret
            C: STAT
            C: LIST
            C: UIDL
            S: +OK
            S: +OK
            S: +OK 0 0
            C: QUIT
            S: +OK 0 messages
            S: .
            S: +OK
            S: .
            S: +OK
        )",
                             feeding))
            << test::feedingName(feeding);
        EXPECT_TRUE(h.session.capabilities().answered);
        EXPECT_TRUE(h.session.capabilities().uidl);
        EXPECT_TRUE(h.session.capabilities().pipelining);
        EXPECT_FALSE(h.session.capabilities().stls);
    }
}

TEST(Pop3Session, ANewSessionForgetsThePreviousServersCapabilities) {
    Pop3Harness h;
    h.start();
    ASSERT_TRUE(h.replay("S: +OK\nC: CAPA\nS: +OK\nS: UIDL\nS: .\nC: USER bob\n", Feeding::Whole));
    EXPECT_TRUE(h.session.capabilities().uidl);
    h.session.begin(0);
    EXPECT_FALSE(h.session.capabilities().answered);
    EXPECT_FALSE(h.session.capabilities().uidl);
}

// An endless list is read no further than a real one could go.
TEST(Pop3CapabilitiesBounds, OnlyTheFirstLinesOfAnEndlessListCount) {
    std::string response = "+OK\r\n";
    for (int i = 0; i < 20000; ++i) response += "X-JUNK" + std::to_string(i) + "\r\n";
    response += "PIPELINING\r\n.\r\n";
    const Pop3Capabilities caps = readPop3Capabilities(response);
    EXPECT_TRUE(caps.answered);
    EXPECT_EQ(caps.lines.size(), 256u);
    EXPECT_FALSE(caps.pipelining);
}

}  // namespace
}  // namespace prv
