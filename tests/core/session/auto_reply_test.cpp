/*
 * Checks three functions behind automatic replies: addrSpecOf takes one bare address out of a
 * header field, autoReplyRecipient decides whether a message is answered and to whom, and
 * autoReplyHeaders builds the header lines that tie the reply to its message. The first two tests
 * walk tables in which "" stands for no result. The tests share no state, so a new rule usually
 * means one more row.
 */
#include "core/session/auto_reply.h"

#include <gtest/gtest.h>

namespace prv {
namespace {

TEST(AutoReply, TheAddressComesFromTheAddressPartOnly) {
    struct Case {
        const char* field;
        const char* address;  // "" for none
    } cases[] = {
        {"ann@example.org", "ann@example.org"},
        {"Ann <ann@example.org>", "ann@example.org"},
        {" \"Doe, Ann\" <ann@example.org> (work)", "ann@example.org"},
        {"\"<victim@example.org>\" <ann@example.org>", "ann@example.org"},
        {"=?UTF-8?Q?=3Cvictim@example.org=3E?=", ""},
        {"=?UTF-8?Q?=3Cvictim@example.org=3E?= <ann@example.org>", "ann@example.org"},
        {"ann@example.org (Ann <victim@example.org>)", "ann@example.org"},
        {"Ann <ann@example.org>, Bob <bob@example.org>", "ann@example.org"},
        {"friends: Ann <ann@example.org>;", "ann@example.org"},
        {"<@relay.example:ann@example.org>", "ann@example.org"},
        {"\"odd.local\"@example.org", "\"odd.local\"@example.org"},
        {"\"odd local\"@example.org", ""},  // no blank can travel in RCPT TO
        {"ann@[192.0.2.1]", "ann@[192.0.2.1]"},
        {"Ann <ann@example.org", ""},
        {"ann@", ""},
        {"ann@-bad.example", ""},
        {"a..b@example.org", ""},
        {"ann@example.org> RCPT TO:<x@y>", ""},
        {"Ann <ann@example.org> <x@y>", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> got = addrSpecOf(c.field);
        // value_or folds "no address" into the table's "", so this check does not tell an absent
        // result from an empty one.
        EXPECT_EQ(got.value_or(""), c.address) << c.field;
    }
}

TEST(AutoReply, MailThatMustNotBeAnswered) {
    struct Case {
        const char* name;
        // Each row names only the headers it is about; the rest keep their defaults, and the
        // "plain" row shows that these do not stop a reply.
        RepliedMessage m;
        const char* to;  // "" for no reply
    } cases[] = {
        {"plain", {.from = "Ann <ann@example.org>"}, "ann@example.org"},
        {"reply-to wins", {.from = "ann@example.org", .replyTo = "Desk <desk@example.org>"}, "desk@example.org"},
        {"broken reply-to", {.from = "ann@example.org", .replyTo = "nobody"}, "ann@example.org"},
        {"auto-submitted no", {.from = "ann@example.org", .autoSubmitted = " No (by hand)"}, "ann@example.org"},
        {"auto-replied", {.from = "ann@example.org", .autoSubmitted = "auto-replied"}, ""},
        {"auto-generated", {.from = "ann@example.org", .autoSubmitted = "Auto-Generated; x"}, ""},
        {"null sender", {.from = "ann@example.org", .returnPath = " <>"}, ""},
        {"bounce", {.from = "Mail Delivery <MAILER-DAEMON@example.org>"}, ""},
        {"postmaster", {.from = "postmaster@example.org"}, ""},
        {"daemon envelope", {.from = "ann@example.org", .returnPath = "<mailer-daemon@example.org>"}, ""},
        {"bulk", {.from = "ann@example.org", .precedence = "bulk"}, ""},
        {"list", {.from = "ann@example.org", .precedence = "List"}, ""},
        {"junk", {.from = "ann@example.org", .precedence = "junk"}, ""},
        {"first class", {.from = "ann@example.org", .precedence = "first-class"}, "ann@example.org"},
        {"list id", {.from = "ann@example.org", .listId = "<deals.example.org>"}, ""},
        {"unsubscribe", {.from = "ann@example.org", .listUnsubscribe = "<mailto:x@example.org>"}, ""},
        {"no sender", {}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(autoReplyRecipient(c.m).value_or(""), c.to) << c.name;
    }
}

TEST(AutoReply, HeadersTieTheReplyToItsMessage) {
    EXPECT_EQ(autoReplyHeaders({}), "Auto-Submitted: auto-replied\r\n");
    EXPECT_EQ(autoReplyHeaders({.messageId = " <a1@example.org>"}),
              "Auto-Submitted: auto-replied\r\nIn-Reply-To: <a1@example.org>\r\n"
              "References: <a1@example.org>\r\n");
    // The message's own id goes to the end of the chain it already carried, so <a0@x> <a1@x> grows
    // by <a2@x>.
    EXPECT_EQ(autoReplyHeaders({.messageId = "<a2@x>", .references = "<a0@x> <a1@x>"}),
              "Auto-Submitted: auto-replied\r\nIn-Reply-To: <a2@x>\r\nReferences: <a0@x> <a1@x> <a2@x>\r\n");
    // An id with a blank inside is dropped whole: neither In-Reply-To nor References is written.
    EXPECT_EQ(autoReplyHeaders({.messageId = "<a b@x>"}), "Auto-Submitted: auto-replied\r\n");
}

}  // namespace
}  // namespace prv
