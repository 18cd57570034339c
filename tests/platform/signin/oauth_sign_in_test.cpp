// OAuth 2.0 sign-ins over real HTTP against our own authorization server:
// the browser's part played by the server's script, which loads the page,
// answers it and follows the redirect to our loopback listener.
#include "platform/signin/oauth_sign_in.h"

#include <QTcpSocket>
#include <gtest/gtest.h>

#include <future>
#include <optional>

#include "tests/support/servers/oauth_server.h"
#include "tests/support/servers/script_process.h"
#include "tests/support/wait_until.h"

namespace prv {
namespace {

using Outcome = TokenAnswer::Outcome;

// Every sign-in here follows the same path: keep() empties answer_ and supplies the callback, a
// start or refresh call is given it, and wait() runs the event loop until the callback has filled
// answer_. The listener and the token requests live on this thread, so whatever blocks, such as
// the browser, runs on another one. The same server_ approves, denies or revokes, which lets a
// test steer the outcome from outside.
class OAuthSignInTest : public ::testing::Test {
protected:
    // Built afresh on each call, so a test can change one endpoint in its copy without touching
    // the others.
    OAuthProvider provider(std::string clientId = "test-client") const {
        OAuthProvider p;
        p.name = "Test";
        p.authorizationEndpoint = server_.url("/authorize");
        p.tokenEndpoint = server_.url("/token");
        p.deviceEndpoint = server_.url("/device");
        p.scope = "mail";
        p.clientId = std::move(clientId);
        return p;
    }

    // If no answer comes the test is marked as failed, and an empty answer is returned so that the
    // caller can go on.
    TokenAnswer wait() {
        EXPECT_TRUE(test::waitUntil([&] { return answer_.has_value(); })) << "the sign-in never ended";
        return answer_.value_or(TokenAnswer{});
    }
    // Called as an argument of the start call, so the old answer is cleared before the new request
    // begins; even an answer given during that call is kept.
    OAuthSignIn::Done keep() {
        answer_.reset();
        return [this](TokenAnswer a) {
            EXPECT_FALSE(answer_) << "answered once";
            answer_ = std::move(a);
        };
    }

    // The browser, on a thread of its own: our listener answers on this one.
    TokenAnswer signInInBrowser(bool allow, std::string* page = nullptr) {
        // Declared outside the callback because the future of std::async waits for its thread when
        // destroyed. Kept as a local of the callback, it would block this thread while the browser
        // waits for the listener.
        std::future<std::string> browser;
        signIn_.startLoopback(provider(), "alice", [&](const std::string& url) {
            browser = std::async(std::launch::async, [this, url, allow] { return server_.browse(url, allow); });
            return true;
        }, keep());
        const TokenAnswer answer = wait();
        // Fetched only after wait(), since get() blocks the thread that the listener answers on.
        // The future is not valid if the browser was never opened.
        if (page && browser.valid()) *page = browser.get();
        return answer;
    }

    // Plays the user who types the code on another device; any answer but the default has to be
    // named, as "deny" is below.
    void approveDevice(const std::string& userCode, const char* answer = "allow") {
        test::runScriptOrThrow(test::serverScript("oauth_server.py"),
                               {"post", server_.url("/device/approve"), "user_code=" + userCode, "login=bob",
                                std::string("answer=") + answer});
    }

