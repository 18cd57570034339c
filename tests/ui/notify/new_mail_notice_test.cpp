// Which messages a check found new, and how the desktop notice names them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ports/translator.h"
#include "ui/notify/new_mail_notice.h"
#include "ui/notify/new_messages.h"

namespace prv::test {
namespace {

struct Message {
    std::string uidl;  // empty: the server gave none
    std::string from;
    std::string date;
    std::string subject = "Hello";
    bool marked = false;  // rejected, or marked for deletion
};
struct Mailbox {
    std::string id;
    std::vector<Message> messages;
};

// What a check leaves behind: the store entries and the header lines.
struct Check {
    HeaderStore store;
    HeaderLines lines;

    explicit Check(const std::vector<Mailbox>& mailboxes) {
        std::vector<std::string> ids;
        for (std::size_t m = 0; m < mailboxes.size(); ++m) {
            ids.push_back(mailboxes[m].id);
            const int mi = int(m);
            for (std::size_t k = 0; k < mailboxes[m].messages.size(); ++k) {
                const Message& msg = mailboxes[m].messages[k];
                const int ki = int(k);
                store.append(mi, msg.marked ? "! 100" : " 100", "From:\t" + msg.from + "Date:\t" + msg.date);
                if (!msg.uidl.empty()) store.setUidl(mi, ki, msg.uidl);
                lines.postMessageLine("From:\t" + msg.from, mi, ki);
                if (!msg.date.empty()) lines.postMessageLine("Date:\t" + msg.date, mi, ki);
                lines.postMessageLine("Subject:\t" + msg.subject, mi, ki);
            }
        }
        lines.setMailboxIds(ids);
    }
};

MailboxRecord storedMailbox(const std::string& id, int count) {
    MailboxRecord box{};
    box.sMailboxId = id;
    box.iMsgCount = count;
    return box;
}

std::vector<Message> messages(std::initializer_list<const char*> uidls) {
    std::vector<Message> out;
    for (const char* u : uidls) out.push_back({u, std::string("Sender ") + u, "", "Subject " + std::string(u)});
    return out;
}

using Owners = std::vector<LineOwner>;

TEST(NewMessages, AreThoseTheCheckBeforeDidNotFind) {
    NewMessages seen({storedMailbox("A", 5), storedMailbox("B", 0)});

    // The first check of a run: past the count the last run stored.
    Check first({{"A", messages({"1", "2", "3", "4", "5", "6"})}, {"B", messages({"b1"})}});
    EXPECT_EQ(seen.takeCheck(first.store, first.lines), (Owners{{0, 5}, {1, 0}}));

    Check same({{"A", messages({"1", "2", "3", "4", "5", "6"})}, {"B", messages({"b1"})}});
    EXPECT_TRUE(seen.takeCheck(same.store, same.lines).empty());

    // Another client took the first away as one arrived: the count is the
    // same, one is new all the same.
    Check swapped({{"A", messages({"2", "3", "4", "5", "6", "7"})}, {"B", messages({"b1"})}});
    EXPECT_EQ(seen.takeCheck(swapped.store, swapped.lines), (Owners{{0, 5}}));

    // The properties put B first: its messages follow its identifier.
    Check reordered({{"B", messages({"b1", "b2"})}, {"A", messages({"2", "3", "4", "5", "6", "7"})}});
    EXPECT_EQ(seen.takeCheck(reordered.store, reordered.lines), (Owners{{0, 1}}));
}

TEST(NewMessages, WithoutUidlTheLaterOfLookalikesIsNewAndMarkedMailIsNone) {
    NewMessages seen({});
    const Message lookalike{"", "Robot <r@example.com>", "Wed, 30 Dec 2026 09:00:00 +0000"};
    Message rejected{"", "Spam <s@example.com>", "Wed, 30 Dec 2026 09:05:00 +0000"};
    rejected.marked = true;

    Check first({{"A", {lookalike, lookalike}}});
    EXPECT_EQ(seen.takeCheck(first.store, first.lines).size(), 2u) << "a mailbox no run has checked";
    Check second({{"A", {lookalike, lookalike, lookalike, rejected}}});
    EXPECT_EQ(seen.takeCheck(second.store, second.lines), (Owners{{0, 2}}));
}

TEST(NewMailNotice, SaysHowManyAreNewAndNamesThemNewestFirst) {
    IdentityTranslator tr;
    // Five waiting, and Eve's arrived: she is named, the others are not.
    std::vector<Message> waiting = messages({"1", "2", "3", "4", "5"});
    waiting.push_back({"6", "Eve Newest <eve@example.com>", "", "Fresh news"});
    Check one({{"A", waiting}});
    NewMailNotice notice = newMailNotice("You have 6 messages! (10:00)", one.lines, {{0, 5}}, tr);
    EXPECT_EQ(notice.summary, QStringLiteral("You have 6 messages! (10:00)"));
    EXPECT_EQ(notice.body, QStringLiteral("1 new message\nEve Newest <eve@example.com>: Fresh news"));

    // Across mailboxes by their dates, the undated after them with the last
    // message first; three are named.
    Check several({{"A",
                    {{"a1", "Ann", "Wed, 30 Dec 2026 09:00:00 +0000", "Oldest"},
                     {"a2", "Bob", "", "Undated first"},
                     {"a3", "Cid", "", "Undated last"}}},
                   {"B", {{"b1", "Dee", "Wed, 30 Dec 2026 11:00:00 +0100", "Newest"},  // 10:00 UTC
                          {"b2", "Eli", "Wed, 30 Dec 2026 09:30:00 +0000", "Middle"}}}});
    notice = newMailNotice("You have 5 messages!", several.lines, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}, tr);
    EXPECT_EQ(notice.body, QStringLiteral("5 new messages\nDee: Newest\nEli: Middle\nAnn: Oldest\n…"));
    notice = newMailNotice("", several.lines, {{0, 1}, {0, 2}}, tr);
    EXPECT_EQ(notice.body, QStringLiteral("2 new messages\nCid: Undated last\nBob: Undated first"));

    // The count changed with nothing new (mail taken away elsewhere).
    EXPECT_EQ(newMailNotice("You have 5 messages!", one.lines, {}, tr).body, QString());
}

}  // namespace
}  // namespace prv::test
