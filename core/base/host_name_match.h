#pragma once
// Whether a server's certificate names the server the user configured, by
// the rules of RFC 6125 section 6: only the subjectAltName entries count (a
// subject's common name is never taken), an IP address matches only an
// iPAddress entry and a host name only a dNSName entry, and "*" stands for
// one whole left-most label. One matcher for every protocol.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prv {

// The identities a certificate presents in its subjectAltName.
struct CertificateIdentities {
    std::vector<std::string> dnsNames;     // dNSName entries as written
    std::vector<std::string> ipAddresses;  // iPAddress entries as text ("192.0.2.1", "2001:db8::1")
};

inline constexpr std::string_view kHostNameMismatchText =
    "The host name did not match any of the valid hosts for this certificate";

bool certificateNamesHost(const CertificateIdentities& identities, std::string_view host);

// An IPv4 address (dotted quad) as its 4 bytes, an IPv6 address (RFC 4291
// section 2.2) as its 16; none for anything else.
std::optional<std::string> ipAddressBytes(std::string_view text);

}  // namespace prv
