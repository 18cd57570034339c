// What the Exchange check records, as the check hands it over.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/exchange/exchange_recorder.h"
#include "tests/support/session_env_fixture.h"

namespace prv::test {
namespace {

ExchangeMessageInfo message(const std::string& sender, const std::string& date) {
    ExchangeMessageInfo info;
    info.sender = sender;
    info.date = date;
    info.subject = "Hello";
    info.to = "Bo";
    info.size = 100;
    return info;
}

std::string keyOf(const std::string& sender, const std::string& date) {
    return "From:\t" + sender + "Date:\t" + date;
}

// The user marked a message in the previous check; another client may have
// removed mail since. The mark follows its message by the From and Date
// lines wherever it stands now, as a POP3 mailbox's does; a key that two
// messages shared counts only in the mark's own place.
TEST(ExchangeRecorder, TheUsersMarkIsFoundByItsKeyWhereverTheMessageStandsNow) {
    struct Previous {
        std::string sender;
        bool marked;
    };
    struct Case {
        const char* name;
        std::vector<Previous> previous;
        std::vector<std::string> now;  // the senders of the unread messages now
        std::vector<ExchangeVerdict> verdicts;
    };
    const auto keep = ExchangeVerdict::Continue;
    const auto remove = ExchangeVerdict::Delete;
    const Case cases[] = {
        {"moved up", {{"ann", false}, {"bob", true}}, {"bob", "cy"}, {remove, keep}},
        {"in its place", {{"ann", false}, {"bob", true}}, {"ann", "bob"}, {keep, remove}},
        {"twin moved up", {{"ann", false}, {"ann", true}}, {"ann"}, {keep}},
        {"twin in its place", {{"ann", false}, {"ann", true}}, {"ann", "ann"}, {keep, remove}},
        {"gone", {{"ann", false}, {"bob", true}}, {"ann", "cy"}, {keep, keep}},
    };
    for (const Case& c : cases) {
        SessionEnvFixture f;
        f.addMailbox("Office", 'M', "Office", "pw").iMsgCount = static_cast<int>(c.previous.size());
        for (const Previous& p : c.previous) {
            f.previousStore.append(0, p.marked ? "! 100" : " 100", keyOf(p.sender, "Mon"));
        }
        f.lines.post("Office  ( Logging in... )", 10000);
        ExchangeRecorder recorder(f.env, 0);
        std::vector<ExchangeVerdict> verdicts;
        for (const std::string& sender : c.now) verdicts.push_back(recorder.onMessage(message(sender, "Mon"), false));
        EXPECT_EQ(verdicts, c.verdicts) << c.name;
    }
}

// The check's counts never wrap.
TEST(ExchangeRecorder, CountsStopAtTheLargestNumber) {
    SessionEnvFixture f;
    f.addMailbox("Office", 'M', "Office", "pw");
    f.model.settings.bImportant = 1;
    f.model.importantFromList = {"boss"};
    f.tally.totalCount = INT_MAX - 1;
    f.tally.importantCount = INT_MAX;
    f.lines.post("Office  ( Logging in... )", 10000);
    ExchangeRecorder recorder(f.env, 0);
    EXPECT_EQ(recorder.onMessage(message("boss", "Mon"), false), ExchangeVerdict::Continue);
    EXPECT_FALSE(recorder.onEnd(5, false));
    EXPECT_EQ(f.tally.totalCount, INT_MAX);
    EXPECT_EQ(f.tally.importantCount, INT_MAX);
    EXPECT_EQ(f.lines.text(0), "Office  ( 5 messages )");
}

}  // namespace
}  // namespace prv::test
