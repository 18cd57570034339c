// A message the header cache answers for is handled as a fetched one: the
// same lines, the same deletions, the same automatic replies.
#include <gtest/gtest.h>

#include "core/pop3/header_cache.h"
#include "tests/core/pop3/fake_pop3_server.h"

namespace prv {
namespace {

using test::FakePop3Server;
using test::Pop3Harness;

constexpr const char* kBoth = "USER\r\nTOP\r\nUIDL\r\nPIPELINING\r\n";

std::vector<test::FakeMessage> weeklyMail() {
    const std::string date = "Date: Mon, 1 Jan 2024 10:00:00 +0000\r\n";
    return {
        {"list", "From: poster@example.org\r\n" + date + "Subject: Weekly\r\n"
                 "List-Id: <dev.lists.example.org>\r\n"},
        {"bulk", "From: news@example.org\r\n" + date + "Subject: Weekly\r\nPrecedence: bulk\r\n"},
        {"person", "From: Ann <ann@example.org>\r\n" + date + "Subject: Weekly\r\n"
                   "Reply-To: <desk@example.org>\r\nMessage-ID: <w1@example.org>\r\n"},
        {"bounce", "From: ann@example.org\r\n" + date + "Subject: Weekly\r\nReturn-Path: <>\r\n"},
    };
}

struct Checked {
    ReplyQueue replies;
    std::vector<std::string> commands;
};

Checked check(HeaderCache* cache, bool reject) {
    Pop3Harness h;
    if (reject) {
        h.f.model.settings.bEmailRejection = 1;
        h.f.model.settings.bAutoRespond = 1;
        h.f.model.rejectSubjectList = {"Weekly"};
        h.f.model.rejectReplyText = "Not here.";
    }
    h.session.useHeaderCache(cache);
    FakePop3Server server;
    server.capabilities = kBoth;
    server.messages = weeklyMail();
    server.serve(h);
    return {h.f.replies, server.received};
}

// The user rejects what the last check showed: the replies come from the
// cached fields and are those the fetched ones give (none to a list, to
// bulk mail or to a bounce; Reply-To and Message-ID honoured).
TEST(Pop3HeaderCache, RepliesToCachedMessagesAreThoseToFetchedOnes) {
    HeaderCache cache;
    check(&cache, false);
    ASSERT_EQ(cache.entries(), 4u);

    const Checked cold = check(nullptr, true);
    const Checked warm = check(&cache, true);
    ASSERT_EQ(cold.replies.recipients, (std::vector<std::string>{"desk@example.org"}));
    EXPECT_EQ(warm.replies.recipients, cold.replies.recipients);
    EXPECT_EQ(warm.replies.replyHeaders, cold.replies.replyHeaders);
    for (const std::string& c : warm.commands) EXPECT_FALSE(c.starts_with("TOP ")) << c;
}

}  // namespace
}  // namespace prv
