#pragma once
// The APOP log-in secret (RFC 1939 section 7).
#include <string>
#include <string_view>

namespace prv {

// MD5 of the greeting's time stamp ("<...>", brackets included) followed by
// the password, as 32 lower-case hex digits. A greeting without a time stamp
// gives an empty digest: the server offers no APOP.
std::string apopDigest(std::string_view greeting, std::string_view password);
// Whether the greeting carries a time stamp, that is whether the server offers APOP.
bool hasApopTimeStamp(std::string_view greeting);

}  // namespace prv
