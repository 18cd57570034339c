// The Yahoo pages read through the web transport, replayed as transcripts.
#include <gtest/gtest.h>

#include "tests/webmail/web/web_harness.h"

namespace prv::test {
namespace {

const std::string kLogInBody =
    ".tries=1&.src=ym&.last=&promo=&lg=us&.intl=&.bypass=&.chkP=Y&.done="
    "http%253a%2F%2Fedit.yahoo.example%2Fconfig%2Fmail%253f.intl%3D&login=jo&passwd=pw";

// A POST as the transcript shows it; an empty body goes without a length.
std::string post(std::string_view target, std::string_view host, const char* cookie, std::string_view body) {
    std::string t = "P: POST " + std::string(target) + " HTTP/1.1\n";
    if (cookie) t += "P: Cookie: " + std::string(cookie) + "\n";
    t += formHeaderLines(host);
    if (!body.empty() || !cookie) t += "P: Content-Length: " + std::to_string(body.size()) + "\n";
    return t + "P:\nP: " + std::string(body) + "\nP:\n";
}

std::string connection(std::string_view endpoint) {
    return "Z: close\nE: closed\nO: " + std::string(endpoint) + "\nE: connected\n";
}

const std::string kLogInAnswer =
    "S: HTTP/1.1 302 Found\n"
    "S: Set-Cookie: a=1; path=/\n"
    "S: Set-Cookie: b=2; path=/; domain=.yahoo.example\n"
    "S: Location: http://www.yahoo.example/\n"
    "S:\n"
    "S: <html><body>Moved</body></html>\n";

const std::string kFrameSet =
    "S: HTTP/1.1 200 OK\n"
    "S:\n"
    "S: <html><frameset rows=\"60,*\">\n"
    "S: <frame name=\"wmailMain\" src=\"http://us.mail.example.com/ym/Welcome?.rand=5\">\n"
    "S: </frameset></html>\n";

const std::string kWelcome =
    "S: HTTP/1.1 200 OK\n"
    "S:\n"
    "S: <html><body>\n"
    "S: <td><a href=\"/ym/ShowFolder?box=Inbox\">Inbox</a></td>\n"
    "S: <td><a href=\"/ym/ShowFolder?box=Sent\">Inbox</a></td>\n"
    "S: </body></html>\n";

// A row over several lines; `cells` beyond the five standard ones are extra.
std::string row(std::string_view id, bool unread, std::string_view from = "Ann",
                std::string_view checkbox = "mid", int cells = 5) {
    std::string subject = "<a href=\"/ym/ShowLetter?MsgId=" + std::string(id) + "\">Hi " + std::string(id) + "</a>";
    if (unread) subject = "<b>" + subject + "</b>";
    std::string t = "S: <tr valign=middle bgcolor=\"#eeeeee\">\n"
                    "S: <td><input type=checkbox name=\"" + std::string(checkbox) + "\" value=\"" +
                    std::string(id) + "\"></td>\n"
                    "S: <td>" + std::string(from) + "</td>\n";
    if (cells >= 5) t += "S: <td>12/30/99</td>\n";
    t += "S: <td>" + std::string(id) + "</td>\n"
         "S: <td>" + subject + "</td>\n";
    for (int i = 5; i < cells; ++i) t += "S: <td>extra</td>\n";
    return t + "S: </tr>\n";
}

std::string inboxPage(const std::string& body) {
    return "S: HTTP/1.1 200 OK\nS:\nS: <html><body>\nS: <b>Inbox for: jo</b>\n" + body +
           "S: </table></body></html>\n";
}

// Log-in, the portal's redirect sent to the mail start page, the frame set,
// the welcome page and its first inbox link, up to the inbox's request. The
// log-in host's own cookie stays with it, the domain's goes to the mail
// start page, and neither to the host of another domain.
std::string upToInbox() {
    return "O: login.yahoo.example:80\nE: connected\n" +
           post("/config/login", "login.yahoo.example", nullptr, kLogInBody) + kLogInAnswer +
           connection("mail.yahoo.example:80") + post("/", "mail.yahoo.example", "b=2", "") + kFrameSet +
           connection("us.mail.example.com:80") +
           post("/ym/Welcome", "us.mail.example.com", "", ".rand=5") + kWelcome +
           connection("us.mail.example.com:80") +
           post("/ym/ShowFolder", "us.mail.example.com", "", "box=Inbox");
}

const std::string kEnd = "Z: close\nE: closed\nN: next mailbox\n";

TEST(YahooReader, FollowsEveryPageByPostAndCountsTheBoldRows) {
    // A stray "</tr>" after the last row does not count it again.
    const std::string rows = row("m1", true, "=?ISO-8859-1?Q?J=F6rg?=") + row("m2", false) +
                             row("m3", true, "Bob", "message") + "S: </tr>\n";
    forEachFeeding([&](Feeding feeding) {
        WebHarness h(kind::Yahoo);
        h.f.model.settings.bImportant = 1;
        h.f.model.importantToList = {"nobody@"};
        h.f.model.importantFromList = {"bob"};
        h.start();
        ASSERT_TRUE(h.replay(upToInbox() + inboxPage(rows) + kEnd, feeding));
        EXPECT_EQ(h.lines(), (std::vector<Line>{
                                 {"Box  ( 2 messages )", 10000},
                                 {" ", 10000},
                                 {"To:\tjo@yahoo.example", 10000},
                                 {"From:\tJörg", 10000},
                                 {"Date:\t12/30/99", 10000},
                                 {"Subject:\tHi m1", 10000},
                                 {" ", 10000},
                                 {"To:\tjo@yahoo.example", 10000},
                                 {"From:\tBob", 10000},
                                 {"Date:\t12/30/99", 10000},
                                 {"Subject:\tHi m3", 10000},
                                 {" ", 10000},
                                 {" ", 10000},
                             }));
        EXPECT_EQ(h.storeTexts(), (std::vector<std::string>{"0- m1?From:\tJörgDate:\t12/30/99",
                                                            "0- m3?From:\tBobDate:\t12/30/99"}));
        EXPECT_EQ(h.mailbox().iMsgCount, 2);
        EXPECT_TRUE(h.f.tally.newMail);
        EXPECT_EQ(h.f.tally.totalCount, 2);
        EXPECT_EQ(h.f.tally.importantCount, 1);
    });
}

TEST(YahooReader, CountsWithoutHeadersAndIgnoresMisshapenRows) {
    WebHarness h(kind::Yahoo);
    h.f.model.settings.bGetHeaders = 0;
    h.start();
    ASSERT_TRUE(h.replay(upToInbox() +
                         inboxPage(row("m1", true) + row("m2", true, "Ann", "mid", 4) +
                                   row("m3", true, "Ann", "mid", 6) + row("m4", true, "Ann", "other") +
                                   row("m5", true)) +
                         kEnd));
    EXPECT_EQ(h.lines(), (std::vector<Line>{{"Box  ( 2 messages )", 10000}, {" ", 10000}, {" ", 10000}}));
    EXPECT_EQ(h.storeTexts(), (std::vector<std::string>{"0- m1", "0- m5"}));
}

TEST(YahooReader, EmptyInbox) {
    WebHarness h(kind::Yahoo);
    h.mailbox().iMsgCount = 3;
    h.start();
    ASSERT_TRUE(h.replay(upToInbox() + "S: HTTP/1.1 200 OK\nS:\nS: <html><p>Folder Inbox is Empty</p></html>\n" + kEnd));
    EXPECT_EQ(h.lines(), (std::vector<Line>{{"Box  ( Empty )", 10000}, {" ", 10000}, {" ", 10000}}));
    EXPECT_EQ(h.mailbox().iMsgCount, 0);
    EXPECT_FALSE(h.f.tally.newMail);
}

// Through a proxy: absolute targets, connections to the proxy only.
TEST(YahooReader, ThroughAProxy) {
    WebHarness h(kind::Yahoo, "proxy.example:3128");
    h.start();
    ASSERT_TRUE(h.replay("O: proxy.example:3128\nE: connected\n" +
                         post("http://login.yahoo.example/config/login", "login.yahoo.example", nullptr,
                              kLogInBody) +
                         kLogInAnswer + connection("proxy.example:3128") +
                         post("http://mail.yahoo.example/", "mail.yahoo.example", "b=2", "") +
                         kFrameSet + connection("proxy.example:3128") +
                         post("http://us.mail.example.com/ym/Welcome", "us.mail.example.com", "",
                              ".rand=5") +
                         "S: HTTP/1.1 200 OK\nS:\nS: <html><p>you have 0 Unread Messages</p></html>\n" + kEnd));
    EXPECT_EQ(h.lines().front().text, "Box  ( Empty )");
}

TEST(YahooReader, FailurePages) {
    struct Case {
        const char* page;
        const char* detail;  // nullptr: none
    } cases[] = {
        {"S: HTTP/1.1 200 OK\nS:\nS: <html><p><big>Invalid Password</big><p>\n",
         "Error: Wrong profile name or password"},
        {"S: HTTP/1.1 200 OK\nS:\nS: <html><P><BIG>Invalid Yahoo ID</BIG><P>\n",
         "Error: Wrong profile name or password"},
        {"S: HTTP/1.0 404 Not Found\n", "Error: HTTP/1.0 404 Not Found"},
        {"S: HTTP/1.1 401 Unauthorized\n", "Error: HTTP/1.1 401 Unauthorized"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        WebHarness h(kind::Yahoo);
        h.start();
        ASSERT_TRUE(h.replay("O: login.yahoo.example:80\nE: connected\n" +
                             post("/config/login", "login.yahoo.example", nullptr, kLogInBody) + c.page +
                             "X: close now\nN: next mailbox\n"));
        EXPECT_EQ(h.lines(), (std::vector<Line>{{"Box  ( Error )", 10000},
                                                {" ", 10000},
                                                {"Couldn't connect to server.", 10000},
                                                {c.detail, 10000},
                                                {" ", 10000}}));
    }
}

// Pages that never lead to an inbox end with the error and no detail.
TEST(YahooReader, NoInboxPageIsAnError) {
    WebHarness h(kind::Yahoo);
    h.start();
    ASSERT_TRUE(h.replay("O: login.yahoo.example:80\nE: connected\n" +
                         post("/config/login", "login.yahoo.example", nullptr, kLogInBody) +
                         "S: HTTP/1.1 200 OK\nS:\nS: <html><p>Welcome</p></html>\n" + kEnd));
    EXPECT_EQ(h.lines(), (std::vector<Line>{{"Box  ( Error )", 10000},
                                            {" ", 10000},
                                            {"Couldn't connect to server.", 10000},
                                            {" ", 10000}}));
}

}  // namespace
}  // namespace prv::test
