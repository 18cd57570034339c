// The web transport: endpoints, request forms, cookies, redirects, bounds
// and the failure path, driven through the Hotmail and Yahoo readers.
#include <gtest/gtest.h>

#include <fstream>

#include "core/ports/clock.h"
#include "tests/support/temp_dir.h"
#include "tests/webmail/web/compressed.h"

#include "tests/webmail/web/web_harness.h"
#include "webmail/web/html_cells.h"
#include "webmail/web/web_text.h"

namespace prv::test {
namespace {

const std::string kHomeRequest =
    "O: home.example:80\nE: connected\nC: GET / HTTP/1.1\nC: Host: home.example\nC:\n";

int countOf(const std::vector<std::string>& actions, std::string_view prefix) {
    int n = 0;
    for (const auto& a : actions) n += a.starts_with(prefix) ? 1 : 0;
    return n;
}

std::string lastLines(const WebHarness& h, int n) {
    std::string out;
    const auto lines = h.lines();
    for (std::size_t i = lines.size() >= std::size_t(n) ? lines.size() - n : 0; i < lines.size(); ++i) {
        out += lines[i].text + "\n";
    }
    return out;
}

TEST(WebSession, ProxyWithoutPortIsPortEighty) {
    WebHarness h(kind::Hotmail, "proxy.example");
    h.start();
    ASSERT_TRUE(h.replay("O: proxy.example:80\nE: connected\nC: GET http://home.example/ HTTP/1.1\nC:\n"));
}

// A Location line of the header block names host and path; the next
// connection goes to port 80 of that host. One in the page is only text.
TEST(WebSession, RedirectsComeFromTheHeaderBlockOnly) {
    WebHarness h(kind::Hotmail);
    h.start();
    ASSERT_TRUE(h.replay(kHomeRequest +
                         "S: HTTP/1.1 302 Found\n"
                         "S: location: http://other.example/x/y\n"
                         "S:\n"
                         "S: <html>Location: http://evil.example/steal\n"
                         "S: </html>\n"
                         "Z: close\nE: closed\n"
                         "O: other.example:80\nE: connected\n"
                         "C: GET /x/y HTTP/1.1\nC: Host: other.example\nC:\n"
                         "S: HTTP/1.1 200 OK\n"
                         "S:\n"
                         "S: Location: http://evil.example/steal\n"
                         "S: <html></html>\n"
                         "Z: close\nE: closed\n"
                         "N: next mailbox\n"));
    EXPECT_EQ(lastLines(h, 2), "Error: Invalid answer from Hotmail\n \n");
}

// Nothing from a page reaches a request with control bytes or blanks in it.
TEST(WebSession, PageTextCannotInjectIntoRequests) {
    WebHarness h(kind::Yahoo);
    h.start();
    h.web.session().onConnected();
    h.channel.actions.clear();
    h.web.session().receive(
        "HTTP/1.1 302 Found\r\n"
        "Set-Cookie: a=1; path=/\r\n"
        "Set-Cookie: bad=1\rX-Injected: 1; path=/\r\n"
        "Set-Cookie: b=2; path=/\r\n"
        "Location: http://ok.example/a\x01" "b\r\n"
        "Location: http://bad host.example/\r\n"
        "\r\nSet-Cookie: page=1; path=/\r\n<html></html>\r\n");
    h.channel.open = false;
    h.web.session().onClosed();
    // Neither Location was usable; the cookies of the header block but the
    // bad one are kept.
    EXPECT_EQ(h.web.session().state().cookies.headerFor("login.yahoo.example", "/"), "a=1; b=2");
    EXPECT_EQ(countOf(h.channel.actions, "O: "), 0);
}

// A server that redirects for ever gets a bounded number of connections.
TEST(WebSession, ConnectionsPerMailboxAreBounded) {
    WebHarness h(kind::Hotmail);
    h.start();
    const std::string answer = "HTTP/1.1 302 Found\r\nLocation: http://loop.example/again\r\n\r\n</html>\r\n";
    for (int i = 0; i < 40 && h.channel.actions.back() != "N: next mailbox"; ++i) {
        h.web.session().onConnected();
        h.web.session().receive(answer);
        h.channel.open = false;
        h.web.session().onClosed();
    }
    EXPECT_EQ(countOf(h.channel.actions, "O: "), 12);
    EXPECT_EQ(h.channel.actions.back(), "N: next mailbox");
    EXPECT_EQ(lastLines(h, 3), "Couldn't connect to server.\n"
                               "Error: The server asked for more than 12 connections for one mailbox\n \n");
}

// The log-in form goes once a check: an answer to it that gives neither the
// count nor a page that can be followed ends the mailbox, and a redirect that
// cannot be followed ends it with the reason.
TEST(WebSession, LogInIsPostedOnceAndARefusedRedirectEndsTheMailbox) {
    struct Case {
        char kind;
        const char* answer;
        const char* detail;
    } cases[] = {
        {kind::Hotmail, "HTTP/1.1 200 OK\r\n\r\n<html>One moment</html>\r\n", "Error: Invalid answer from Hotmail"},
        {kind::Hotmail, "HTTP/1.1 302 Found\r\nLocation: http://mail.example.com\r\n\r\n</html>\r\n",
         "Error: Invalid answer from Hotmail"},
        {kind::Hotmail, "HTTP/1.1 302 Found\r\nLocation: http://mail.example.com/a\x01" "b\r\n\r\n</html>\r\n",
         "Error: The server redirected to an address that cannot be followed: http://mail.example.com/a b"},
        {kind::Yahoo, "HTTP/1.1 302 Found\r\nLocation: https://mail.yahoo.example/\r\n\r\n</html>\r\n",
         "Error: The server redirected to an address that cannot be followed: https://mail.yahoo.example/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        WebHarness h(c.kind);
        h.start();
        if (c.kind == kind::Hotmail) {
            h.web.session().onConnected();
            h.web.session().receive(
                "HTTP/1.1 200 OK\r\n\r\n<form action=\"http://login.example.com/cgi-bin/start\"></html>\r\n");
            h.channel.open = false;
            h.web.session().onClosed();
        }
        h.web.session().onConnected();
        h.web.session().receive(c.answer);
        h.channel.open = false;
        h.web.session().onClosed();
        EXPECT_EQ(h.channel.rawTexts.size(), 1u) << "one log-in post";
        EXPECT_EQ(h.channel.actions.back(), "N: next mailbox");
        EXPECT_EQ(countOf(h.channel.actions, "N: "), 1);
        EXPECT_EQ(lastLines(h, 3), "Couldn't connect to server.\n" + std::string(c.detail) + "\n \n");
    }
}

TEST(WebSession, PagesPastTheBoundsOrUndecodableEndTheMailbox) {
    const std::string gzipHead = "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n";
    std::string damaged = compressed("<html>\r\n<td>2 messages, 1 new</td>\r\n</html>\r\n", true);
    damaged[damaged.size() / 2] ^= 0x55;
    struct Case {
        const char* what;
        std::string data;
        const char* detail;
    } cases[] = {
        {"long line", "HTTP/1.1 200 OK\r\n" + std::string(70 * 1024, 'x') + "\r\n",
         "Error: A page line is longer than 64 KB\n"},
        {"long piece without LF", "HTTP/1.1 200 OK\r\n" + std::string(70 * 1024, 'x'),
         "Error: A page line is longer than 64 KB\n"},
        {"large page", "HTTP/1.1 200 OK\r\n" + [] {
             std::string s;
             while (s.size() <= 1024 * 1024) s += std::string(1000, 'y') + "\r\n";
             return s;
         }(),
         "Error: The page is larger than 1024 KB\n"},
        {"page that inflates past the bound",
         gzipHead + compressed("<html>" + std::string(2 * 1024 * 1024, 'z') + "</html>\r\n", true),
         "Error: The page is larger than 1024 KB\n"},
        {"damaged gzip", gzipHead + damaged, "Error: The compressed page is damaged\n"},
        {"broken chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n<html>\r\n",
         "Error: The page's chunks are malformed\n"},
        {"coding not offered", "HTTP/1.1 200 OK\r\nContent-Encoding: br\r\n\r\n\x8b\x01",
         "Error: The page is in a coding that cannot be read: br\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WebHarness h(kind::Hotmail);
        h.start();
        h.web.session().onConnected();
        for (std::size_t pos = 0; pos < c.data.size(); pos += 8192) {
            h.web.session().receive(std::string_view(c.data).substr(pos, 8192));
        }
        EXPECT_EQ(h.channel.actions.back(), "N: next mailbox");
        EXPECT_EQ(lastLines(h, 2).substr(0, std::string(c.detail).size()), c.detail);
    }
}

// A socket error or time-out: the session posts its text, closes quietly,
// posts two blank lines and goes on, without an error.
TEST(WebSession, SocketFailureEndsTheMailboxQuietly) {
    for (char k : {kind::Hotmail, kind::Yahoo}) {
        WebHarness h(k);
        h.mailbox().iMsgCount = 3;
        h.start();
        h.web.session().onConnected();
        h.web.session().receive("HTTP/1.1 200 OK\r\n\r\n<html>half a li");
        h.web.session().abort({SessionEndReason::TimedOut, "Timed out."});
        EXPECT_EQ(h.lines(), (std::vector<Line>{{"Box  ( Logging in... )", 10000},
                                                {"Timed out.", 10000},
                                                {" ", 10000},
                                                {" ", 10000}}));
        EXPECT_EQ(h.channel.actions.back(), "N: next mailbox");
        EXPECT_EQ(countOf(h.channel.actions, "X: "), 1);
        EXPECT_EQ(h.mailbox().iMsgCount, 3);
        h.web.session().onClosed();
        EXPECT_EQ(countOf(h.channel.actions, "N: "), 1) << "the mailbox ends once";
    }
}

TEST(WebSession, ProtocolLogNamesEachConnection) {
    WebHarness h(kind::Yahoo, "proxy.example:8080");
    TempDir dir;
    ManualClock clock{makeDateTime({2024, 3, 5, 9, 7, 4, 0})};
    h.f.log = ProtocolLog((dir.path() / "prvln32a.log").string(), &clock);
    h.start();
    std::ifstream in(dir.path() / "prvln32a.log");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t tag = text.find(" YCO ");
    ASSERT_NE(tag, std::string::npos) << text;
    EXPECT_EQ(text.substr(text.find_first_not_of(' ', text.find_first_of("0123456789", tag) + 1)),
              "proxy.example:8080\n");
}

TEST(WebText, FormEncodingLeavesLettersAndDigits) {
    EXPECT_EQ(formEncoded("Jo99"), "Jo99");
    EXPECT_EQ(formEncoded("a&b=c+d%e f\r\n"), "a%26b%3Dc%2Bd%25e+f%0D%0A");
    EXPECT_EQ(formEncoded("\xc3\xa5"), "%C3%A5");
}

TEST(HtmlCells, SplitsCellsAndReplacesNonBreakingSpaces) {
    EXPECT_EQ(splitTableCells("<TR><TD class=x>&nbsp;a&NBSP;b&nbsp;</td><td><b>c</b></TD>"
                              "<td>\t d\r</td><td broken"),
              (std::vector<std::string>{"a b", "<b>c</b>", "d"}));
    EXPECT_EQ(splitTableCells("<td>no end"), std::vector<std::string>{});
    EXPECT_EQ(replaceNonBreakingSpaces("&nbsp;&amp;nbsp;&nbsp;x"), "&amp;nbsp; x");
}

}  // namespace
}  // namespace prv::test
