#pragma once
// An OAuth 2.0 provider a mailbox signs in at: its endpoints, the scopes mail
// access needs, and the client the user registered there. The program brings
// no client of its own: the client id is the user's.
#include <string>

namespace prv {

struct OAuthProvider {
    std::string name;
    std::string authorizationEndpoint;  // RFC 6749 3.1
    std::string tokenEndpoint;          // RFC 6749 3.2
    std::string deviceEndpoint;         // RFC 8628 3.1; empty: no device grant
    std::string scope;                  // blank-separated
    std::string clientId;
    std::string clientSecret;           // empty for a public client

    bool hasClient() const { return !clientId.empty(); }
    bool offersDeviceGrant() const { return !deviceEndpoint.empty(); }
    bool operator==(const OAuthProvider&) const = default;
};

}  // namespace prv
