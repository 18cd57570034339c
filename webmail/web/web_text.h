#pragma once
// Small text rules shared by the transport and the page readers: matching
// without regard to case, what may travel into a request, form encoding.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace prv {

bool containsNoCase(std::string_view text, std::string_view needle);
bool beginsNoCase(std::string_view text, std::string_view prefix);
// 0-based position of needle at or after `from`, compared without regard to
// case; npos when absent.
std::size_t findNoCaseFrom(std::string_view text, std::string_view needle, std::size_t from = 0);

// The text without one trailing CR.
std::string_view withoutCr(std::string_view line);
// The text without the blanks and tabs around it (HTTP's optional white space).
std::string_view trimSpaceAndTab(std::string_view text);
std::string lowerAscii(std::string_view text);

// Text from a page that goes into a request line or header (a URL, a host):
// no blanks and no control bytes, so that it can neither end the line nor
// add a header. Cookie values may hold blanks but no control bytes.
bool isRequestToken(std::string_view text);
bool isCookieText(std::string_view text);
// A host name with an optional ":port", as written in URLs.
bool isHostText(std::string_view text);

// application/x-www-form-urlencoded: letters, digits and "*-._" stay, a
// blank becomes "+", every other byte "%XX".
std::string formEncoded(std::string_view value);

// A page's text as one header-window line: control bytes become blanks.
std::string asPageLine(std::string text);

struct Authority {
    std::string host;
    int port = 80;
};
// "host" or "host:port"; nullopt when the port is not a number from 1 to 65535.
std::optional<Authority> splitAuthority(std::string_view text, int defaultPort = 80);

}  // namespace prv
