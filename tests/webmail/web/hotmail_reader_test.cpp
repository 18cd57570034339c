// The Hotmail pages read through the web transport, replayed as transcripts.
#include <gtest/gtest.h>

#include "tests/webmail/web/compressed.h"
#include "tests/webmail/web/web_harness.h"

namespace prv::test {
namespace {

const std::string kHome =
    "S: HTTP/1.1 200 OK\n"
    "S: Content-Type: text/html\n"
    "S:\n"
    "S: <html><body><p>Welcome</p>\n"
    "S: <form name=\"f\" action=\"http://login.example.com/cgi-bin/start\" method=post>\n"
    "S: </form></body></html>\n";

const std::string kHomeRequest =
    "O: home.example:80\n"
    "E: connected\n"
    "C: GET / HTTP/1.1\n"
    "C: Host: home.example\n"
    "C:\n";

const std::string kLogInBody = "login=jo&passwd=pw&enter=Enter&frames=no&curmbox=ACTIVE&js=no";

std::string logInPost(std::string_view requestLine, std::string_view host, std::string_view body = kLogInBody) {
    return "P: " + std::string(requestLine) + "\n" + formHeaderLines(host) +
           "P: Content-Length: " + std::to_string(body.size()) + "\nP:\nP: " + std::string(body) +
           "\nP:\n";
}

const std::string kRedirect =
    "S: HTTP/1.1 302 Moved Temporarily\n"
    "S: Set-Cookie: MSPAuth=abc; path=/\n"
    "S: Location: http://mail.example.com/cgi-bin/HoTMaiL?sid=7\n"
    "S:\n"
    "S: <html><body><a href=\"/x\">Continue</a></body></html>\n";

// One row of the message table.
std::string row(bool unread, int id, std::string_view from, std::string_view date, std::string_view subject) {
    return std::string("S: <tr><td><img src=\"/") + (unread ? "newmail.gif" : "blank.gif") +
           "\"></td><td>&nbsp;</td><td><a href=\"/cgi-bin/getmsg?msg=" + std::to_string(id) + "\">" +
           std::string(from) + "</a></td><td>" + std::string(date) + "</td><td>" +
           std::string(subject) + "</td></tr>\n";
}

std::string inbox(std::string_view summary, const std::string& rows = "") {
    return "S: HTTP/1.1 200 OK\n"
           "S:\n"
           "S: <html><body>\n"
           "S: <td><font color=\"#000080\">" + std::string(summary) + "</font></td>\n" +
           rows + "S: </table></body></html>\n";
}

// Home page, log-in post and its redirect, up to the inbox's request.
std::string upToInbox() {
    return kHomeRequest + kHome +
           "Z: close\nE: closed\n"
           "O: login.example.com:80\nE: connected\n" +
           logInPost("POST /cgi-bin/start HTTP/1.1", "login.example.com") + kRedirect +
           "Z: close\nE: closed\n"
           "O: mail.example.com:80\nE: connected\n"
           "C: GET /cgi-bin/HoTMaiL?sid=7 HTTP/1.1\n"
           "C: Host: mail.example.com\n"
           "C:\n";
}

TEST(HotmailReader, LogsInFollowsTheRedirectAndRecordsTheUnreadRows) {
    const std::string rows = row(true, 1, "Ann", "Dec 30", "Hello") + row(false, 2, "Old", "Dec 1", "Read") +
                             row(true, 3, "=?UTF-8?Q?B=C3=B6b?=", "Dec 31", "Hi &#38; bye");
    forEachFeeding([&](Feeding feeding) {
        WebHarness h(kind::Hotmail);
        h.f.model.settings.bImportant = 1;
        h.f.model.importantSubjectList = {"BYE"};
        h.start();
        ASSERT_TRUE(h.replay(upToInbox() + inbox("12 messages, 2 new", rows) +
                                 "Z: close\nE: closed\nN: next mailbox\n",
                             feeding));
        EXPECT_EQ(h.lines(), (std::vector<Line>{
                                 {"Box  ( 2 messages )", 10000},
                                 {" ", 10000},
                                 {"To:\tjo@hotmail.example", 10001},
                                 {"From:\tAnn", 10001},
                                 {"Date:\tDec 30", 10001},
                                 {"Subject:\tHello", 10001},
                                 {" ", 10000},
                                 {"To:\tjo@hotmail.example", 10002},
                                 {"From:\tBöb", 10002},
                                 {"Date:\tDec 31", 10002},
                                 {"Subject:\tHi & bye", 10002},
                                 {" ", 10000},
                                 {" ", 10000},
                             }));
        EXPECT_EQ(h.storeTexts(), (std::vector<std::string>{
                                      "0- /cgi-bin/getmsg?msg=1?From:\tAnnDate:\tDec 30",
                                      "0- /cgi-bin/getmsg?msg=3?From:\tBöbDate:\tDec 31",
                                  }));
        EXPECT_EQ(h.mailbox().iMsgCount, 2);
        EXPECT_EQ(h.mailbox().iPrevCount, 2);
        EXPECT_EQ(h.f.tally.totalCount, 2);
        EXPECT_TRUE(h.f.tally.newMail);
        EXPECT_TRUE(h.f.tally.serverAnswered);
        EXPECT_EQ(h.f.tally.mailboxesWithHeaders, 1);
        EXPECT_EQ(h.f.tally.importantCount, 1);
        EXPECT_EQ(h.channel.rawTexts.at(0).find("Cookie"), std::string::npos) << "no cookie to Hotmail";
    });
}

// The folder summary's count is the number of new messages.
TEST(HotmailReader, CountTextsFromTheFolderSummary) {
    struct Case {
        const char* summary;
        bool headers;
        const char* title;
        int count;
    } cases[] = {
        {"7 messages, 0 new", true, "Box  ( Empty )", 0},
        {"4 messages, 1 new", false, "Box  ( 1 message )", 1},
        {"12 messages, 3 new", false, "Box  ( 3 messages )", 3},
        {"1234 messages, 5 new", false, "Box  ( 5 messages )", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        WebHarness h(kind::Hotmail);
        h.f.model.settings.bGetHeaders = c.headers;
        h.start();
        // No rows are read once the count is in, even with unread rows there.
        ASSERT_TRUE(h.replay(upToInbox() + inbox(c.summary, row(true, 1, "Ann", "d", "s")) +
                             "Z: close\nE: closed\nN: next mailbox\n"));
        EXPECT_EQ(h.lines(), (std::vector<Line>{{c.title, 10000}, {" ", 10000}, {" ", 10000}}));
        EXPECT_EQ(h.mailbox().iMsgCount, c.count);
        EXPECT_EQ(h.f.tally.newMail, c.count > 0);
    }
}

TEST(HotmailReader, TooFewUnreadRowsIsAnInvalidAnswer) {
    WebHarness h(kind::Hotmail);
    h.start();
    ASSERT_TRUE(h.replay(upToInbox() +
                         inbox("3 messages, 3 new", row(true, 1, "A", "d", "s") + row(true, 2, "B", "d", "s")) +
                         "Z: close\nE: closed\nN: next mailbox\n"));
    const std::vector<Line> lines = h.lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "Box  ( Error )");
    EXPECT_EQ(lines[lines.size() - 3].text, "Couldn't connect to server.");
    EXPECT_EQ(lines[lines.size() - 2].text, "Error: Invalid answer from Hotmail");
}

// A chunked inbox page, its count split across chunks and no "</html>" at
// its end: the count is read, and the last chunk ends the page.
TEST(HotmailReader, ChunkedInboxPageIsReadToItsLastChunk) {
    std::string page;
    const std::string body = chunked("<html><body>\r\n<td><font color=\"#000080\">12 messages, 2 new</font></td>", 9);
    for (std::size_t pos = 0; pos < body.size();) {
        const std::size_t end = body.find("\r\n", pos);
        page += "S: " + body.substr(pos, end - pos) + "\n";
        pos = end + 2;
    }
    forEachFeeding([&](Feeding feeding) {
        WebHarness h(kind::Hotmail);
        h.f.model.settings.bGetHeaders = 0;
        h.start();
        ASSERT_TRUE(h.replay(upToInbox() + "S: HTTP/1.1 200 OK\nS: Transfer-Encoding: chunked\nS:\n" + page +
                                 "Z: close\nE: closed\nN: next mailbox\n",
                             feeding));
        EXPECT_EQ(h.lines(), (std::vector<Line>{{"Box  ( 2 messages )", 10000}, {" ", 10000}, {" ", 10000}}));
    });
}

// The error pages and answers: the title line says "Error" and the detail why.
TEST(HotmailReader, ErrorPagesEndTheMailboxWithTheirDetail) {
    struct Case {
        const char* page;
        const char* detail;
    } cases[] = {
        {"S: HTTP/1.1 200 OK\nS:\nS: <html><h2>Login Failed</h2>\n", "Error: Wrong profile name or password"},
        {"S: HTTP/1.1 200 OK\nS:\nS: <html><h2>We're Sorry, We Cannot</h2>\n",
         "Error: Your proxy doesn't support cookies"},
        {"S: HTTP/1.1 403 Forbidden\n", "Error: HTTP/1.1 403 Forbidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        WebHarness h(kind::Hotmail);
        h.mailbox().iMsgCount = 4;
        h.start();
        ASSERT_TRUE(h.replay(kHomeRequest + kHome + "Z: close\nE: closed\nO: login.example.com:80\nE: connected\n" +
                             logInPost("POST /cgi-bin/start HTTP/1.1", "login.example.com") + c.page +
                             "X: close now\nN: next mailbox\n"));
        EXPECT_EQ(h.lines(), (std::vector<Line>{{"Box  ( Error )", 10000},
                                                {" ", 10000},
                                                {"Couldn't connect to server.", 10000},
                                                {c.detail, 10000},
                                                {" ", 10000}}));
        EXPECT_EQ(h.mailbox().iMsgCount, 4) << "the count stays";
        h.web.session().onClosed();  // a late close changes nothing
        EXPECT_EQ(h.channel.actions.back(), "N: next mailbox");
    }
}

// Through a proxy: absolute URLs, no Host line on the GETs, every connection
// to the proxy; the log-in host taken from a page without ".com" gives way to
// the home host; user name and password are form-encoded.
TEST(HotmailReader, ThroughAProxyWithAnEncodedPassword) {
    WebHarness h(kind::Hotmail, " proxy.example : 3128");
    h.mailbox().sPass = "p&w=1 +%";
    h.start();
    const std::string home =
        "S: HTTP/1.1 200 OK\nS:\n"
        "S: <form action=\"http://login.elsewhere.example/cgi-bin/start\" method=post>\n"
        "S: </html>\n";
    const std::string body = "login=jo&passwd=p%26w%3D1+%2B%25&enter=Enter&frames=no&curmbox=ACTIVE&js=no";
    ASSERT_TRUE(h.replay("O: proxy.example:3128\nE: connected\n"
                         "C: GET http://home.example/ HTTP/1.1\n"
                         "C:\n" +
                         home + "Z: close\nE: closed\nO: proxy.example:3128\nE: connected\n" +
                         logInPost("POST http://home.example/cgi-bin/start HTTP/1.1", "home.example", body) +
                         kRedirect +
                         "Z: close\nE: closed\nO: proxy.example:3128\nE: connected\n"
                         "C: GET http://mail.example.com/cgi-bin/HoTMaiL?sid=7 HTTP/1.1\n"
                         "C:\n" +
                         inbox("0 messages, 0 new") + "Z: close\nE: closed\nN: next mailbox\n"));
    EXPECT_EQ(h.lines().front().text, "Box  ( Empty )");
}

// A message the user marked in the previous check, still the same message, is
// left out unless deleted messages are shown.
TEST(HotmailReader, MarkedMessageOfThePreviousCheckIsHidden) {
    WebHarness h(kind::Hotmail);
    h.f.model.settings.bShowDeleted = 0;
    h.mailbox().iMsgCount = 2;
    h.f.previousStore.append(0, "! /cgi-bin/getmsg?msg=1", std::string("From:\tAnnDate:\tDec 30"));
    h.start();
    ASSERT_TRUE(h.replay(upToInbox() +
                         inbox("2 messages, 2 new", row(true, 1, "Ann", "Dec 30", "Hello") +
                                                        row(true, 2, "Bob", "Dec 31", "Hi")) +
                         "Z: close\nE: closed\nN: next mailbox\n"));
    EXPECT_EQ(h.lines(), (std::vector<Line>{{"Box  ( 2 messages )", 10000},
                                            {" ", 10000},
                                            {"To:\tjo@hotmail.example", 10002},
                                            {"From:\tBob", 10002},
                                            {"Date:\tDec 31", 10002},
                                            {"Subject:\tHi", 10002},
                                            {" ", 10000},
                                            {" ", 10000}}));
    EXPECT_EQ(h.storeTexts().size(), 2u) << "both stay in the store";
}

// Another client removed mail since the previous check: the marked message
// is found by its From and Date lines where it stands now.
TEST(HotmailReader, MarkedMessageIsFoundByItsKeyWhereverItStandsNow) {
    WebHarness h(kind::Hotmail);
    h.f.model.settings.bShowDeleted = 0;
    h.mailbox().iMsgCount = 2;
    h.f.previousStore.append(0, " /cgi-bin/getmsg?msg=1", std::string("From:\tAnnDate:\tDec 30"));
    h.f.previousStore.append(0, "! /cgi-bin/getmsg?msg=2", std::string("From:\tBobDate:\tDec 31"));
    h.start();
    ASSERT_TRUE(h.replay(upToInbox() + inbox("1 messages, 1 new", row(true, 2, "Bob", "Dec 31", "Hi")) +
                         "Z: close\nE: closed\nN: next mailbox\n"));
    EXPECT_EQ(h.lines(), (std::vector<Line>{{"Box  ( 1 message )", 10000}, {" ", 10000}, {" ", 10000}}));
}

}  // namespace
}  // namespace prv::test
