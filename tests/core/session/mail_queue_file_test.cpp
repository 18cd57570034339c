/*
 * Checks that mail waiting to be sent outlives the program run by way of the file "mailqueue" in a
 * given directory. MailQueueFile loads that file into a ReplyQueue and saves the queue back to it;
 * readMailQueue and writeMailQueue do the same conversion on plain text. The tests cover the round
 * trip, a missing file, damaged lines and a queue that is full.
 */
#include "core/session/mail_queue_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "core/session/check_tally.h"
#include "tests/support/temp_dir.h"

namespace prv {
namespace {

TEST(MailQueueFile, KeepsEveryPartOfEachMailAcrossRuns) {
    test::TempDir dir("prv-mailqueue");
    ReplyQueue queue;
    ASSERT_TRUE(queue.add("Ann <ann@x.example>", "Subject: Away\r\n\r\nTab\there, back\\slash\r\n",
                          "Auto-Submitted: auto-replied\r\nIn-Reply-To: <m1@x>\r\n"));
    ASSERT_TRUE(queue.add("me@home.example", "Subject: New mail\r\n\r\nYou have 2 messages!\r\n"));
    queue.setFirstTried(0, 45000.25);
    queue.autoRepliedOn["ann@x.example"] = 45000;  // kept in a file of its own

    MailQueueFile written(dir.path().string());
    written.load(queue);  // no file yet: nothing added
    ASSERT_EQ(queue.size(), 2u);
    ASSERT_TRUE(written.save(queue));
    struct stat st{};
    ASSERT_EQ(::stat((dir.path() / "mailqueue").c_str(), &st), 0);
    // The file holds addresses and mail texts, so only its owner may read or write it; the mask
    // leaves out the file type bits of st_mode.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ReplyQueue next;
    MailQueueFile(dir.path().string()).load(next);
    EXPECT_EQ(next.recipients, queue.recipients);
    EXPECT_EQ(next.texts, queue.texts);
    EXPECT_EQ(next.replyHeaders, queue.replyHeaders);
    EXPECT_DOUBLE_EQ(next.firstTriedAt(0), 45000.25);
    // The second mail was never given a time, and 0 must come back as 0 rather than as a moment of
    // the load.
    EXPECT_EQ(next.firstTriedAt(1), 0.0);
    EXPECT_TRUE(next.autoRepliedOn.empty());

    // All sent: the file is emptied, not left with the old mail.
    queue.dropMail();
    ASSERT_TRUE(written.save(queue));
    ReplyQueue after;
    MailQueueFile(dir.path().string()).load(after);
    EXPECT_TRUE(after.empty());
}

// An empty queue creates no file. A file that already held mail is different, as the end of the
// test above shows: it must be emptied, or the next run would load mail that was sent.
TEST(MailQueueFile, NoFileWhileNoMailWaited) {
    test::TempDir dir("prv-mailqueue");
    MailQueueFile file(dir.path().string());
    ReplyQueue queue;
    file.load(queue);
    ASSERT_TRUE(file.save(queue));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "mailqueue"));
}

// A line has four fields split by tabs: time of the first try, recipient, reply headers and text.
// Line ends inside a field are written as backslash escapes, which keeps one mail on one line. A
// bad line is skipped alone, so the mail after it is still read.
TEST(MailQueueFile, SkipsLinesThatAreNotAMail) {
    const std::string text =
        "0.000000\ta@x.example\t\tSubject: kept\\r\\n\n"
        "0.000000\tb@x.example\t\n"                            // a field short
        "soon\tc@x.example\t\tSubject: x\\r\\n\n"               // no date-time
        "-1\tc@x.example\t\tSubject: x\\r\\n\n"
        "0.000000\td@x.example\t\tbad \\q escape\n"
        "0.000000\te@x.example\\r\\nRCPT TO: <v@z>\t\tx\n"     // a recipient of two lines
        "0.000000\tf@x.example\t\tlast, without a line end";
    ReplyQueue queue;
    readMailQueue(text, queue);
    EXPECT_EQ(queue.recipients, (std::vector<std::string>{"a@x.example", "f@x.example"}));
    EXPECT_EQ(queue.texts[0], "Subject: kept\r\n");
}

TEST(MailQueueFile, ReadsNoMoreThanTheQueueHolds) {
    ReplyQueue full;
    // The <= makes one mail too many. It goes straight into the lists because add refuses mail
    // once the queue is full; replyHeaders stays empty, so writing must cope with a mail that has
    // no entry there.
    for (std::size_t i = 0; i <= ReplyQueue::kMaxMails; ++i) {
        full.recipients.push_back("a" + std::to_string(i) + "@x.example");
        full.texts.push_back("Subject: x\r\n");
    }
    ReplyQueue queue;
    readMailQueue(writeMailQueue(full), queue);
    EXPECT_EQ(queue.size(), ReplyQueue::kMaxMails);
    EXPECT_FALSE(queue.add("one@more.example", "Subject: x\r\n"));
}

}  // namespace
}  // namespace prv
