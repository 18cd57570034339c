/*
 * Runs the client's half of a SASL exchange for one sign-in. A mechanism is chosen from the
 * server's list, startCommand builds the opening line, and answer is then called once for each
 * challenge. The two share initialSent_, which decides whether the first challenge still has to be
 * met with the initial response. The object keeps its place in the exchange and has no reset, so
 * each attempt needs a new one.
 */
#include "core/signin/sasl_client.h"

#include "core/base/base64.h"
#include "core/signin/json_object.h"
#include "core/text/text_match.h"

namespace prv {
namespace {

constexpr char kSeparator = '\x01';

// RFC 5801's saslname: "," and "=" written as "=2C" and "=3D".
std::string saslName(std::string_view user) {
    std::string out;
    for (char c : user) {
        if (c == ',') {
            out += "=2C";
        } else if (c == '=') {
            out += "=3D";
        } else {
            out += c;
        }
    }
    return out;
}

bool offered(const std::vector<std::string>& names, SaslMechanism m) {
    for (const std::string& name : names) {
        if (equalsNoCase(name, saslMechanismName(m))) return true;
    }
    return false;
}

// {"status":"invalid_token","scope":"..."} says why; another text is shown as it is.
std::string errorOf(std::string_view decoded) {
    if (const auto json = JsonObject::parse(decoded)) {
        if (auto status = json->string("status")) return *status;
    }
    return std::string(decoded);
}

}  // namespace

std::string_view saslMechanismName(SaslMechanism mechanism) {
    switch (mechanism) {
        case SaslMechanism::Plain: return "PLAIN";
        case SaslMechanism::Login: return "LOGIN";
        case SaslMechanism::OAuthBearer: return "OAUTHBEARER";
        case SaslMechanism::XOAuth2: return "XOAUTH2";
    }
    return "PLAIN";
}

std::optional<SaslMechanism> chooseSaslMechanism(const std::vector<std::string>& names,
                                                 CredentialKind kind) {
    // One row for each credential kind, the preferred mechanism first; the server's own order
    // plays no part.
    const SaslMechanism preferred[2][2] = {
        {SaslMechanism::Plain, SaslMechanism::Login},
        {SaslMechanism::OAuthBearer, SaslMechanism::XOAuth2},
    };
    for (SaslMechanism m : preferred[kind == CredentialKind::AccessToken ? 1 : 0]) {
        if (offered(names, m)) return m;
    }
    return std::nullopt;
}

std::string SaslClient::initialMessage() const {
    const SaslCredentials& c = credentials_;
    std::string message;
    switch (mechanism_) {
        case SaslMechanism::Plain:
            // The NULs are appended by count, since a "\0" literal taken as a C string would add
            // nothing.
            message.append(1, '\0').append(c.user).append(1, '\0').append(c.secret);
            break;
        case SaslMechanism::Login:
            // LOGIN has no initial message: startCommand returns before asking for one, and answer
            // sends user and secret separately.
            break;
        case SaslMechanism::OAuthBearer:
            message = "n,a=" + saslName(c.user) + ",";
            message += kSeparator;
            if (!c.host.empty()) message.append("host=").append(c.host) += kSeparator;
            if (c.port > 0) message.append("port=").append(std::to_string(c.port)) += kSeparator;
            message.append("auth=Bearer ").append(c.secret) += kSeparator;
            // A second separator after the one closing the auth pair marks the end of the message.
            message += kSeparator;
            break;
        case SaslMechanism::XOAuth2:
            message = "user=" + c.user;
            message += kSeparator;
            message.append("auth=Bearer ").append(c.secret) += kSeparator;
            message += kSeparator;
            break;
    }
    return base64Encoded(message);
}

std::string SaslClient::startCommand(std::string_view verb, bool initialAllowed, std::size_t maxLine) {
    std::string command = std::string(verb) + " " + std::string(saslMechanismName(mechanism_));
    if (mechanism_ == SaslMechanism::Login || !initialAllowed) return command;
    const std::string initial = initialMessage();
    // The 1 is the blank between command and response. When the line would be too long,
    // initialSent_ stays false and answer sends the message on the first challenge instead.
    if (command.size() + 1 + initial.size() > maxLine) return command;
    initialSent_ = true;
    return command + " " + initial;
}

std::string SaslClient::answer(std::string_view challenge) {
    // Counts every challenge, though only LOGIN uses the number: 0 asks for the user, 1 for the
    // secret, and later ones are cancelled.
    const int step = answered_++;
    if (mechanism_ == SaslMechanism::Login) {
        // "Username:" and "Password:", whatever the server words them as.
        if (step == 0) return base64Encoded(credentials_.user);
        if (step == 1) return base64Encoded(credentials_.secret);
        return "*";
    }
    // The content of this challenge is not looked at; it only gives the client its turn.
    if (!initialSent_) {
        initialSent_ = true;
        return initialMessage();
    }
    const bool token = mechanism_ == SaslMechanism::OAuthBearer || mechanism_ == SaslMechanism::XOAuth2;
    // PLAIN has nothing to add after its message. For a token mechanism a non-empty serverError_
    // means the error challenge was already answered, so a further one is cancelled.
    if (!token || !serverError_.empty()) return "*";
    const auto decoded = base64Decoded(challenge);
    serverError_ = decoded ? errorOf(*decoded) : std::string(challenge);
    // Keeps serverError_ non-empty after an empty error challenge, because the test above relies
    // on it to recognise a second one.
    if (serverError_.empty()) serverError_ = "refused";
    return mechanism_ == SaslMechanism::OAuthBearer ? base64Encoded(std::string(1, kSeparator)) : "";
}

}  // namespace prv
