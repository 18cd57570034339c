// The server's certificate against the name the user gave the server (RFC
// 6125 section 6): subjectAltName entries only, addresses only from
// iPAddress entries, "*" only as a whole left-most label.
#include "core/base/host_name_match.h"

#include <gtest/gtest.h>

namespace prv {
namespace {

TEST(HostNameMatch, NamesAndAddressesAsRfc6125Has) {
    struct Case {
        const char* name;
        CertificateIdentities identities;
        const char* host;
        bool matches;
    };
    const Case cases[] = {
        {"exact name", {{"pop.provider.example"}, {}}, "pop.provider.example", true},
        {"case and the root's dot", {{"POP.Provider.Example"}, {}}, "pop.provider.example.", true},
        {"one of several", {{"mail.example", "pop.example"}, {}}, "pop.example", true},
        {"another name", {{"other.example"}, {}}, "pop.example", false},
        {"no names at all", {{}, {}}, "pop.example", false},
        {"wildcard label", {{"*.provider.example"}, {}}, "pop.provider.example", true},
        {"wildcard spans one label only", {{"*.provider.example"}, {}}, "a.pop.provider.example", false},
        {"wildcard needs a label", {{"*.provider.example"}, {}}, "provider.example", false},
        {"partial wildcard", {{"p*.provider.example"}, {}}, "pop.provider.example", false},
        {"wildcard not left-most", {{"pop.*.example"}, {}}, "pop.provider.example", false},
        {"wildcard over a top-level name", {{"*.example"}, {}}, "provider.example", false},
        {"two wildcards", {{"*.*.example"}, {}}, "a.b.example", false},
        {"address from iPAddress", {{}, {"127.0.0.1"}}, "127.0.0.1", true},
        {"address written as a name", {{"127.0.0.1"}, {}}, "127.0.0.1", false},
        {"name not from iPAddress", {{}, {"127.0.0.1"}}, "localhost", false},
        {"other address", {{}, {"127.0.0.2"}}, "127.0.0.1", false},
        {"IPv6 written two ways", {{}, {"2001:db8::1"}}, "2001:0db8:0:0:0:0:0:1", true},
        {"IPv4 is not its IPv6 mapping", {{}, {"::ffff:127.0.0.1"}}, "127.0.0.1", false},
        {"wildcard never matches an address", {{"*.0.0.1"}, {}}, "127.0.0.1", false},
        {"a number that is no address", {{"127.1"}, {}}, "127.1", false},
        {"an embedded NUL", {{std::string("pop.example\0.evil.example", 25)}, {}}, "pop.example", false},
        {"empty host", {{""}, {}}, "", false},
    };
    for (const Case& c : cases) {
        // The row's name goes into the failure message, since the loop otherwise gives no hint
        // which row failed.
        EXPECT_EQ(certificateNamesHost(c.identities, c.host), c.matches) << c.name;
    }
}

TEST(HostNameMatch, AddressesAreReadStrictly) {
    struct Case {
        const char* text;
        // One column serves for refusal and length: 4 for IPv4, 16 for IPv6, whatever the
        // spelling.
        std::size_t bytes;  // 0: not an address
    };
    const Case cases[] = {
        {"192.0.2.1", 4},  {"255.255.255.255", 4}, {"256.0.0.1", 0}, {"1.2.3", 0},     {"1.2.3.4.5", 0},
        {"01.2.3.4", 0},   {"1.2.3.", 0},          {"::", 16},       {"::1", 16},      {"1::", 16},
        {"1:2:3:4:5:6:7:8", 16}, {"1:2:3:4:5:6:7", 0}, {"1:2:3:4:5:6:7:8:9", 0}, {"1::2::3", 0},
        {"::ffff:1.2.3.4", 16}, {"1.2.3.4::", 0},   {":1", 0},        {"1:", 0},        {"12345::", 0},
        {"g::", 0},        {"pop.example", 0},
    };
    for (const Case& c : cases) {
        const auto bytes = ipAddressBytes(c.text);
        // An empty optional counts as 0, which no accepted address can yield.
        EXPECT_EQ(bytes ? bytes->size() : 0u, c.bytes) << c.text;
    }
    // The dotted tail is the last two groups in decimal: 1.2 is 0x0102 and 3.4 is 0x0304, hence
    // 102:304.
    EXPECT_EQ(ipAddressBytes("::ffff:1.2.3.4"), ipAddressBytes("0:0:0:0:0:ffff:102:304"));
    // The bytes come in network order. The length 4 is needed because the second byte is zero:
    // without it the expected string would end after 0x0A.
    EXPECT_EQ(*ipAddressBytes("10.0.0.255"), std::string("\x0A\x00\x00\xFF", 4));
}

}  // namespace
}  // namespace prv
