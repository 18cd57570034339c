/*
 * Builds the URLs and form bodies of the OAuth 2.0 flows from a provider entry and the caller's
 * random bytes. In the browser flow, authorizationRequest() makes the verifier, state and redirect
 * address, and the same AuthorizationRequest must be kept for codeExchange(), which sends two of
 * them again. In the device flow, deviceAuthorization() comes first and devicePoll() repeats with
 * the code it brought. Names and values pass through formEncoded(), so callers hand them over
 * unencoded.
 */
#include "core/signin/oauth_requests.h"

#include "core/base/base64.h"
#include "core/base/sha256.h"

namespace prv {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// An empty secret is left out altogether, as a public client has none to send.
void addClient(Fields& fields, const OAuthProvider& p) {
    fields.emplace_back("client_id", p.clientId);
    if (!p.clientSecret.empty()) fields.emplace_back("client_secret", p.clientSecret);
}

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string withQuery(const std::string& endpoint, const Fields& fields) {
    // An endpoint may carry a query already; a second '?' would become part of its last value.
    const char joiner = endpoint.find('?') == std::string::npos ? '?' : '&';
    return endpoint + joiner + formEncoded(fields);
}

}  // namespace

std::string percentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a negative char would make c >> 4 index outside kHex. A blank becomes %20
    // and not '+'.
    for (unsigned char c : text) {
        if (unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string formEncoded(const Fields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += percentEncoded(name) + "=" + percentEncoded(value);
    }
    return out;
}

Pkce pkceFrom(std::string_view randomBytes) {
    if (randomBytes.size() < 32) return {};
    Pkce pkce;
    pkce.verifier = base64UrlEncoded(randomBytes.substr(0, 32));
    // The hash covers the 43 characters of the verifier, not the 32 bytes behind them, since the
    // server sees only the text.
    const auto digest = sha256(pkce.verifier);
    pkce.challenge = base64UrlEncoded(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
    return pkce;
}

AuthorizationRequest authorizationRequest(const OAuthProvider& provider, int loopbackPort,
                                          std::string_view loginHint, std::string_view randomBytes) {
    AuthorizationRequest request;
    // With too few bytes all fields stay empty, so check the url before opening it.
    if (randomBytes.size() < 48) return request;
    const Pkce pkce = pkceFrom(randomBytes.substr(0, 32));
    request.verifier = pkce.verifier;
    // Taken from the bytes after the verifier's, so that the state, which travels in the URL,
    // tells nothing about the verifier. 16 bytes give 22 characters.
    request.state = base64UrlEncoded(randomBytes.substr(32, 16));
    // The IP literal, not "localhost", which may resolve elsewhere (RFC 8252 8.3).
    request.redirectUri = "http://127.0.0.1:" + std::to_string(loopbackPort) + "/";
    Fields fields{{"response_type", "code"},
                  {"client_id", provider.clientId},
                  {"redirect_uri", request.redirectUri},
                  {"scope", provider.scope},
                  {"state", request.state},
                  {"code_challenge", pkce.challenge},
                  {"code_challenge_method", "S256"}};
    if (!loginHint.empty()) fields.emplace_back("login_hint", std::string(loginHint));
    request.url = withQuery(provider.authorizationEndpoint, fields);
    return request;
}

FormPost codeExchange(const OAuthProvider& provider, const AuthorizationRequest& request,
                      std::string_view code) {
    // The redirect_uri must equal the one in the authorization request, port included, or the
    // server refuses the code.
    Fields fields{{"grant_type", "authorization_code"},
                  {"code", std::string(code)},
                  {"redirect_uri", request.redirectUri},
                  {"code_verifier", request.verifier}};
    addClient(fields, provider);
    return {provider.tokenEndpoint, formEncoded(fields)};
}

FormPost refreshRequest(const OAuthProvider& provider, std::string_view refreshToken) {
    // No scope is sent, which asks for the scope granted before.
    Fields fields{{"grant_type", "refresh_token"}, {"refresh_token", std::string(refreshToken)}};
    addClient(fields, provider);
    return {provider.tokenEndpoint, formEncoded(fields)};
}

FormPost deviceAuthorization(const OAuthProvider& provider) {
    // The client id goes in without the secret here, unlike in the poll.
    Fields fields{{"client_id", provider.clientId}, {"scope", provider.scope}};
    return {provider.deviceEndpoint, formEncoded(fields)};
}

FormPost devicePoll(const OAuthProvider& provider, std::string_view deviceCode) {
    Fields fields{{"grant_type", "urn:ietf:params:oauth:grant-type:device_code"},
                  {"device_code", std::string(deviceCode)}};
    addClient(fields, provider);
    return {provider.tokenEndpoint, formEncoded(fields)};
}

}  // namespace prv
