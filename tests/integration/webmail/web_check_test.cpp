// Web mailboxes checked by the real check cycle on a real socket against our
// page servers on loopback, directly and through Debian's tinyproxy.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <fstream>
#include <memory>
#include <sstream>

#include "tests/integration/check/real_check.h"
#include "tests/support/temp_dir.h"
#include "tests/support/servers/tinyproxy_server.h"
#include "tests/support/servers/web_page_server.h"
#include "webmail/mailboxes/web_mailboxes.h"

namespace prv::test {
namespace {

// QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these have
// static storage rather than being locals of SetUp.
int argc = 1;
char arg0[] = "web_check_test";
char* argv[] = {arg0, nullptr};

// GoogleTest runs SetUp before the first test and TearDown after the last, so all tests share
// these servers and each must configure the ones it uses. The application is made first and
// destroyed last, around everything that may need Qt.
struct Servers : ::testing::Environment {
    void SetUp() override {
        app = std::make_unique<QCoreApplication>(argc, argv);
        hotmail = std::make_unique<WebPageServer>(WebPageServer::Service::Hotmail);
        yahoo = std::make_unique<WebPageServer>(WebPageServer::Service::Yahoo);
        proxy = std::make_unique<TinyproxyServer>();
    }
    void TearDown() override {
        proxy.reset();
        yahoo.reset();
        hotmail.reset();
        app.reset();
    }
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<WebPageServer> hotmail, yahoo;
    std::unique_ptr<TinyproxyServer> proxy;
};
// GoogleTest takes ownership of the environment, so it is not deleted here. Its members stay null
// until SetUp runs, so they can be used inside tests but not in static initializers.
Servers* servers = static_cast<Servers*>(::testing::AddGlobalTestEnvironment(new Servers));

// A password that breaks a form body unless it is encoded.
constexpr const char* kPassword = "p&ss=w +1%";

// Two of the three rows are unread, which gives the "2 messages" the tests expect; the total of 5
// must not be what is counted. The last subject is an encoded word for "Grüße". The account's
// password has to match kPassword.
const char* kHotmailInbox = R"({"accounts": {"jo": "p&ss=w +1%"}, "inbox": {"total": 5, "rows": [
    {"id": "m1", "unread": true, "from": "Ann", "subject": "Hello", "date": "Dec 30"},
    {"id": "m2", "unread": false, "from": "Old", "subject": "Read", "date": "Dec 1"},
    {"id": "m3", "unread": true, "from": "Bob", "subject": "=?UTF-8?Q?Gr=C3=BC=C3=9Fe?=", "date": "Dec 31"}]}})";

// The portal host matches yahooPortalHost in the fixture. YahooCookiesStayWithTheirDomain finds
// and replaces that entry by its exact text, so its spacing matters too.
const char* kYahooInbox = R"({"accounts": {"jo": "p&ss=w +1%"}, "portal_host": "www.portal.example",
  "inbox": {"rows": [
    {"id": "y1", "unread": true, "from": "Ann", "subject": "Hello", "date": "12/30/99"},
    {"id": "y2", "unread": false, "from": "Old", "subject": "Read", "date": "12/01/99"},
    {"id": "y3", "unread": true, "from": "Bob", "subject": "Again", "date": "12/31/99", "name": "message"}]}})";

// One check of the mailbox "Box" of a service on a check cycle of its own,
// against that service's server, which serves its inbox with `key` set to
// `value` in its configuration.
struct OneMailboxCheck {
    OneMailboxCheck(const ProgramOptions& options, WebPageServer::Service service, const char* key,
                    const char* value)
        : hotmail(service == WebPageServer::Service::Hotmail),
          server(hotmail ? *servers->hotmail : *servers->yahoo) {
        run.options = options;
        run.web = &webs.session();
        std::string config = hotmail ? kHotmailInbox : kYahooInbox;
        // Position 1 is just after the opening brace: with "coding" and "gzip" the text becomes
        // {"coding": "gzip", "accounts": ... and stays valid JSON because the inserted piece ends
        // in a comma.
        config.insert(1, "\"" + std::string(key) + "\": \"" + value + "\", ");
        server.configure(config);
        // The server is shared, so requests of earlier cases are dropped; otherwise they would
        // count towards this one.
        server.clearRequests();
        run.addMailbox("Box", "jo", kPassword, 0, hotmail ? kind::Hotmail : kind::Yahoo).sServer = "";
    }
    // Must stay declared before server, whose initializer reads it; members are initialized in the
    // order of declaration.
    const bool hotmail;
    WebPageServer& server;
    RealCheck run;
    // Built from run.options, so it has to come after run.
    WebMailboxes webs{run.options};
};

