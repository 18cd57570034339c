#include "core/pop3/apop_digest.h"

#include "core/base/md5.h"

namespace prv {
namespace {

// The time stamp stands in the greeting line itself: "+OK ... <1896.697170952@host>".
std::string_view timeStampOf(std::string_view greeting) {
    const std::string_view line = greeting.substr(0, greeting.find("\r\n"));
    const std::size_t open = line.find('<');
    if (open == std::string_view::npos) return {};
    const std::size_t close = line.find('>', open);
    // "<>" stamps nothing: a server that offers APOP names a message id.
    if (close == std::string_view::npos || close == open + 1) return {};
    return line.substr(open, close - open + 1);
}

}  // namespace

bool hasApopTimeStamp(std::string_view greeting) { return !timeStampOf(greeting).empty(); }

std::string apopDigest(std::string_view greeting, std::string_view password) {
    const std::string_view stamp = timeStampOf(greeting);
    if (stamp.empty()) return {};

    std::string secret(stamp);
    secret.append(password);
    return md5Hex(secret);
}

}  // namespace prv
