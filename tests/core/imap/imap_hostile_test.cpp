// What a hostile or broken server may send, and what the session does: it
// ends at once with a reason, holds no more than its bounds, and says nothing
// more on a connection it no longer trusts.
#include <gtest/gtest.h>

#include <string>

#include "core/imap/imap_session.h"
#include "tests/core/imap/imap_harness.h"

namespace prv {
namespace {

using test::Feeding;
using test::ImapHarness;

constexpr const char* kLoggedIn = R"(
    S: * PREAUTH [CAPABILITY IMAP4rev1] hi
    C: a1 LIST "" "*"
)";

// A server that never stops sending untagged lines is cut off at the bound
// of untagged responses to one command, and holds at most one line meanwhile.
TEST(ImapHostileServer, EndlessUntaggedLinesEndTheSessionWithinItsBound) {
    ImapHarness h;
    h.start();
    ASSERT_TRUE(h.replay(kLoggedIn, Feeding::Whole));
    std::string chunk;
    while (chunk.size() < 64 * 1024) chunk += "* OK still here\r\n";
    std::size_t fed = 0;
    std::size_t mostHeld = 0;
    while (h.session.running() && fed < 1024u * 1024 * 1024) {
        h.feed(chunk);
        fed += chunk.size();
        mostHeld = std::max(mostHeld, h.session.bufferedBytes());
    }
    EXPECT_EQ(h.reason(), ImapEndReason::TooLong);
    const ImapLimits limits;
    EXPECT_LE(fed, (2 * limits.folders + limits.untaggedExtra + 1) * 17 + chunk.size());
    EXPECT_LE(mostHeld, 2 * chunk.size());
    EXPECT_EQ(h.channel.closedNow, 1);
    EXPECT_TRUE(h.channel.takeSent().empty());
}

struct HostileCase {
    const char* name;
    std::string afterList;  // what the server sends once LIST is out
    ImapEndReason reason;
};

TEST(ImapHostileServer, EachHostileResponseEndsTheSessionAtOnce) {
    const std::string deepBody = "* 1 FETCH (UID 1 BODYSTRUCTURE " + std::string(20000, '(') + "\"TEXT\"" +
                                 std::string(20000, ')') + ")\r\n";
    const HostileCase cases[] = {
        // The whole literal is never waited for: its size alone is over the bound.
        {"a literal of 999999999 bytes, then silence", "* LIST () \"/\" {999999999}\r\n", ImapEndReason::TooLong},
        {"a list nested 20,000 deep", "* LIST " + std::string(20000, '(') + "\r\n", ImapEndReason::ProtocolError},
        {"a continuation nobody asked for", "+ go on\r\n", ImapEndReason::ProtocolError},
        {"a quoted string without its end", "* LIST () \"/\" \"INBOX\r\n", ImapEndReason::ProtocolError},
    };
    for (const HostileCase& c : cases) {
        for (Feeding feeding : {Feeding::Whole, Feeding::Split}) {
            SCOPED_TRACE(std::string(c.name) + ", " + test::feedingName(feeding));
            ImapHarness h;
            h.start();
            ASSERT_TRUE(h.replay(kLoggedIn, Feeding::Whole));
            if (feeding == Feeding::Whole) {
                h.feed(c.afterList);
            } else {
                for (std::size_t at = 0; at < c.afterList.size(); at += 7) h.feed(c.afterList.substr(at, 7));
            }
            EXPECT_EQ(h.reason(), c.reason);
            EXPECT_EQ(h.channel.closedNow, 1);
            EXPECT_TRUE(h.channel.takeSent().empty());
        }
    }
    // The BODYSTRUCTURE nobody asked for, 20,000 deep, inside FETCH data.
    ImapHarness h;
    h.start();
    ASSERT_TRUE(h.replay(std::string(test::kInboxOpening) + R"(
        S: a2 OK done
        S: * SEARCH 1
        S: a3 OK done
        C: a4 UID FETCH 1 (UID RFC822.SIZE INTERNALDATE BODY.PEEK[HEADER.FIELDS ($FIELDS)]<0.65536>)
    )", Feeding::Whole));
    h.feed(deepBody);
    EXPECT_EQ(h.reason(), ImapEndReason::TooLong);
    EXPECT_TRUE(h.events.messages.empty());
}

// After STARTTLS's answer nothing may come in the clear: bytes there were put
// in by someone on the way. The session closes without another word (no
// LOGOUT in the clear) and TLS is never started on that connection.
TEST(ImapHostileServer, BytesInjectedAfterStartTlsCloseTheConnectionSilently) {
    for (bool samePacket : {true, false}) {
        SCOPED_TRACE(samePacket ? "in the same packet" : "in a packet of their own");
        ImapHarness h;
        h.start(ConnectionSecurity::StartTls);
        h.feed("* OK [CAPABILITY IMAP4rev1 STARTTLS AUTH=PLAIN] ready\r\n");
        ASSERT_EQ(h.channel.takeSent(), std::vector<std::string>{"a1 STARTTLS"});
        if (samePacket) {
            h.feed("a1 OK Begin TLS\r\n* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN LOGIN] injected\r\n");
            EXPECT_EQ(h.channel.tlsStarts, 0);
        } else {
            // The harness brings TLS up at once; a session still waiting for
            // it gets the bytes instead.
            ImapHarness waiting;
            waiting.start(ConnectionSecurity::StartTls);
            waiting.session.receive("* OK [CAPABILITY IMAP4rev1 STARTTLS] ready\r\n");
            waiting.session.receive("a1 OK Begin TLS\r\n");
            ASSERT_EQ(waiting.channel.tlsStarts, 1);
            waiting.channel.takeSent();
            waiting.session.receive("* OK injected\r\n");
            EXPECT_EQ(waiting.reason(), ImapEndReason::ProtocolError);
            EXPECT_EQ(waiting.channel.closedNow, 1);
            EXPECT_TRUE(waiting.channel.takeSent().empty());
            waiting.session.tlsStarted();
            EXPECT_TRUE(waiting.channel.takeSent().empty());
            continue;
        }
        EXPECT_EQ(h.reason(), ImapEndReason::ProtocolError);
        EXPECT_EQ(h.channel.closedNow, 1);
        EXPECT_TRUE(h.channel.takeSent().empty());
    }
}

// Names the session cannot send back safely (a line end or NUL, from a
// literal) or far too long (a hierarchy 20,000 levels deep) are left out of
// the listing; the others, modified UTF-7 that decodes to control
// characters included, stay as the server spelled them.
TEST(ImapHostileServer, UnsendableAndOverlongFolderNamesAreLeftOut) {
    std::string deep = "a";
    for (int i = 1; i < 20000; ++i) deep += "/a";
    for (Feeding feeding : test::kAllFeedings) {
        ImapHarness h;
        h.events.check = {};
        h.start();
        const std::string transcript = std::string(kLoggedIn) + R"(
            S: * LIST () "/" {5}
            S: a
            S: b)
            S: * LIST () "/" {4}
            S: x)" + std::string("\0", 1) + R"(y
            S: * LIST () "/" "&AAoADQ-"
            S: * LIST () "/" "[=] is fine"
            S: * LIST () "/" )" + deep + R"(
            S: a1 OK done
            C: a2 LOGOUT
            S: a2 OK bye
        )";
        ASSERT_TRUE(h.replay(transcript, feeding));
        ASSERT_EQ(h.events.listed.size(), 2u);
        EXPECT_EQ(h.events.listed[0].name, "&AAoADQ-");
        EXPECT_EQ(h.events.listed[1].name, "[=] is fine");
        EXPECT_EQ(h.session.foldersLeftOut(), 3u);
    }
}

}  // namespace
}  // namespace prv
