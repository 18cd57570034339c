#pragma once
// The client side of the SASL mechanisms a mailbox signs in with, written
// once for POP3 (AUTH, RFC 5034), IMAP (AUTHENTICATE, RFC 9051 6.2.2) and
// SMTP (AUTH, RFC 4954). The protocol frames the messages; this says what
// they hold:
//
//   PLAIN        RFC 4616   "\0user\0password"
//   LOGIN        (draft)    the user, then the password, each on a challenge
//   OAUTHBEARER  RFC 7628   "n,a=user,^Ahost=..^Aport=..^Aauth=Bearer token^A^A"
//   XOAUTH2                 "user=..^Aauth=Bearer token^A^A"
//
// A token mechanism that fails is told so by a challenge holding a JSON
// error (RFC 7628 3.2.2); the client answers it as the mechanism wants (a
// single ^A, or an empty line) and the server then sends its refusal.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prv {

enum class SaslMechanism { Plain, Login, OAuthBearer, XOAuth2 };

std::string_view saslMechanismName(SaslMechanism mechanism);

// What a sign-in offers the server: a password or an OAuth 2.0 access token.
enum class CredentialKind { Password, AccessToken };

struct SaslCredentials {
    std::string user;
    std::string secret;  // the password or the access token
    CredentialKind kind = CredentialKind::Password;
    // The server signed in to, which OAUTHBEARER names; left out when empty.
    std::string host;
    int port = 0;
};

// The mechanism for this kind of credential among those the server offers
// (its names, in any case): a password by PLAIN, else LOGIN; a token by
// OAUTHBEARER, else XOAUTH2. Nothing when the server offers none of them.
std::optional<SaslMechanism> chooseSaslMechanism(const std::vector<std::string>& offered,
                                                 CredentialKind kind);

class SaslClient {
public:
    SaslClient(SaslMechanism mechanism, SaslCredentials credentials)
        : mechanism_(mechanism), credentials_(std::move(credentials)) {}

    SaslMechanism mechanism() const { return mechanism_; }

    // The line that starts the exchange: "<verb> <MECHANISM>", with the
    // initial response when the protocol allows one and the line stays within
    // maxLine octets; otherwise the initial response answers the server's
    // first, empty, challenge (RFC 5034 4, RFC 4954 4).
    std::string startCommand(std::string_view verb, bool initialAllowed, std::size_t maxLine);

    // The answer to a challenge, given as the base64 text the server sent
    // after "+ " or "334 ": base64 to send, "" for an empty answer, or "*" to
    // cancel an exchange the mechanism has no more to say in.
    std::string answer(std::string_view challenge);

    // What the server's error challenge said ("invalid_token", "401", or the
    // challenge's text); empty when it sent none.
    const std::string& serverError() const { return serverError_; }

private:
    std::string initialMessage() const;

    SaslMechanism mechanism_;
    SaslCredentials credentials_;
    bool initialSent_ = false;
    int answered_ = 0;  // challenges answered
    std::string serverError_;
};

}  // namespace prv
