// The OAuth 2.0 requests and answers, the loopback redirect and the token's
// lifetime, without any I/O.
#include <gtest/gtest.h>

#include <map>

#include "core/signin/access_token.h"
#include "core/signin/json_object.h"
#include "core/signin/loopback_redirect.h"
#include "core/signin/oauth_requests.h"
#include "core/signin/oauth_responses.h"

namespace prv {
namespace {

// The authorization endpoint already has a query, so further fields must be joined with "&" and
// not "?". The spaces in the scope and the client id need encoding. No secret is set, which makes
// this a public client until a test adds one.
OAuthProvider provider() {
    OAuthProvider p;
    p.name = "Test";
    p.authorizationEndpoint = "https://auth.example/authorize?tenant=x";
    p.tokenEndpoint = "https://auth.example/token";
    p.deviceEndpoint = "https://auth.example/device";
    p.scope = "mail offline_access";
    p.clientId = "client 1";
    return p;
}

// Splits a form or query into decoded fields, so tests don't depend on field order or on the way
// characters are escaped. With "a=1&b=2" the first round takes "a=1" and leaves "b=2"; the last
// pair has no "&" and empties the view. Of repeated names the last one wins.
std::map<std::string, std::string> fieldsOf(std::string_view form) {
    std::map<std::string, std::string> fields;
    while (!form.empty()) {
        const std::size_t amp = form.find('&');
        const std::string_view pair = form.substr(0, amp);
        form.remove_prefix(amp == std::string_view::npos ? form.size() : amp + 1);
        const std::size_t eq = pair.find('=');
        // A pair without "=" maps to itself: npos + 1 wraps to 0, so both substrings are the whole
        // pair.
        fields[queryValueDecoded(pair.substr(0, eq))] = queryValueDecoded(pair.substr(eq + 1));
    }
    return fields;
}

// Fixed bytes in place of real randomness make the state and verifier repeatable. 48 bytes are
// enough for a request; the 40 used further down are not.
const std::string kRandom(48, '\x5a');

TEST(OAuthRequests, TheAuthorizationRequestCarriesPkceAndAStateOfItsOwn) {
    const AuthorizationRequest r = authorizationRequest(provider(), 43111, "jo@example.com", kRandom);
    ASSERT_TRUE(r.url.starts_with("https://auth.example/authorize?tenant=x&")) << r.url;
    // Starts behind the first "&", which skips the endpoint's own tenant field. The map can't be
    // const, because indexing inserts an empty value for a missing name; a missing field then
    // shows as a failed comparison.
    auto fields = fieldsOf(r.url.substr(r.url.find('&') + 1));
    EXPECT_EQ(fields["response_type"], "code");
    EXPECT_EQ(fields["client_id"], "client 1");
    EXPECT_EQ(fields["redirect_uri"], "http://127.0.0.1:43111/");
    EXPECT_EQ(fields["scope"], "mail offline_access");
    EXPECT_EQ(fields["code_challenge_method"], "S256");
    EXPECT_EQ(fields["code_challenge"], pkceFrom(kRandom).challenge);
    EXPECT_EQ(fields["login_hint"], "jo@example.com");
    EXPECT_EQ(fields["state"], r.state);
    EXPECT_EQ(r.verifier.size(), 43u) << "RFC 7636 4.1: 43 to 128 characters";
    // The state travels openly in the URL, so it must not give away the start of the verifier,
    // which is sent only with the code exchange.
    EXPECT_NE(r.state, r.verifier.substr(0, r.state.size()));
    EXPECT_TRUE(authorizationRequest(provider(), 1, "", kRandom.substr(0, 40)).url.empty())
        << "too little randomness makes no request";
}

TEST(OAuthRequests, TokenFormsNameTheirGrantAndTheClient) {
    OAuthProvider p = provider();
    const AuthorizationRequest r = authorizationRequest(p, 43111, "", kRandom);
    auto exchange = fieldsOf(codeExchange(p, r, "the+code/1").body);
    // The code contains "+" and "/" because an unescaped "+" would decode as a space; getting the
    // same text back proves the form was encoded.
    EXPECT_EQ(exchange["grant_type"], "authorization_code");
    EXPECT_EQ(exchange["code"], "the+code/1");
    EXPECT_EQ(exchange["code_verifier"], r.verifier);
    // The token endpoint compares this with the address in the authorization request, so it has to
    // be the identical text, port included.
    EXPECT_EQ(exchange["redirect_uri"], r.redirectUri);
    EXPECT_FALSE(exchange.contains("client_secret")) << "a public client has none";

    // Set only after the exchange form was built, so one test covers a client without a secret and
    // one with it.
    p.clientSecret = "s3cret";
    const FormPost refresh = refreshRequest(p, "1//rt");
    EXPECT_EQ(refresh.url, p.tokenEndpoint);
    auto fields = fieldsOf(refresh.body);
    EXPECT_EQ(fields["grant_type"], "refresh_token");
    EXPECT_EQ(fields["refresh_token"], "1//rt");
    EXPECT_EQ(fields["client_secret"], "s3cret");

    EXPECT_EQ(deviceAuthorization(p).url, "https://auth.example/device");
    auto poll = fieldsOf(devicePoll(p, "dev-1").body);
    EXPECT_EQ(poll["grant_type"], "urn:ietf:params:oauth:grant-type:device_code");
    EXPECT_EQ(poll["device_code"], "dev-1");
}

TEST(OAuthAnswers, TokenAnswersSayWhatComesNext) {
    using O = TokenAnswer::Outcome;
    // Tokens are granted even when the type is missing or the lifetime is a quoted number, but not
    // for another token type. Pending and SlowDown mean the device poll goes on, and Refused
    // covers a rejected grant, a denial or an expired code. For an answer without an error member
    // the text falls back to the HTTP status.
    const struct {
        int status;
        std::string body;
        O outcome;
        const char* error;
    } cases[] = {
        {200, R"({"access_token":"at","token_type":"bearer","expires_in":3599,"refresh_token":"rt"})", O::Granted, ""},
        {200, R"({"access_token":"at","expires_in":"3599"})", O::Granted, ""},
        {200, R"({"access_token":"at","token_type":"mac"})", O::Failed, "no bearer token in the answer"},
        {200, R"({"token_type":"Bearer"})", O::Failed, "no bearer token in the answer"},
        {400, R"({"error":"invalid_grant","error_description":"Token has been expired or revoked."})", O::Refused,
         "invalid_grant: Token has been expired or revoked."},
        {400, R"({"error":"authorization_pending"})", O::Pending, "authorization_pending"},
        {400, R"({"error":"slow_down"})", O::SlowDown, "slow_down"},
        {400, R"({"error":"access_denied"})", O::Refused, "access_denied"},
        {400, R"({"error":"expired_token"})", O::Refused, "expired_token"},
        {401, R"({"error":"invalid_client"})", O::Failed, "invalid_client"},
        {503, "<html>busy</html>", O::Failed, "HTTP 503"},
        {500, R"({"message":"oops"})", O::Failed, "HTTP 500"},
    };
    for (const auto& c : cases) {
        const TokenAnswer a = readTokenAnswer(c.status, c.body);
        EXPECT_EQ(a.outcome, c.outcome) << c.body;
        EXPECT_EQ(a.error, c.error) << c.body;
    }
    const TokenAnswer granted = readTokenAnswer(200, cases[0].body);
    EXPECT_EQ(granted.accessToken, "at");
    EXPECT_EQ(granted.refreshToken, "rt");
    EXPECT_EQ(granted.expiresIn, 3599);
    // The lifetime written as a string gives the same number as the plain one.
    EXPECT_EQ(readTokenAnswer(200, cases[1].body).expiresIn, 3599);
    // Leading blanks are valid JSON and the rest is an answer granted above, so only the length
    // can make this fail.
    EXPECT_EQ(readTokenAnswer(200, std::string(70000, ' ') + cases[0].body).outcome, O::Failed);
}

TEST(OAuthAnswers, DeviceAnswersGiveTheCodesAndTheInterval) {
    // The address comes under "verification_url", not the standard's "verification_uri", and must
    // be accepted all the same. The interval is left out to bring out the default.
    const DeviceAnswer a = readDeviceAnswer(
        200, R"({"device_code":"dc","user_code":"WDJB-MJHT","verification_url":"https://auth.example/d",)"
             R"("expires_in":1800})");
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.userCode, "WDJB-MJHT");
    EXPECT_EQ(a.verificationUri, "https://auth.example/d");
    EXPECT_EQ(a.interval, 5) << "RFC 8628 3.2: five seconds when not said";
    // A device code alone is not enough, since the user would have no code to type and no address
    // to visit.
    EXPECT_FALSE(readDeviceAnswer(200, R"({"device_code":"dc"})").ok);
    const DeviceAnswer refused = readDeviceAnswer(400, R"({"error":"invalid_scope"})");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "invalid_scope");
}

