#pragma once
// The cookies of one web mailbox's session, kept as RFC 6265 (sections 5.2
// to 5.4) says: each belongs to the host that set it, or to the domain its
// Domain attribute names when that domain covers the host, and to a path; a
// request carries only the cookies of its host and path. Our requests are
// plain HTTP, so a Secure cookie is not kept.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace prv {

class CookieJar {
public:
    static constexpr std::size_t kMaxCookies = 50;
    static constexpr std::size_t kMaxCookieBytes = 4096;

    // Keeps the cookie of one Set-Cookie header value, received in answer to
    // a request to `host` (may carry ":port") for `path`. False when the
    // cookie is refused (misshapen, for a domain that does not cover the
    // host, Secure, too large, or the jar is full).
    bool store(std::string_view setCookie, std::string_view host, std::string_view path);
    // The Cookie header value for a request to `host` and `path` ("a=1; b=2";
    // longer paths first, then in the order they were set); empty for none.
    std::string headerFor(std::string_view host, std::string_view path) const;
    bool empty() const { return cookies_.empty(); }

private:
    struct Cookie {
        std::string name;
        std::string value;
        std::string domain;  // lower case, without a port
        std::string path;
        bool hostOnly = true;
    };
    std::vector<Cookie> cookies_;  // in the order they were first set
};

// The host of "host", "host:port" or "[v6]:port", in lower case.
std::string cookieHostOf(std::string_view host);
// RFC 6265 section 5.1.3: the host is the domain or, unless it is an IP
// address, a host inside it.
bool domainMatches(std::string_view host, std::string_view domain);
// RFC 6265 section 5.1.4.
bool pathMatches(std::string_view requestPath, std::string_view cookiePath);

}  // namespace prv