// Points both services at the loopback servers and starts each test with empty request records.
// The servers' configuration is not reset, so each test sets its own.
struct WebCheck : ::testing::Test {
    WebCheck() {
        WebPageServer& h = *servers->hotmail;
        WebPageServer& y = *servers->yahoo;
        h.clearRequests();
        y.clearRequests();
        run.options.hotmailHost = h.host();
        run.options.hotmailMailDomain = "hotmail.example";
        run.options.yahooLoginHost = y.host();
        // No server stands behind this name. The check recognizes a redirect to it and goes to the
        // mail start host instead.
        run.options.yahooPortalHost = "www.portal.example";
        run.options.yahooMailStartHost = y.host();
        run.options.yahooMailDomain = "yahoo.example";
        run.web = &web.session();
    }
    // The user is "jo" throughout. An empty proxy means a direct connection; the returned record
    // can be changed further before the check.
    MailboxRecord& mailbox(const std::string& name, char kindCode, const std::string& password,
                           const std::string& proxy = "") {
        MailboxRecord& box = run.addMailbox(name, "jo", password, 0, kindCode);
        box.sServer = proxy;
        return box;
    }
    std::string proxy() const { return "127.0.0.1:" + std::to_string(servers->proxy->port()); }

    RealCheck run;
    WebMailboxes web{run.options};
};

TEST_F(WebCheck, HotmailDirectSendsThePartsRequestsAndListsTheUnreadMessages) {
    WebPageServer& server = *servers->hotmail;
    server.configure(kHotmailInbox);
    mailbox("Hot", kind::Hotmail, kPassword);
    ASSERT_TRUE(run.checkOnce());
    EXPECT_TRUE(run.hasLine("Hot  ( 2 messages )"));
    // The address is the user name joined to the mail domain from the options, not to the host
    // that was contacted.
    EXPECT_TRUE(run.hasLine("To:\tjo@hotmail.example"));
    EXPECT_TRUE(run.hasLine("From:\tBob"));
    EXPECT_TRUE(run.hasLine("Subject:\tGrüße"));
    EXPECT_EQ(run.model.mailboxes[0].iMsgCount, 2);
    EXPECT_TRUE(run.window.icon.starts_with("gotmail")) << run.window.icon;

    const std::vector<RecordedRequest> requests = server.requests();
    // An assertion rather than an expectation, because the lines below index into the vector.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].line, "GET / HTTP/1.1");
    EXPECT_EQ(requests[0].headerNames(), std::vector<std::string>{"Host"});
    EXPECT_EQ(requests[0].header("Host"), server.host());
    EXPECT_EQ(requests[1].line, "POST /cgi-bin/start HTTP/1.1");
    EXPECT_EQ(requests[1].headerNames(),
              (std::vector<std::string>{"Accept", "Accept-Language", "Content-Type", "Accept-Encoding",
                                        "User-Agent", "Host", "Content-Length"}));
    // Each special character of the password must be encoded: & as %26, = as %3D, the space as +,
    // + as %2B and % as %25. Left raw, the & would end the field after "p".
    EXPECT_EQ(requests[1].body,
              "login=jo&passwd=p%26ss%3Dw+%2B1%25&enter=Enter&frames=no&curmbox=ACTIVE&js=no");
    EXPECT_EQ(requests[1].header("Content-Length"), std::to_string(requests[1].body.size()));
    // These four bytes follow the body and are not part of the Content-Length checked above.
    EXPECT_EQ(requests[1].trailing, "\r\n\r\n");
    EXPECT_EQ(requests[2].line, "GET /cgi-bin/HoTMaiL?curmbox=ACTIVE&sid=s7f3a HTTP/1.1");
}

TEST_F(WebCheck, YahooDirectPostsEveryPageWithTheCookies) {
    WebPageServer& server = *servers->yahoo;
    server.configure(kYahooInbox);
    mailbox("Yah", kind::Yahoo, kPassword);
    ASSERT_TRUE(run.checkOnce());
    EXPECT_TRUE(run.hasLine("Yah  ( 2 messages )"));
    EXPECT_TRUE(run.hasLine("To:\tjo@yahoo.example"));
    EXPECT_TRUE(run.hasLine("Subject:\tAgain"));
    EXPECT_EQ(run.model.mailboxes[0].iMsgCount, 2);

    const std::vector<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].line, "POST /config/login HTTP/1.1");
    // Nothing has been set yet at log-in; the cookies in the last request come from the answers in
    // between.
    EXPECT_EQ(requests[0].header("Cookie"), "");
    EXPECT_NE(requests[0].body.find("&login=jo&passwd=p%26ss%3Dw+%2B1%25"), std::string::npos);
    // The portal's home page is replaced by the mail start page.
    EXPECT_EQ(requests[1].line, "POST / HTTP/1.1");
    EXPECT_EQ(requests[1].headerNames().front(), "Cookie");
    EXPECT_EQ(requests[1].header("Content-Length"), "") << "an empty body goes without a length";
    EXPECT_EQ(requests[2].line, "POST /ym/Welcome HTTP/1.1");
    EXPECT_EQ(requests[2].body, ".rand=42");
    EXPECT_EQ(requests[3].line, "POST /ym/ShowFolder HTTP/1.1");
    // Both cookies travel in one header, separated by "; ".
    EXPECT_EQ(requests[3].header("Cookie"), "Y=v=1&n=3lq4; T=z=Ab9");
}

