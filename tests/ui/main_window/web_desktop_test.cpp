// The desktop program checks web mailboxes against our page servers on
// loopback, one of them through Debian's tinyproxy: the headers view and the
// tray show them like POP3 mailboxes.
#include <QAbstractItemModel>
#include <QPushButton>

#include "tests/support/servers/tinyproxy_server.h"
#include "tests/support/servers/web_page_server.h"
#include "tests/ui/main_window/desktop_fixture.h"
#include "ui/headers/headers_view.h"

namespace prv::test {
namespace {

// gtest sets this up once before the first test and tears it down after the last, so the servers
// are shared by the tests and each test configures them for itself.
struct Servers : ::testing::Environment {
    void SetUp() override {
        hotmail = std::make_unique<WebPageServer>(WebPageServer::Service::Hotmail);
        yahoo = std::make_unique<WebPageServer>(WebPageServer::Service::Yahoo);
        proxy = std::make_unique<TinyproxyServer>();
    }
    // Stops in the reverse order of starting, the proxy before the page servers behind it.
    void TearDown() override {
        proxy.reset();
        yahoo.reset();
        hotmail.reset();
    }
    std::unique_ptr<WebPageServer> hotmail, yahoo;
    std::unique_ptr<TinyproxyServer> proxy;
};
// Registered during static initialisation, before the tests run. gtest owns and deletes the
// object; this pointer only lets the tests reach it.
Servers* servers = static_cast<Servers*>(::testing::AddGlobalTestEnvironment(new Servers));

class WebDesktopTest : public DesktopTest {
protected:
    // Makes an ordinary mailbox with port 0, then turns its record into a web one. The user "jo"
    // and password "pw" must match the accounts given to configure().
    void addWebMailbox(const std::string& name, char kindCode, const std::string& server = "") {
        MailboxRecord& box = addMailbox(name, "jo", "pw", 0);
        box.cKind = kindCode;
        box.sServer = server;
    }
    // Reads the first column of the model's top-level rows, in row order, straight from the model
    // behind the view.
    QStringList viewTexts() {
        QStringList texts;
        QAbstractItemModel& m = *head().headersView().model();
        for (int row = 0; row < m.rowCount(); ++row) texts << m.index(row, 0).data().toString();
        return texts;
    }
};

TEST_F(WebDesktopTest, BothServicesAreListedAndCounted) {
    servers->hotmail->configure(R"({"accounts": {"jo": "pw"}, "inbox": {"rows": [
        {"id": "1", "unread": true, "from": "Ann", "subject": "Hello", "date": "Dec 30"},
        {"id": "2", "unread": true, "from": "Bob", "subject": "Again", "date": "Dec 31"}]}})");
    servers->yahoo->configure(R"({"accounts": {"jo": "pw"}, "inbox": {"rows": [
        {"id": "y1", "unread": true, "from": "Cid", "subject": "Yo", "date": "12/30/99"}]}})");
    // The hosts must be in the options before startProgram(), so that the checks go to the local
    // servers.
    options.hotmailHost = servers->hotmail->host();
    options.yahooLoginHost = servers->yahoo->host();
    options.yahooMailDomain = "yahoo.example";
    addWebMailbox("Hot", kind::Hotmail);
    // For this web mailbox the server field carries the proxy's address and port, not a mail host.
    addWebMailbox("Yah", kind::Yahoo, "127.0.0.1:" + std::to_string(servers->proxy->port()));
    model.settings.bHeadersHidden = 0;
    startProgram();
    control<QPushButton>("cmdParvolant").click();
    // Waits for the check to begin first; otherwise the wait for its end could pass before it had
    // started.
    ASSERT_TRUE(waitUntil([&] { return cycle().running(); }));
    ASSERT_TRUE(waitForCheckToEnd());

    const QStringList texts = viewTexts();
    EXPECT_TRUE(texts.contains("Hot  ( 2 messages )")) << texts.join("|").toStdString();
    EXPECT_TRUE(texts.contains("Yah  ( 1 message )")) << texts.join("|").toStdString();
    EXPECT_TRUE(texts.contains("To:\tjo@yahoo.example")) << texts.join("|").toStdString();
    EXPECT_TRUE(texts.contains("Subject:\tAgain")) << texts.join("|").toStdString();
    // Two messages from one service and one from the other make 3. Only the beginning is compared,
    // as the tip goes on after the bracket.
    EXPECT_TRUE(tray().tip().startsWith(QStringLiteral("You have 3 messages! ("))) << tray().tip().toStdString();
    EXPECT_EQ(model.mailboxes[0].iMsgCount, 2);
    EXPECT_EQ(model.mailboxes[1].iMsgCount, 1);
}

}  // namespace
}  // namespace prv::test