    test::OAuthServer server_;
    OAuthSignIn signIn_;
    std::optional<TokenAnswer> answer_;
};

TEST_F(OAuthSignInTest, TheBrowserSignInGivesTokensThatRefreshUntilRevoked) {
    std::string page;
    const TokenAnswer signedIn = signInInBrowser(true, &page);
    ASSERT_EQ(signedIn.outcome, Outcome::Granted) << signedIn.error;
    EXPECT_FALSE(signedIn.accessToken.empty());
    EXPECT_FALSE(signedIn.refreshToken.empty());
    EXPECT_EQ(signedIn.expiresIn, 3600);
    EXPECT_TRUE(page.starts_with("200 ") && page.find("Signed in") != std::string::npos) << page;

    // The same refresh token is used before and after the revocation, so only the server's change
    // of mind can explain the different outcome.
    signIn_.refresh(provider(), signedIn.refreshToken, keep());
    const TokenAnswer refreshed = wait();
    ASSERT_EQ(refreshed.outcome, Outcome::Granted) << refreshed.error;
    EXPECT_NE(refreshed.accessToken, signedIn.accessToken);

    server_.revoke("alice");
    signIn_.refresh(provider(), signedIn.refreshToken, keep());
    const TokenAnswer revoked = wait();
    // Refused rather than Failed: the server gave a clear no, and trying again would not help.
    EXPECT_EQ(revoked.outcome, Outcome::Refused) << "a revoked refresh token means signing in again";
    EXPECT_NE(revoked.error.find("invalid_grant"), std::string::npos) << revoked.error;
}

TEST_F(OAuthSignInTest, AUserWhoSaysNoInTheBrowserIsRefused) {
    std::string page;
    const TokenAnswer answer = signInInBrowser(false, &page);
    EXPECT_EQ(answer.outcome, Outcome::Refused);
    EXPECT_NE(answer.error.find("access_denied"), std::string::npos) << answer.error;
    EXPECT_NE(page.find("not completed"), std::string::npos) << page;
    // The refusal arrives in the redirect itself, so there is nothing to exchange.
    EXPECT_EQ(server_.requestLog().find("\"/token\""), std::string::npos) << "no code, no token request";
}

TEST_F(OAuthSignInTest, TheListenerIgnoresVisitsWithoutOurState) {
    // A page elsewhere makes the browser visit the listener first, with a code of its own.
    std::future<std::string> forgedThenBrowser;
    signIn_.startLoopback(provider(), "alice", [&](const std::string& url) {
        const int port = std::stoi(url.substr(url.find("127.0.0.1%3A") + 12));
        forgedThenBrowser = std::async(std::launch::async, [this, port, url] {
            QTcpSocket s;
            s.connectToHost("127.0.0.1", static_cast<quint16>(port));
            // The waitFor calls block, which is fine here because this thread has no event loop to
            // keep running.
            if (!s.waitForConnected(10000)) return std::string("no connection");
            s.write("GET /?code=stolen&state=guess HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            std::string reply;
            while (s.waitForReadyRead(10000)) reply += s.readAll().toStdString();
            // The real browser starts only after the forged visit has been answered, which shows
            // that the listener stays open after turning a visitor away.
            server_.browse(url);
            return reply;
        });
        return true;
    }, keep());
    const TokenAnswer answer = wait();
    ASSERT_EQ(answer.outcome, Outcome::Granted) << "the forged code was not taken: " << answer.error;
    // The stranger gets a 404, and the sign-in goes on as if nobody had called.
    EXPECT_TRUE(forgedThenBrowser.get().starts_with("HTTP/1.1 404"));
}

TEST_F(OAuthSignInTest, TheDeviceGrantPollsUntilTheUserApproves) {
    std::string userCode;
    // The code is handed over before the sign-in ends, since the user needs it to approve; the
    // final answer comes through keep().
    signIn_.startDevice(provider(), [&](const DeviceAnswer& device) {
        userCode = device.userCode;
        EXPECT_EQ(device.verificationUri, server_.url("/device"));
    }, keep());
    // Approved only after the first polls were told to wait.
    QTimer::singleShot(2500, [&] { approveDevice(userCode); });
    const TokenAnswer answer = wait();
    ASSERT_EQ(answer.outcome, Outcome::Granted) << answer.error;
    EXPECT_FALSE(answer.refreshToken.empty());

    // Denied from within the callback, so the answer is already waiting when polling begins.
    signIn_.startDevice(provider(), [&](const DeviceAnswer& device) { approveDevice(device.userCode, "deny"); },
                        keep());
    EXPECT_EQ(wait().outcome, Outcome::Refused);
}

TEST_F(OAuthSignInTest, WhatCannotWorkFailsWithItsReason) {
    OAuthProvider plainHttp = provider();
    // Turned down for its scheme, before any connection. The test server also speaks plain HTTP
    // but is accepted, as it is on loopback.
    plainHttp.tokenEndpoint = "http://example.invalid/token";
    OAuthProvider nobodyThere = provider();
    {
        // Takes a free port and gives it up at the end of the block, which leaves an address where
        // nobody listens.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        nobodyThere.tokenEndpoint = "http://127.0.0.1:" + std::to_string(closed.serverPort()) + "/token";
    }
    OAuthProvider noDevice = provider();
    noDevice.deviceEndpoint.clear();
    // Each case pairs a start with a piece of the error text it must produce, so a failure for the
    // wrong reason is caught too.
    const struct {
        const char* what;
        std::function<void()> start;
        const char* error;
    } cases[] = {
        {"no client id", [&] { signIn_.refresh(provider(""), "rt", keep()); }, "no client id"},
        {"a secret over plain HTTP", [&] { signIn_.refresh(plainHttp, "rt", keep()); }, "not HTTPS"},
        {"no server", [&] { signIn_.refresh(nobodyThere, "rt", keep()); }, "no answer"},
        {"a confidential client without its secret", [&] { signIn_.refresh(provider("confidential"), "rt", keep()); },
         "invalid_client"},
        {"no device endpoint", [&] { signIn_.startDevice(noDevice, [](const DeviceAnswer&) {}, keep()); },
         "no device sign-in"},
        {"no browser", [&] { signIn_.startLoopback(provider(), "", [](const std::string&) { return false; }, keep()); },
         "browser"},
    };
    for (const auto& c : cases) {
        c.start();
        const TokenAnswer answer = wait();
        // All of these are Failed, not Refused. Even "invalid_client", which the server itself
        // sends, is about the program's setup and not about the user's consent.
        EXPECT_EQ(answer.outcome, Outcome::Failed) << c.what;
        EXPECT_NE(answer.error.find(c.error), std::string::npos) << c.what << ": " << answer.error;
    }
}

TEST_F(OAuthSignInTest, ACancelledSignInNeverAnswers) {
    signIn_.refresh(provider(), "rt", keep());
    // Cancelled before the event loop has run, so the request is still under way.
    signIn_.cancel();
    bool later = false;
    // Half a second of running the loop gives a late answer the chance to arrive and be noticed.
    QTimer::singleShot(500, [&] { later = true; });
    test::waitUntil([&] { return later; });
    EXPECT_FALSE(answer_);
}

}  // namespace
}  // namespace prv