// The log-in's redirect leads to another host ("localhost", another server
// there): the cookie of the log-in host's domain stays behind.
TEST_F(WebCheck, YahooCookiesStayWithTheirDomain) {
    // The Hotmail server merely plays the foreign host here; no Hotmail mailbox is checked.
    WebPageServer& other = *servers->hotmail;
    std::string config = kYahooInbox;
    const std::string portal = "\"portal_host\": \"www.portal.example\"";
    // The new entry names "localhost" with the other server's port. It differs from
    // yahooPortalHost, so the redirect is followed instead of being replaced by the mail start
    // page.
    config.replace(config.find(portal), portal.size(),
                   "\"portal_host\": \"localhost:" + std::to_string(other.port()) + "\"");
    servers->yahoo->configure(config);
    // The 404 ends the mailbox at its first request to this host, which leaves exactly one request
    // to examine.
    other.configure(R"({"fault": "status_404"})");
    mailbox("Yah", kind::Yahoo, kPassword);
    ASSERT_TRUE(run.checkOnce());
    EXPECT_TRUE(run.hasLine("Error: HTTP/1.1 404 Not Found"));
    const std::vector<RecordedRequest> requests = other.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].line, "POST / HTTP/1.1");
    EXPECT_EQ(requests[0].header("Host"), "localhost:" + std::to_string(other.port()));
    // The header is present but empty, so this line and the next together tell "sent without
    // cookies" from "not sent at all".
    EXPECT_EQ(requests[0].headerNames().front(), "Cookie");
    EXPECT_EQ(requests[0].header("Cookie"), "");
}

// The server field names the proxy; the requests reach the servers through it.
TEST_F(WebCheck, BothServicesThroughTinyproxy) {
    servers->hotmail->configure(kHotmailInbox);
    servers->yahoo->configure(kYahooInbox);
    mailbox("Hot", kind::Hotmail, kPassword, proxy());
    mailbox("Yah", kind::Yahoo, kPassword, proxy());
    ASSERT_TRUE(run.checkOnce());
    EXPECT_TRUE(run.hasLine("Hot  ( 2 messages )"));
    EXPECT_TRUE(run.hasLine("Yah  ( 2 messages )"));
    EXPECT_TRUE(run.hasLine("Subject:\tGrüße"));
    // The same numbers as in the direct tests: going through the proxy neither adds nor loses a
    // request.
    EXPECT_EQ(servers->hotmail->requests().size(), 3u);
    EXPECT_EQ(servers->yahoo->requests().size(), 4u);
}

// The protocol log holds both log-in posts, their passwords masked.
TEST_F(WebCheck, LogInPostsAreLoggedWithoutThePassword) {
    TempDir dir;
    const std::filesystem::path path = dir.path() / "prvln32a.log";
    // The log has to be in place before the check runs, since the posts are written during it.
    run.log = ProtocolLog(path.string(), &run.clock);
    servers->hotmail->configure(kHotmailInbox);
    servers->yahoo->configure(kYahooInbox);
    mailbox("Hot", kind::Hotmail, kPassword);
    mailbox("Yah", kind::Yahoo, kPassword);
    ASSERT_TRUE(run.checkOnce());
    ASSERT_TRUE(run.hasLine("Yah  ( 2 messages )"));
    // Binary mode keeps the line ends as written, for the search for "\r\n" below.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    // The password goes out form-encoded, so its encoded beginning is what a leak would show.
    EXPECT_EQ(log.find("p%26ss"), std::string::npos) << log;
    EXPECT_NE(log.find("login=jo&passwd=xxxxxx&enter=Enter"), std::string::npos) << log;
    // In the Yahoo post the password is the last field. The line end right after the mask shows
    // that no tail of it, such as "%2B1%25", is left over.
    EXPECT_NE(log.find("&login=jo&passwd=xxxxxx\r\n"), std::string::npos) << log;
}

