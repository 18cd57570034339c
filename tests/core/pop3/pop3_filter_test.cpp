// Deletion during a session: rejected mail, mail the user marked in the
// previous check, and the bookkeeping that follows a DELE.
#include <gtest/gtest.h>

#include <functional>

#include "tests/core/pop3/pop3_harness.h"

namespace prv {
namespace {

using test::Feeding;
using test::kAllFeedings;
using test::Line;
using test::Pop3Harness;
using test::topResponse;

// A reply carries its own Subject header, a blank line and the body; the first test expects it to
// be queued unchanged.
const char kReply[] = "Subject: Your mail was refused\r\n\r\nNot wanted.\r\n";

// Builds the log-in, STAT and LIST up to the request for the first header. Messages count from 1,
// so index i is listed as i + 1: {10} gives "S: +OK 1 999" and "S: 1 10". A test goes on with
// topResponse for message 1, since TOP 1 1 is already sent.
std::string logInAndList(const std::vector<int>& sizes) {
    std::string t = "S: +OK\nC: CAPA\nS: -ERR\nC: USER bob\nS: +OK\nC: PASS secret\nS: +OK\nC: STAT\nS: +OK " +
                    std::to_string(sizes.size()) + " 999\nC: LIST\nS: +OK\n";
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        t += "S: " + std::to_string(i + 1) + " " + std::to_string(sizes[i]) + "\n";
    }
    return t + "S: .\nC: TOP 1 1\n";
}

// Call this before start, as the tests here do, so that the rules are in place when the first
// header arrives. Without bEmailRejection the subject list has no effect, and without bAutoRespond
// a rejected mail is deleted but not answered.
void rejectSpam(Pop3Harness& h) {
    SettingsRecord& s = h.f.model.settings;
    s.bEmailRejection = 1;
    s.bAutoRespond = 1;
    s.bShowDate = 0;
    h.f.model.rejectSubjectList = {"spam"};
    h.f.model.rejectReplyText = kReply;
}

// Only message 2 has the word in its subject, and in capitals, so the match has to ignore case and
// accept a part of the subject. Its DELE is answered before TOP 3 goes out.
const std::string kDeleteSecondOfThree =
    logInAndList({100, 200, 300}) + topResponse({"From: a@x", "Subject: hello"}) +
    "C: TOP 2 1\n" + topResponse({"From: Spammer <spam@x>", "Subject: cheap SPAM offer"}) +
    "C: DELE 2\n"
    "S: +OK message 2 deleted\n"
    "C: TOP 3 1\n" +
    topResponse({"From: c@x", "Subject: third"}) + "C: QUIT\nS: +OK\n";

TEST(Pop3Deletion, RejectedSecondOfThreeIsDeletedAndTheStoreClosesUp) {
    for (Feeding feeding : kAllFeedings) {
        Pop3Harness h;
        rejectSpam(h);
        h.start();
        ASSERT_TRUE(h.replay(kDeleteSecondOfThree, feeding));
        // The second value is 10000 plus the message's number in the store. The rejected message
        // has left the store, so its lines carry plain 10000, and the third message shows 10002
        // instead of 10003. The heading keeps the count that STAT gave.
        EXPECT_EQ(h.lines(), (std::vector<Line>{
                                 {"Home  ( 3 messages )", 10000},
                                 {" ", 10000},
                                 {"From:\t a@x", 10001},
                                 {"Subject:\t hello", 10001},
                                 {" ", 10000},
                                 {"From:\t Spammer <spam@x>", 10000},
                                 {"Subject:\t cheap SPAM offer", 10000},
                                 {"Message deleted!", 10000},
                                 {" ", 10000},
                                 {"From:\t c@x", 10002},
                                 {"Subject:\t third", 10002},
                                 {" ", 10000},
                                 {" ", 10000},
                             }))
            << test::feedingName(feeding);
        // An entry reads "0-", the tag with the size, "?" and the key. The entry of size 300 has
        // moved up into the place of the deleted one.
        EXPECT_EQ(h.storeTexts(), (std::vector<std::string>{"0- 100?From:\t a@x", "0- 300?From:\t c@x"}));
        EXPECT_EQ(h.mailbox().iMsgCount, 2);
        EXPECT_EQ(h.mailbox().iPrevCount, 2);
        EXPECT_EQ(h.f.tally.totalCount, 2);
        EXPECT_EQ(h.session.deletedInSession(), 1);
        EXPECT_EQ(h.f.replies.recipients, (std::vector<std::string>{"spam@x"}));
        EXPECT_EQ(h.f.replies.texts, (std::vector<std::string>{kReply}));
    }
}

TEST(Pop3Deletion, DeletedMailIsNotShownWhenShowDeletedIsOff) {
    Pop3Harness h;
    rejectSpam(h);
    // Takes away four lines, the two headers, the status and the blank after them, so 13 lines
    // become 9. The values of the other messages stay as they were with the lines shown.
    h.f.model.settings.bShowDeleted = 0;
    h.start();
    ASSERT_TRUE(h.replay(kDeleteSecondOfThree, Feeding::Whole));
    EXPECT_EQ(h.lines(), (std::vector<Line>{
                             {"Home  ( 3 messages )", 10000},
                             {" ", 10000},
                             {"From:\t a@x", 10001},
                             {"Subject:\t hello", 10001},
                             {" ", 10000},
                             {"From:\t c@x", 10002},
                             {"Subject:\t third", 10002},
                             {" ", 10000},
                             {" ", 10000},
                         }));
}

TEST(Pop3Deletion, AFailedDeleKeepsTheMessageAndTheSessionGoesOn) {
    Pop3Harness h;
    rejectSpam(h);
    h.start();
    // A refused DELE is not fatal: the session goes on with TOP 2, and QUIT's +OK must not turn
    // the refusal into a deletion.
    ASSERT_TRUE(h.replay(
        logInAndList({100, 200, 300}) + topResponse({"From: a@x", "Subject: spam"}) +
            "C: DELE 1\nS: -ERR locked\nC: TOP 2 1\n" + topResponse({"From: b@x"}) +
            "C: TOP 3 1\n" + topResponse({"From: c@x"}) + "C: QUIT\nS: +OK\n",
        Feeding::Whole));
    const std::vector<Line> got = h.lines();
    EXPECT_EQ(got.at(4), (Line{"Failed to delete this message!", 10000}));
    // Message 1 is still in the store, so the following ones keep their numbers: 10002 and 10003,
    // with nothing closing up.
    EXPECT_EQ(got.at(6), (Line{"From:\t b@x", 10002}));
    EXPECT_EQ(got.at(8), (Line{"From:\t c@x", 10003}));
    EXPECT_EQ(h.f.currentStore.size(), 3);
    EXPECT_EQ(h.mailbox().iMsgCount, 3);
    EXPECT_EQ(h.f.tally.totalCount, 3);
}

// The user marked message 2 ("!") in the previous check; it is deleted only
// if it is still within the old count and its From and Date lines match.
TEST(Pop3Deletion, UserMarkIsHonouredOnlyForTheSameMessage) {
    struct Case {
        const char* name;
        const char* previousTag;
        int oldCount;
        const char* from;
        const char* date;
        bool deleted;
    };
    // The fourth case matches in both lines, but an old count of 1 leaves message 2 outside the
    // range in which marks are read. In the second and third, one differing line is enough to keep
    // the mail, although number and size agree.
    const Case cases[] = {
        {"same message", "! 200", 2, "b@x", "Tue", true},
        {"other sender", "! 200", 2, "other@x", "Tue", false},
        {"other date", "! 200", 2, "b@x", "Wed", false},
        {"beyond the old count", "! 200", 1, "b@x", "Tue", false},
        {"not marked", " 200", 2, "b@x", "Tue", false},
    };
    for (const Case& c : cases) {
        Pop3Harness h;
        h.mailbox().iMsgCount = c.oldCount;
        h.f.previousStore.append("0- 100?From:\t a@xDate:\t Mon");
        // This form of append takes the stored text as a whole: tag "! 200" gives "0-! 200?From:\t
        // b@xDate:\t Tue", with the mark between the "0-" and the size.
        h.f.previousStore.append(std::string("0-") + c.previousTag + "?From:\t b@xDate:\t Tue");
        h.start();
        std::string t = logInAndList({100, 200}) + topResponse({"From: a@x", "Date: Mon"}) +
                        "C: TOP 2 1\n" +
                        topResponse({std::string("From: ") + c.from, std::string("Date: ") + c.date});
        t += c.deleted ? "C: DELE 2\nS: +OK\nC: QUIT\nS: +OK\n" : "C: QUIT\nS: +OK\n";
        ASSERT_TRUE(h.replay(t, Feeding::Whole)) << c.name;
        // The old store held two entries in every case; the size checked here is that of the new
        // one, which loses message 2 once QUIT is answered.
        EXPECT_EQ(h.f.currentStore.size(), c.deleted ? 1 : 2) << c.name;
        EXPECT_TRUE(h.f.replies.empty()) << c.name;  // only rejected mail is answered
    }
}

// One message checked against one set of rules. The settings are changed on a fresh harness, so no
// case sees the lists of another. An empty replyTo means that no reply may be queued, which is a
// separate matter from whether the mail is deleted.
struct RuleCase {
    const char* name;
    std::function<void(SettingsModel&)> configure;
    std::vector<std::string> header;
    int important;
    bool deleted;
    std::vector<std::string> replyTo;
};

TEST(Pop3Rules, ImportantAndRejectedMailIsRecognisedByTheLists) {
    // Switches on rejection and the reply together, so a case that expects a deletion without a
    // reply has to have another reason for the missing reply.
    const auto rejectOn = [](SettingsModel& m) {
        m.settings.bEmailRejection = 1;
        m.settings.bAutoRespond = 1;
        m.rejectReplyText = kReply;
    };
    const RuleCase cases[] = {
        {"important and rejected",
         [&](SettingsModel& m) {
             // Being important does not protect a mail from rejection: it is counted as important
             // and still deleted. The reply address keeps the capitals of BOSS@x, although the
             // lists ignore case.
             rejectOn(m);
             m.settings.bImportant = 1;
             m.importantFromList = {"boss"};
             m.rejectSubjectList = {"viagra"};
         },
         {"From: The Boss <BOSS@x>", "Subject: VIAGRA"}, 1, true, {"BOSS@x"}},
        {"important by recipient",
         [](SettingsModel& m) {
             m.settings.bImportant = 1;
             // The blanks around the entry are trimmed before the search; with them, "urgent@"
             // would not be found in the address.
             m.importantToList = {"  urgent@  "};
         },
         {"From: a@x", "To: Urgent@example.org"}, 1, false, {}},
        {"important lists unused",
         [](SettingsModel& m) { m.importantSubjectList = {"hello"}; },
         {"From: a@x", "Subject: hello"}, 0, false, {}},
        {"blank entries match nothing",
         [&](SettingsModel& m) {
             rejectOn(m);
             m.settings.bImportant = 1;
             m.importantSubjectList = {" "};
             // An empty text is found in any other text, so an entry with nothing left after
             // trimming has to be skipped, or it would reject all mail.
             m.rejectFromList = {"", "  "};
         },
         {"From: a@x", "Subject: hello"}, 0, false, {}},
        {"rejected by recipient",
         [&](SettingsModel& m) {
             rejectOn(m);
             m.rejectToList = {"list@"};
         },
         {"From: a@x", "To: list@example.org"}, 0, true, {"a@x"}},
        {"rejected by encoded sender",
         [&](SettingsModel& m) {
             rejectOn(m);
             // The entry is UTF-8, the header ISO-8859-1 in an encoded word. They meet only after
             // decoding, where =F6 becomes the bytes C3 B6; the raw header would never match.
             m.rejectFromList = {"j\xC3\xB6rg"};
         },
         {"From: =?ISO-8859-1?Q?J=F6rg?= <j@x>"}, 0, true, {"j@x"}},
        {"no sender, rejected without sender",
         [&](SettingsModel& m) {
             rejectOn(m);
             // With no From line there is no one to answer, so the mail is deleted without a
             // reply. The next case leaves this setting alone and keeps the same mail, even with
             // rejection on.
             m.settings.bRejectMailWithoutSender = 1;
         },
         {"Subject: anonymous"}, 0, true, {}},
        {"no sender, kept",
         [&](SettingsModel& m) { rejectOn(m); },
         {"Subject: anonymous"}, 0, false, {}},
        {"no reply without auto-respond",
         [&](SettingsModel& m) {
             rejectOn(m);
             // Has to come after rejectOn, which sets this flag to 1.
             m.settings.bAutoRespond = 0;
             m.rejectFromList = {"a@x"};
         },
         {"From: a@x"}, 0, true, {}},
        // An encoded line break in the sender must not reach the reply's
        // command lines; a raw field with two angle addresses names no one:
        // the mail is deleted, the reply is not queued.
        {"sender carrying a line break",
         [&](SettingsModel& m) {
             rejectOn(m);
             // The subject decides here, so the deletion does not depend on what the sender field
             // decodes to.
             m.rejectSubjectList = {"spam"};
         },
         {"From: =?utf-8?q?x=0D=0ARCPT_TO:<evil@x>?= <spam@x>", "Subject: spam"}, 0, true, {}},
        {"rejection off",
         [](SettingsModel& m) { m.rejectSubjectList = {"spam"}; },
         {"From: a@x", "Subject: spam"}, 0, false, {}},
    };
    for (const RuleCase& c : cases) {
        Pop3Harness h;
        c.configure(h.f.model);
        h.start();
        // The mailbox holds one message, so QUIT follows its header directly, or the answer to
        // DELE 1. The total below is therefore 0 or 1.
        const std::string t = logInAndList({10}) + topResponse(c.header) +
                              (c.deleted ? "C: DELE 1\nS: +OK\n" : "") + "C: QUIT\nS: +OK\n";
        ASSERT_TRUE(h.replay(t, Feeding::Whole)) << c.name;
        EXPECT_EQ(h.f.tally.importantCount, c.important) << c.name;
        EXPECT_EQ(h.f.replies.recipients, c.replyTo) << c.name;
        EXPECT_EQ(h.f.tally.totalCount, c.deleted ? 0 : 1) << c.name;
    }
}

TEST(Pop3Rules, AHostileSenderShowsOnOneLine) {
    Pop3Harness h;
    h.f.model.settings.bEmailRejection = 1;
    h.f.model.settings.bAutoRespond = 1;
    h.f.model.rejectSubjectList = {"spam"};
    h.start();
    ASSERT_TRUE(h.replay(logInAndList({10}) +
                             topResponse({"From: =?utf-8?q?x=0D=0ARCPT_TO:<evil@x>?= <spam@x>",
                                          "Subject: spam"}) +
                             "C: DELE 1\nS: +OK\nC: QUIT\nS: +OK\n",
                         Feeding::ByteByByte));
    // The decoded CR and LF each become a space, which gives the two after "x", and the underscore
    // is a space in this encoding. The value is plain 10000 because the message was deleted.
    EXPECT_EQ(h.lines().at(2), (Line{"From:\t x  RCPT TO:<evil@x> <spam@x>", 10000}));
    EXPECT_TRUE(h.f.replies.empty());
}

}  // namespace
}  // namespace prv
