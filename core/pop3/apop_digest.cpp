#include "core/pop3/apop_digest.h"

#include <memory>

#include <openssl/evp.h>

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

    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), stamp.data(), stamp.size()) != 1 ||
        EVP_DigestUpdate(ctx.get(), password.data(), password.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) {
        return {};  // as with a missing time stamp: the server will refuse
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0F]);
    }
    return hex;
}

}  // namespace prv
