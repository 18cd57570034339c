// The cookies of a web session: which host and path each is sent to.
#include <gtest/gtest.h>

#include "webmail/web/cookie_jar.h"

namespace prv {
namespace {

// Each case: cookies set by answers from one host and path, then the Cookie
// line of requests to other hosts and paths.
TEST(CookieJar, EachCookieGoesToItsHostOrDomainAndPath) {
    struct Sent {
        const char* host;
        const char* path;
        const char* cookies;
    };
    struct Case {
        const char* what;
        std::vector<const char*> setCookies;
        const char* fromHost;
        const char* fromPath;
        std::vector<Sent> requests;
    } cases[] = {
        {"host-only: not to a host inside it, another host or the parent domain",
         {"a=1; path=/"}, "login.mail.example:8080", "/config/login",
         {{"login.mail.example", "/", "a=1"}, {"LOGIN.mail.example:80", "/x", "a=1"},
          {"x.login.mail.example", "/", ""}, {"mail.example", "/", ""}, {"other.example", "/", ""}}},
        {"Domain: the domain and every host in it, with or without its leading dot",
         {"a=1; Domain=.Mail.Example", "b=2; domain=mail.example"}, "login.mail.example", "/",
         {{"mail.example", "/", "a=1; b=2"}, {"inbox.mail.example", "/ym", "a=1; b=2"},
          {"evilmail.example", "/", ""}, {"example", "/", ""}}},
        {"Domain of another host, a host inside this one, or a bare top-level name: refused",
         {"a=1; domain=other.example", "b=2; domain=in.login.mail.example", "c=3; domain=example",
          "d=4; domain=com"},
         "login.mail.example", "/", {{"login.mail.example", "/", ""}, {"other.example", "/", ""}}},
        {"an IP address takes no domain cookies of a name, and sets only its own",
         {"a=1; domain=0.0.1", "b=2; domain=127.0.0.1"}, "127.0.0.1:8080", "/",
         {{"127.0.0.1:9", "/", "b=2"}, {"localhost", "/", ""}}},
        {"Path: the path and below it; longer paths first",
         {"a=1; path=/", "b=2; path=/ym", "c=3; path=/ym/"}, "h.example", "/",
         {{"h.example", "/ym/ShowFolder?box=/ym/", "c=3; b=2; a=1"}, {"h.example", "/ym", "b=2; a=1"},
          {"h.example", "/ymail", "a=1"}, {"h.example", "/", "a=1"}}},
        {"no Path (or one not beginning with /): the directory of the request's path",
         {"a=1", "b=2; path=x"}, "h.example", "/cgi-bin/start?x=/y/z",
         {{"h.example", "/cgi-bin/getmsg", "a=1; b=2"}, {"h.example", "/cgi-bin", "a=1; b=2"},
          {"h.example", "/", ""}}},
        {"the same name, domain and path replaces the value in its place",
         {"a=1", "b=2", "a=3; path=/", "a=4; path=/x"}, "h.example", "/",
         {{"h.example", "/x", "a=4; a=3; b=2"}}},
        {"Secure, misshapen and control bytes: refused",
         {"s=1; Secure", "novalue", "=1", "c=a\rInjected: 1", " k = v ; path = / "}, "h.example", "/",
         {{"h.example", "/", "k=v"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CookieJar jar;
        for (const char* set : c.setCookies) jar.store(set, c.fromHost, c.fromPath);
        for (const Sent& r : c.requests) {
            EXPECT_EQ(jar.headerFor(r.host, r.path), r.cookies) << r.host << r.path;
        }
    }
}

TEST(CookieJar, IsBounded) {
    CookieJar jar;
    EXPECT_FALSE(jar.store("a=" + std::string(CookieJar::kMaxCookieBytes, 'x'), "h.example", "/"));
    for (std::size_t i = 0; i < CookieJar::kMaxCookies; ++i) {
        ASSERT_TRUE(jar.store("c" + std::to_string(i) + "=1", "h.example", "/"));
    }
    EXPECT_FALSE(jar.store("more=1", "h.example", "/"));
    EXPECT_TRUE(jar.store("c0=2", "h.example", "/")) << "a replacement still fits";
    EXPECT_TRUE(jar.headerFor("h.example", "/").starts_with("c0=2; c1=1"));
}

}  // namespace
}  // namespace prv
