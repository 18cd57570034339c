/*
 * Takes a last-check record from a model and its header store, writes it as text, reads it back
 * and restores it into a second model whose mailboxes stand in another order. A second test feeds
 * the reader malformed text and checks which lines survive.
 */
#include "tools/check/last_check_record.h"

#include <gtest/gtest.h>

#include "core/session/header_store.h"
#include "core/settings/settings_model.h"

namespace prv {
namespace {

MailboxRecord mailbox(const char* id, int count) {
    MailboxRecord box{};
    box.sMailboxId = id;
    box.iMsgCount = box.iPrevCount = count;
    return box;
}

// The mailboxes are found again by identifier, wherever the properties
// have put them since; a new one starts from nothing.
TEST(LastCheckRecord, RestoresCountsAndKeysByMailboxIdentifier) {
    SettingsModel before;
    before.mailboxes = {mailbox("HOMEBOX000000001", 2), mailbox("WORKBOX000000002", 0)};
    HeaderStore store;
    store.append(0, " 300", "From:\tAnn\\Date:\tMon");
    store.append(0, " 400", std::string("From:\tBob\r\nDate:\tTue"));
    const LastCheck seen = lastCheckOf(before, store, 1);
    EXPECT_EQ(seen.importantCount, 1);
    EXPECT_EQ(seen.mailboxes.at("HOMEBOX000000001").keys,
              (std::vector<std::string>{"From:\tAnn\\Date:\tMon", "From:\tBob\r\nDate:\tTue"}));
    EXPECT_EQ(readLastCheck(writeLastCheck(seen)), seen);

    SettingsModel after;
    // HOMEBOX000000001 moves from index 0 to index 2 and starts with both counts at 0, so the 2
    // found below can only come from the record, matched by identifier.
    after.mailboxes = {mailbox("NEWBOX0000000003", 0), mailbox("WORKBOX000000002", 0),
                       mailbox("HOMEBOX000000001", 0)};
    HeaderStore previous;
    restoreLastCheck(readLastCheck(writeLastCheck(seen)), after, previous);
    EXPECT_EQ(after.mailboxes[2].iMsgCount, 2);
    EXPECT_EQ(after.mailboxes[2].iPrevCount, 2) << "the same count again is no new mail";
    EXPECT_EQ(previous.countOf(2), 2);
    EXPECT_EQ(previous.getKey(2, 1), "From:\tBob\r\nDate:\tTue");
    EXPECT_EQ(previous.countOf(0), 0);
    EXPECT_EQ(after.mailboxes[0].iPrevCount, 0);
}

// "key a" goes to ONE, and the bad escape costs only its own line. The count of -1 refuses TWO,
// and "key lost" is dropped with it instead of joining ONE. The last line has no newline and still
// counts.
TEST(LastCheckRecord, SkipsLinesThatAreNotOurs) {
    const LastCheck last = readLastCheck(
        "important x\n"
        "key orphan\n"
        "mailbox 3 ONE\n"
        "key a\n"
        "key bad \\q escape\n"
        "mailbox -1 TWO\n"
        "key lost\n"
        "mailbox 2\n"
        "something else\n"
        "mailbox 1 THREE\n"
        "key b");
    EXPECT_EQ(last.importantCount, 0);
    ASSERT_EQ(last.mailboxes.size(), 2u);
    EXPECT_EQ(last.mailboxes.at("ONE"), (LastCheck::Mailbox{3, {"a"}}));
    EXPECT_EQ(last.mailboxes.at("THREE"), (LastCheck::Mailbox{1, {"b"}}));
}

}  // namespace
}  // namespace prv
