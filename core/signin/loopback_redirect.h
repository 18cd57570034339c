#pragma once
// The browser's visit to the loopback redirect (RFC 8252 7.3): the request
// head it sends to our listener on 127.0.0.1, and the page it is answered
// with. Only a GET of "/" that brings back our state counts; anything else
// (a favicon, another page's forged request) is answered and ignored.
#include <optional>
#include <string>
#include <string_view>

namespace prv {

// The head is read once it is whole (up to the blank line) or this long.
inline constexpr std::size_t kMaxRedirectHead = 16 * 1024;

struct RedirectVisit {
    enum class Kind {
        Incomplete,  // the head is not whole yet
        Code,        // the authorization code
        Refused,     // the provider sent an error (the user said no, ...)
        Ignored,     // not the redirect we wait for
    };
    Kind kind = Kind::Incomplete;
    std::string code;
    std::string error;  // "access_denied: ..." with Refused
};

RedirectVisit readRedirectVisit(std::string_view head, std::string_view expectedState);

// The whole HTTP answer: a short page saying the sign-in went on in the
// program (or did not), or 404 for an ignored request.
std::string redirectAnswer(const RedirectVisit& visit);

// "%41+b" -> "A b", as a query's values are written.
std::string queryValueDecoded(std::string_view text);

}  // namespace prv
