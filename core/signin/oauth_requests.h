#pragma once
// The requests of an OAuth 2.0 sign-in, built without any I/O: the
// authorization request with PKCE (RFC 6749 4.1.1, RFC 7636 4) for a
// loopback redirect (RFC 8252 7.3), the code exchange (4.1.3), the refresh
// (6), and the device authorization grant (RFC 8628 3.1, 3.4). Each form is
// POSTed as application/x-www-form-urlencoded; a client secret, where the
// provider wants one, goes in the body (RFC 6749 2.3.1).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/signin/oauth_provider.h"

namespace prv {

// RFC 3986 unreserved characters stay, every other byte is %XX.
std::string percentEncoded(std::string_view text);
std::string formEncoded(const std::vector<std::pair<std::string, std::string>>& fields);

struct Pkce {
    std::string verifier;   // 43 characters of base64url
    std::string challenge;  // BASE64URL(SHA256(verifier)), method S256
};
// From 32 random bytes (fewer are refused: the result is empty).
Pkce pkceFrom(std::string_view randomBytes);

struct AuthorizationRequest {
    std::string url;          // to open in the browser
    std::string state;        // the redirect must bring it back
    std::string verifier;     // for the code exchange
    std::string redirectUri;  // "http://127.0.0.1:PORT/"
};
// randomBytes: at least 48 (32 for PKCE, 16 for the state). loginHint names
// the account when the provider takes one ("login_hint").
AuthorizationRequest authorizationRequest(const OAuthProvider& provider, int loopbackPort,
                                          std::string_view loginHint, std::string_view randomBytes);

struct FormPost {
    std::string url;
    std::string body;
};
FormPost codeExchange(const OAuthProvider& provider, const AuthorizationRequest& request,
                      std::string_view code);
FormPost refreshRequest(const OAuthProvider& provider, std::string_view refreshToken);
FormPost deviceAuthorization(const OAuthProvider& provider);
FormPost devicePoll(const OAuthProvider& provider, std::string_view deviceCode);

}  // namespace prv
