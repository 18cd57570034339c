#include "core/base/host_name_match.h"

#include <algorithm>

namespace prv {
namespace {

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// "pop.example." names the same host as "pop.example".
std::string_view withoutRootDot(std::string_view name) {
    if (name.ends_with('.')) name.remove_suffix(1);
    return name;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigit(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// dotted-quad = dec-octet "." dec-octet "." dec-octet "." dec-octet, a
// dec-octet without leading zeros (RFC 3986 section 3.2.2).
std::optional<std::string> ipv4Bytes(std::string_view text) {
    std::string bytes;
    while (bytes.size() < 4) {
        const std::size_t end = std::min(text.find('.'), text.size());
        const std::string_view part = text.substr(0, end);
        if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == '0') ||
            !std::all_of(part.begin(), part.end(), isDigit)) {
            return std::nullopt;
        }
        int value = 0;
        for (char c : part) value = value * 10 + (c - '0');
        if (value > 255) return std::nullopt;
        bytes += static_cast<char>(value);
        text.remove_prefix(end);
        if (bytes.size() < 4) {
            if (!text.starts_with('.')) return std::nullopt;
            text.remove_prefix(1);
        }
    }
    if (!text.empty()) return std::nullopt;
    return bytes;
}

// Up to eight groups of one to four hex digits, one "::" for a run of zero
// groups, and a dotted quad in place of the last two groups.
std::optional<std::string> ipv6Bytes(std::string_view text) {
    std::string head, tail;  // the bytes before and after "::"
    bool gap = false;
    if (text.starts_with("::")) {
        gap = true;
        text.remove_prefix(2);
    }
    while (!text.empty()) {
        std::string& out = gap ? tail : head;
        const std::size_t end = std::min(text.find(':'), text.size());
        const std::string_view group = text.substr(0, end);
        if (group.find('.') != std::string_view::npos) {
            if (end != text.size()) return std::nullopt;
            const std::optional<std::string> v4 = ipv4Bytes(group);
            if (!v4) return std::nullopt;
            out += *v4;
            text = {};
            break;
        }
        if (group.empty() || group.size() > 4) return std::nullopt;
        int value = 0;
        for (char c : group) {
            const int digit = hexDigit(c);
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        out += static_cast<char>(value >> 8);
        out += static_cast<char>(value & 0xFF);
        text.remove_prefix(end);
        if (text.starts_with("::")) {
            if (gap) return std::nullopt;
            gap = true;
            text.remove_prefix(2);
        } else if (text.starts_with(':')) {
            text.remove_prefix(1);
            if (text.empty()) return std::nullopt;
        }
    }
    const std::size_t given = head.size() + tail.size();
    if (given > 16 || (!gap && given != 16) || (gap && given == 16)) return std::nullopt;
    return head + std::string(16 - given, '\0') + tail;
}

// A presented dNSName against the host (both lower case, without the root's
// dot). "*" matches exactly one label, and only as the whole left-most label
// of a pattern with two labels or more after it: "*.provider.example", never
// "p*.provider.example", "*.example" or "pop.*.example" (RFC 6125 section
// 6.4.3).
bool dnsNameMatches(std::string_view pattern, std::string_view host) {
    if (pattern.empty()) return false;
    if (pattern.find('*') == std::string_view::npos) return pattern == host;
    if (!pattern.starts_with("*.")) return false;
    const std::string_view rest = pattern.substr(2);
    if (rest.find('*') != std::string_view::npos || rest.find('.') == std::string_view::npos) {
        return false;
    }
    const std::size_t firstDot = host.find('.');
    if (firstDot == 0 || firstDot == std::string_view::npos) return false;
    return host.substr(firstDot + 1) == rest;
}

// A host whose last label is all digits is an address or nothing: no DNS
// name ends so (RFC 3696 section 2).
bool looksNumeric(std::string_view host) {
    const std::size_t dot = host.rfind('.');
    const std::string_view last = dot == std::string_view::npos ? host : host.substr(dot + 1);
    return !last.empty() && std::all_of(last.begin(), last.end(), isDigit);
}

bool validHostName(std::string_view host) {
    if (host.empty() || host.starts_with('.') || host.find("..") != std::string_view::npos) return false;
    return std::none_of(host.begin(), host.end(), [](char c) {
        return c == '*' || static_cast<unsigned char>(c) <= ' ';
    });
}

}  // namespace

std::optional<std::string> ipAddressBytes(std::string_view text) {
    if (text.find(':') != std::string_view::npos) return ipv6Bytes(text);
    return ipv4Bytes(text);
}

bool certificateNamesHost(const CertificateIdentities& identities, std::string_view host) {
    if (const std::optional<std::string> address = ipAddressBytes(host)) {
        return std::any_of(identities.ipAddresses.begin(), identities.ipAddresses.end(),
                           [&](const std::string& presented) { return ipAddressBytes(presented) == address; });
    }
    const std::string wanted = lowerAscii(withoutRootDot(host));
    if (!validHostName(wanted) || looksNumeric(wanted)) return false;
    return std::any_of(identities.dnsNames.begin(), identities.dnsNames.end(), [&](const std::string& presented) {
        return dnsNameMatches(lowerAscii(withoutRootDot(presented)), wanted);
    });
}

}  // namespace prv
