#pragma once
// Our own OAuth 2.0 authorization server (scripts/servers/oauth_server.py)
// on loopback: authorization with PKCE, tokens, refresh, the device grant
// and the introspection Dovecot's oauth2 passdb asks. Stopped with the
// object.
#include <memory>
#include <string>

#include "tests/support/servers/json_value.h"
#include "tests/support/servers/script_process.h"
#include "tests/support/temp_dir.h"

namespace prv::test {

struct GrantedTokens {
    std::string accessToken;
    std::string refreshToken;
};

class OAuthServer {
public:
    explicit OAuthServer(int accessLifetimeSeconds = 3600);
    ~OAuthServer();

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    std::string introspectionUrl() const { return url("/introspect"); }

    // Tokens for the account, as its user would get them on another device.
    GrantedTokens grant(const std::string& login, const std::string& clientId = "test-client") const;
    // Every token of the account stops working (the user revoked the access).
    void revoke(const std::string& login) const;
    // Every access token there is expires now.
    void expireAccessTokens() const;
    // The browser's part of an authorization URL: the user signs in as login
    // and allows (or denies), and the browser follows the redirect; what the
    // loopback page answered, "200 ..." when it took it.
    std::string browse(const std::string& authorizationUrl, bool allow = true) const;
    // One line per request so far: {"method","path","fields"}.
    std::string requestLog() const;

private:
    TempDir dir_{"prv-oauth"};
    std::unique_ptr<ScriptServer> server_;
    int port_ = 0;
};

}  // namespace prv::test
