/*
 * One script plays both sides: ScriptServer keeps it running as the server, and the methods start
 * it again as a short-lived client with a subcommand. The constructor must have read the port from
 * the ready line before url() or grant() can address the server. The methods keep no state of
 * their own, so tokens and the log live in the server process.
 */
#include "tests/support/servers/oauth_server.h"

namespace prv::test {
namespace {

const std::filesystem::path& script() {
    static const std::filesystem::path path = serverScript("oauth_server.py");
    return path;
}

}  // namespace

OAuthServer::OAuthServer(int accessLifetimeSeconds) {
    server_ = std::make_unique<ScriptServer>(
        script(), std::vector<std::string>{"--access-lifetime", std::to_string(accessLifetimeSeconds), "--watch-stdin"},
        dir_.path() / "server.err");
    port_ = int(server_->readyLine()["port"].integer());
}

OAuthServer::~OAuthServer() = default;

std::string OAuthServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

GrantedTokens OAuthServer::grant(const std::string& login, const std::string& clientId) const {
    // A failed script throws before parsing, and a reply without either token throws in
    // operator[].
    const JsonValue tokens =
        JsonValue::parse(runScriptOrThrow(script(), {"grant", std::to_string(port_), login, clientId}));
    return {tokens["access_token"].string(), tokens["refresh_token"].string()};
}

void OAuthServer::revoke(const std::string& login) const {
    runScriptOrThrow(script(), {"post", url("/admin/revoke"), "login=" + login});
}

void OAuthServer::expireAccessTokens() const { runScriptOrThrow(script(), {"post", url("/admin/expire")}); }

std::string OAuthServer::browse(const std::string& authorizationUrl, bool allow) const {
    return runScriptOrThrow(script(), {"browse", authorizationUrl, allow ? "allow" : "deny"});
}

// Uses runScript(), so a non-zero exit does not throw here; the result is whatever the script
// printed.
std::string OAuthServer::requestLog() const {
    return runScript(script(), {"post", url("/admin/log")}).output;
}

}  // namespace prv::test