TEST(JsonObject, ReadsMembersAndPassesOverNestedValues) {
    const auto json = JsonObject::parse(
        " {\"a\":\"x\\\"\\u00e9\\ud83d\\ude00\\n\", \"n\":-12, \"f\":1.5e3, \"t\":true, \"z\":null,"
        " \"deep\":" + std::string(5000, '[') + std::string(5000, ']') + ", \"o\":{\"k\":[1,{\"s\":\"]\"}]}} ");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->string("a"), "x\"\xC3\xA9\xF0\x9F\x98\x80\n");
    EXPECT_EQ(json->integer("n"), -12);
    // 1.5e3 equals 1500, but a number written with a fraction or exponent is not given as an
    // integer. Likewise, the number below is not turned into a string.
    EXPECT_EQ(json->integer("f"), std::nullopt);
    EXPECT_EQ(json->string("n"), std::nullopt);
    EXPECT_TRUE(json->has("deep"));
    EXPECT_TRUE(json->has("o"));
    // Each of these must fail as a whole, even where a valid member comes first: a top level that
    // is no object, a trailing comma, mismatched brackets, text after the end, an unknown escape
    // or a raw control character.
    for (const char* bad : {"", "[]", "{", "{\"a\":}", "{\"a\":1,}", "{\"a\":\"x}", "{\"a\":01x}", "{\"a\":[}]}",
                            "{\"a\":1} x", "{\"a\":\"\\q\"}", "{\"a\":\"\x01\"}"}) {
        EXPECT_FALSE(JsonObject::parse(bad)) << bad;
    }
}