// The third mailbox uses the same server as the first with the right password, so a refusal must
// not spill over into later mailboxes. Its account has no inbox configured, hence "Empty".
TEST_F(WebCheck, FailuresEndEachMailboxAndTheNextGoesOn) {
    servers->hotmail->configure(R"({"accounts": {"jo": "right"}})");
    servers->yahoo->configure(R"({"accounts": {"jo": "right"}})");
    mailbox("Hot", kind::Hotmail, "wrong");
    mailbox("Yah", kind::Yahoo, "wrong");
    mailbox("HotOk", kind::Hotmail, "right");
    ASSERT_TRUE(run.checkOnce());
    EXPECT_TRUE(run.hasLine("Hot  ( Error )"));
    EXPECT_TRUE(run.hasLine("Yah  ( Error )"));
    EXPECT_TRUE(run.hasLine("Error: Wrong profile name or password"));
    EXPECT_TRUE(run.hasLine("HotOk  ( Empty )"));
}

// Every answer chunked (the lines cut across chunks) or compressed where the
// request offered it (the Yahoo pages, the Hotmail log-in answer).
TEST_F(WebCheck, ChunkedAndCompressedPages) {
    struct Case {
        WebPageServer::Service service;
        const char* coding;
    } cases[] = {
        {WebPageServer::Service::Hotmail, "chunked"},
        {WebPageServer::Service::Hotmail, "gzip+chunked"},
        {WebPageServer::Service::Yahoo, "gzip"},
        {WebPageServer::Service::Yahoo, "deflate"},
        {WebPageServer::Service::Yahoo, "deflate+chunked"},
    };
    for (const Case& c : cases) {
        // Each case gets a check cycle of its own, so lines shown for an earlier case cannot
        // satisfy this one. Only the options, with the loopback hosts, come from the fixture.
        OneMailboxCheck one(run.options, c.service, "coding", c.coding);
        // Every case names its mailbox "Box", so this trace is what identifies the failing one.
        SCOPED_TRACE(std::string(one.hotmail ? "Hotmail " : "Yahoo ") + c.coding);
        ASSERT_TRUE(one.run.checkOnce(30000));
        EXPECT_TRUE(one.run.hasLine("Box  ( 2 messages )"));
        EXPECT_TRUE(one.run.hasLine(one.hotmail ? "Subject:\tGrüße" : "Subject:\tAgain"));
    }
}

// Not every fault is an error for the user: where the table expects "2 messages", the check must
// cope and still list the mail. The others must end in the given line.
TEST_F(WebCheck, ServerFaults) {
    struct Case {
        WebPageServer::Service service;
        const char* fault;
        const char* line;
    } cases[] = {
        {WebPageServer::Service::Hotmail, "status_404", "Error: HTTP/1.1 404 Not Found"},
        {WebPageServer::Service::Yahoo, "status_404", "Error: HTTP/1.0 404 Not Found"},
        {WebPageServer::Service::Hotmail, "redirect_loop",
         "Error: The server asked for more than 12 connections for one mailbox"},
        {WebPageServer::Service::Hotmail, "login_closes", "Error: Invalid answer from Hotmail"},
        {WebPageServer::Service::Hotmail, "bad_location",
         "Error: The server redirected to an address that cannot be followed: http://mail.invalid/inbox x"},
        {WebPageServer::Service::Hotmail, "location_in_body", "Box  ( 2 messages )"},
        {WebPageServer::Service::Hotmail, "cut_mid_line", "Box  ( 2 messages )"},
        {WebPageServer::Service::Hotmail, "no_html_end", "Box  ( 2 messages )"},
        {WebPageServer::Service::Yahoo, "no_inbox", "Couldn't connect to server."},
        {WebPageServer::Service::Hotmail, "never_answer", "TimeOut in server response."},
    };
    for (const Case& c : cases) {
        OneMailboxCheck one(run.options, c.service, "fault", c.fault);
        SCOPED_TRACE(std::string(one.hotmail ? "Hotmail " : "Yahoo ") + c.fault);
        // A small limit lets the never_answer case reach its timeout line soon. It is set on this
        // case's own model, before the check starts.
        one.run.model.settings.iTimeOut = 2;
        // The cycle itself must finish even when the mailbox fails; the failure shows only in the
        // lines.
        ASSERT_TRUE(one.run.checkOnce(30000));
        EXPECT_TRUE(one.run.hasLine(c.line));
        int logInPosts = 0;
        for (const RecordedRequest& r : one.server.requests()) {
            // The space at the end of each prefix makes the whole path match, not just its
            // beginning.
            logInPosts += r.line.starts_with(one.hotmail ? "POST /cgi-bin/start " : "POST /config/login ") ? 1 : 0;
        }
        // At most one, not exactly one, because a fault may end the check before the log-in is
        // reached. A second post would mean the password was sent again after a failure.
        EXPECT_LE(logInPosts, 1) << "the log-in is posted once a check";
    }
}

}  // namespace
}  // namespace prv::test
