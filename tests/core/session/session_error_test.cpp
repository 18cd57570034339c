/*
 * Checks reportSessionError, which ends the failed session of one mailbox. It turns the mailbox's
 * title line into an error, posts the message and, if there is one, the server's response below
 * it, writes both to the log, closes an open channel and moves on to the next mailbox. The fixture
 * supplies the header list and the other parts through SessionEnvFixture, and FakeChannel counts
 * what was asked of it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "core/ports/clock.h"
#include "tests/support/fake_channel.h"
#include "tests/support/session_env_fixture.h"

namespace prv {
namespace {

struct Line {
    std::string text;
    int code;
    bool operator==(const Line&) const = default;
};

// GoogleTest finds this operator when a comparison fails and prints readable lines instead of raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << "{\"" << l.text << "\", " << l.code << "}";
}

std::vector<Line> linesOf(const HeaderLines& lines) {
    std::vector<Line> out;
    for (int i = 0; i < lines.size(); ++i) out.push_back({std::string(lines.text(i)), lines.code(i)});
    return out;
}

class SessionError : public ::testing::Test {
protected:
    SessionError() {
        f.addMailbox("Work", kind::Pop3, "bob", "secret");
        f.addMailbox("Home", kind::Pop3, "bob", "secret");
        f.lines.post("Work  ( 2 messages )", 10000);
        f.lines.post(" ", 10000);
        f.lines.post("From:\tA", 10001);
        f.lines.post("Home  ( Logging in... )", 20000);
    }
    test::SessionEnvFixture f;
    test::FakeChannel channel;
};

TEST_F(SessionError, WithResponseReplacesTheTitleAndPostsFourLines) {
    reportSessionError(f.env, channel, 1, "Couldn't verify password.", "-ERR [AUTH] wrong\r\n");
    const std::vector<Line> all = linesOf(f.lines);
    // Starts at the title of the failed mailbox; the three lines before it belong to the other
    // one.
    const std::vector<Line> tail(all.begin() + 3, all.end());
    // The title is rewritten in place and four lines are added behind it. The response loses its
    // "\r\n" on the way to the list.
    EXPECT_EQ(tail, (std::vector<Line>{{"Home  ( Error )", 20000},
                                       {" ", 20000},
                                       {"Couldn't verify password.", 20000},
                                       {"Error: -ERR [AUTH] wrong", 20000},
                                       {" ", 20000}}));
    // After an error the channel is closed at once instead of in the orderly way, and the next
    // mailbox is started exactly once.
    EXPECT_EQ(channel.closedNow, 1);
    EXPECT_EQ(channel.closedOrderly, 0);
    EXPECT_EQ(channel.nextMailboxCalls, 1);
}

TEST_F(SessionError, WithoutResponsePostsBlankMessageBlank) {
    channel.open = false;  // already closed: nothing to close
    reportSessionError(f.env, channel, 1, "Couldn't verify user.", std::nullopt);
    // Four lines come from the fixture and three are new; without a response there is no "Error: "
    // line.
    EXPECT_EQ(f.lines.size(), 4 + 3);
    EXPECT_EQ(f.lines.text(3), "Home  ( Error )");
    EXPECT_EQ(f.lines.text(4), " ");
    EXPECT_EQ(f.lines.text(5), "Couldn't verify user.");
    EXPECT_EQ(f.lines.text(6), " ");
    EXPECT_EQ(channel.closedNow, 0);
    EXPECT_EQ(channel.nextMailboxCalls, 1);
}

// A session that fails after it has listed messages: its title, not its
// last message line, shows the error.
TEST_F(SessionError, TitleIsFoundBehindTheMailboxsMessageLines) {
    f.lines.post(" ", 20000);
    f.lines.post("From:\tB", 20001);
    f.lines.post("Subject:\tC", 20001);
    reportSessionError(f.env, channel, 1, "Couldn't retrieve headers. (TOP problem?)",
                       "-ERR no such message\r\n");
    EXPECT_EQ(f.lines.text(3), "Home  ( Error )");
    EXPECT_EQ(f.lines.text(6), "Subject:\tC");
    EXPECT_EQ(f.lines.text(0), "Work  ( 2 messages )");
}

// Puts angle brackets around each text it translates, so the expected lines show which parts went
// through the translator and which did not.
class Shouting : public Translator {
public:
    std::string translate(std::string_view english) override { return "<" + std::string(english) + ">"; }
    std::string translateBack(std::string_view t) override { return std::string(t); }
};

TEST_F(SessionError, TextsPassThroughTheTranslator) {
    Shouting tr;
    // Uses the fixture's own parts, so the lines can still be read from f.lines; only the
    // translator differs.
    SessionEnv env{f.model, f.tally, f.currentStore, f.previousStore, f.lines, f.replies, f.log, tr};
    reportSessionError(env, channel, 1, "Couldn't connect to server.", "-ERR busy\r\n");
    // The mailbox name stays as the user wrote it, only the word in the brackets is translated. In
    // the last line the label and the response are translated one by one.
    EXPECT_EQ(f.lines.text(3), "Home  ( <Error> )");
    EXPECT_EQ(f.lines.text(5), "<Couldn't connect to server.>");
    EXPECT_EQ(f.lines.text(6), "<Error>: <-ERR busy>");
}

TEST_F(SessionError, LogsMessageAndResponse) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("prv-mer-" + std::to_string(::getpid()) + ".log");
    // The log appends, so a file left by an earlier run would spoil the comparison of the whole
    // text.
    std::filesystem::remove(path);
    ManualClock clock(makeDateTime({2024, 1, 2, 13, 14, 15, 0}));
    // The log is exchanged after f.env was set up, so the test relies on the environment referring
    // to f.log rather than holding a copy.
    f.log = ProtocolLog(path.string(), &clock);
    reportSessionError(f.env, channel, 1, "Couldn't size list.", "-ERR\r\n");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Message and response share one line, joined by ", ", under socket number 0. Unlike in the
    // header list the response keeps its line end, and the log adds another.
    EXPECT_EQ(text.str(), "13:14:15 MER      0  Couldn't size list., -ERR\r\n\n");
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace prv