TEST(LoopbackRedirect, OnlyOurRedirectCounts) {
    using K = RedirectVisit::Kind;
    // A visit counts only if it is a GET that carries our state together with a code or an error.
    // Decoding turns "4%2F0Ab+c" into "4/0Ab c". The last row lacks the blank line that ends the
    // header, so although its request line is complete the result is Incomplete and not Code.
    const struct {
        std::string head;
        K kind;
        const char* value;
    } cases[] = {
        {"GET /?code=4%2F0Ab+c&state=S1&scope=mail HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", K::Code, "4/0Ab c"},
        {"GET /?state=S1&error=access_denied&error_description=No%20thanks HTTP/1.1\r\n\r\n", K::Refused,
         "access_denied: No thanks"},
        {"GET /?code=x&state=OTHER HTTP/1.1\r\n\r\n", K::Ignored, ""},
        {"GET /?code=x HTTP/1.1\r\n\r\n", K::Ignored, ""},
        {"GET /favicon.ico HTTP/1.1\r\n\r\n", K::Ignored, ""},
        {"POST /?code=x&state=S1 HTTP/1.1\r\n\r\n", K::Ignored, ""},
        {"GET /?state=S1 HTTP/1.1\r\n\r\n", K::Ignored, ""},
        {"GET /?code=x&state=S1 HTTP/1.1\r\nHost: 127", K::Incomplete, ""},
    };
    for (const auto& c : cases) {
        const RedirectVisit v = readRedirectVisit(c.head, "S1");
        EXPECT_EQ(v.kind, c.kind) << c.head;
        // For ignored and incomplete visits the code must be empty, so a code that came with a
        // foreign state is not passed on.
        EXPECT_EQ(c.kind == K::Refused ? v.error : v.code, c.value) << c.head;
    }
    // At the size limit a header without an end is no longer Incomplete but Ignored, so there is
    // no call to keep reading for ever.
    EXPECT_EQ(readRedirectVisit(std::string(kMaxRedirectHead, 'x'), "S1").kind, K::Ignored);
    EXPECT_TRUE(redirectAnswer({K::Code}).starts_with("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(redirectAnswer({K::Ignored}).starts_with("HTTP/1.1 404 Not Found\r\n"));
}

TEST(AccessToken, IsRefreshedAMinuteBeforeItExpires) {
    // Times are counted in days, so seconds are divided by 86400. Of 3600 seconds, 3500 leave 100
    // and the token is still usable; 3541 leave 59, less than the minute kept in reserve.
    const DateTime now = 40000.5;
    const AccessToken t = AccessToken::granted("at", 3600, now);
    EXPECT_TRUE(t.usableAt(now + 3500 / 86400.0));
    EXPECT_FALSE(t.usableAt(now + 3541 / 86400.0));
    EXPECT_TRUE(AccessToken::granted("at", 0, now).usableAt(now + 10)) << "no lifetime said: until refused";
    EXPECT_FALSE(AccessToken{}.usableAt(now));
}

}  // namespace
}  // namespace prv
