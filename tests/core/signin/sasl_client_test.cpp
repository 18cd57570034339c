// The SASL mechanisms' messages, as POP3, IMAP and SMTP carry them.
#include "core/signin/sasl_client.h"

#include <gtest/gtest.h>

#include "core/base/base64.h"

namespace prv {
namespace {

// Bad base64 becomes a readable marker, so a failed comparison shows the cause and no exception is
// thrown.
std::string decoded(std::string_view text) { return base64Decoded(text).value_or("(not base64)"); }

// What follows "<verb> <MECHANISM> " on the command line.
std::string initialOf(const std::string& command) {
    // In "AUTH PLAIN abc" the second space is at index 10 and the response starts at 11. A command
    // with only one space carries no initial response and gives an empty string.
    const std::size_t second = command.find(' ', command.find(' ') + 1);
    return second == std::string::npos ? std::string() : decoded(command.substr(second + 1));
}

TEST(SaslChoice, FollowsWhatTheServerOffersAndTheKindOfSecret) {
    // The order of the server's list doesn't matter: PLAIN wins over LOGIN, and OAUTHBEARER over
    // XOAUTH2, though each comes second here. Names match in either case, and nothing is chosen
    // when no offer suits the kind of secret.
    const struct {
        std::vector<std::string> offered;
        CredentialKind kind;
        std::optional<SaslMechanism> chosen;
    } cases[] = {
        {{"LOGIN", "PLAIN"}, CredentialKind::Password, SaslMechanism::Plain},
        {{"login"}, CredentialKind::Password, SaslMechanism::Login},
        {{"XOAUTH2", "OAUTHBEARER"}, CredentialKind::AccessToken, SaslMechanism::OAuthBearer},
        {{"PLAIN", "xoauth2"}, CredentialKind::AccessToken, SaslMechanism::XOAuth2},
        // A token never goes as a password, nor a password as a token.
        {{"PLAIN", "LOGIN"}, CredentialKind::AccessToken, std::nullopt},
        {{"OAUTHBEARER", "XOAUTH2", "CRAM-MD5"}, CredentialKind::Password, std::nullopt},
        {{}, CredentialKind::Password, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(chooseSaslMechanism(c.offered, c.kind), c.chosen);
}

TEST(SaslClient, InitialResponsesHoldWhatEachMechanismSays) {
    SaslCredentials password{"jo", "se,cret"};
    // The user name holds "=" and ",", which OAUTHBEARER must escape as "=3D" and "=2C" because
    // commas separate its header fields. XOAUTH2 sends the name unchanged.
    SaslCredentials token{"jo=x,y@example.com", "ya29.token", CredentialKind::AccessToken, "mail.example", 995};

    // The expected text contains zero bytes, so its length is given: 1 + 2 + 1 + 7 = 11.
    EXPECT_EQ(initialOf(SaslClient(SaslMechanism::Plain, password).startCommand("AUTH", true, 255)),
              std::string("\0jo\0se,cret", 11));
    EXPECT_EQ(initialOf(SaslClient(SaslMechanism::OAuthBearer, token).startCommand("AUTH", true, 4096)),
              "n,a=jo=3Dx=2Cy@example.com,\1host=mail.example\1port=995\1auth=Bearer ya29.token\1\1");
    EXPECT_EQ(initialOf(SaslClient(SaslMechanism::XOAuth2, token).startCommand("AUTH", true, 4096)),
              "user=jo=x,y@example.com\1auth=Bearer ya29.token\1\1");
    // An unknown host and port are left out altogether, not sent as empty fields.
    token.host.clear();
    token.port = 0;
    EXPECT_EQ(initialOf(SaslClient(SaslMechanism::OAuthBearer, token).startCommand("AUTH", true, 4096)),
              "n,a=jo=3Dx=2Cy@example.com,\1auth=Bearer ya29.token\1\1");
}

// Where the command may not carry it (no SASL-IR, or a line that would be
// too long for POP3's 255 octets), the initial response answers the empty
// first challenge.
TEST(SaslClient, AnInitialResponseThatDoesNotFitWaitsForTheFirstChallenge) {
    const SaslCredentials token{"jo", std::string(300, 't'), CredentialKind::AccessToken};
    // The first round is held back by the flag, the second by length alone: base64 turns the 300
    // characters of the token into at least 400, over the limit of 255. Both must give the same
    // bare command.
    for (bool allowed : {false, true}) {
        SaslClient client(SaslMechanism::XOAuth2, token);
        EXPECT_EQ(client.startCommand("AUTH", allowed, 255), "AUTH XOAUTH2");
        EXPECT_EQ(decoded(client.answer("")), "user=jo\1auth=Bearer " + std::string(300, 't') + "\1\1");
    }
    SaslClient plain(SaslMechanism::Plain, {"jo", "pw"});
    // The limit of 1000 leaves ample room, so here only the flag holds the response back.
    EXPECT_EQ(plain.startCommand("AUTHENTICATE", false, 1000), "AUTHENTICATE PLAIN");
    EXPECT_EQ(decoded(plain.answer("")), std::string("\0jo\0pw", 6));
    EXPECT_EQ(plain.answer("bW9yZT8="), "*") << "PLAIN has nothing more to say";
}

TEST(SaslClient, LoginAnswersTheUserThenThePasswordThenCancels) {
    SaslClient client(SaslMechanism::Login, {"jo", "pw"});
    // An initial response is allowed and would fit, yet LOGIN sends none; user and password each
    // wait for a challenge of their own.
    EXPECT_EQ(client.startCommand("AUTH", true, 255), "AUTH LOGIN");
    EXPECT_EQ(decoded(client.answer("VXNlcm5hbWU6")), "jo");
    EXPECT_EQ(decoded(client.answer("UGFzc3dvcmQ6")), "pw");
    EXPECT_EQ(client.answer("Pz8/"), "*");
}

// RFC 7628 3.2.3: the error comes as a challenge, which OAUTHBEARER answers
// with ^A; XOAUTH2 with an empty line. The server's status is kept.
TEST(SaslClient, ATokenRefusedByChallengeIsAnsweredAndItsStatusKept) {
    const SaslCredentials token{"jo", "expired", CredentialKind::AccessToken};
    const std::string error = base64Encoded(R"({"status":"invalid_token","scope":"mail","schemes":"bearer"})");
    SaslClient bearer(SaslMechanism::OAuthBearer, token);
    // The token goes out with this command, so the next challenge is read as the error report. Had
    // it been held back, the first answer would have to carry the token.
    bearer.startCommand("AUTH", true, 4096);
    EXPECT_EQ(decoded(bearer.answer(error)), "\1");
    EXPECT_EQ(bearer.serverError(), "invalid_token");
    EXPECT_EQ(bearer.answer(error), "*") << "a second challenge is not answered in kind";

    SaslClient xoauth(SaslMechanism::XOAuth2, token);
    xoauth.startCommand("AUTH", true, 4096);
    EXPECT_EQ(xoauth.answer(base64Encoded(R"({"status":"401","schemes":"Bearer"})")), "");
    EXPECT_EQ(xoauth.serverError(), "401");

    SaslClient odd(SaslMechanism::XOAuth2, token);
    odd.startCommand("AUTH", true, 4096);
    // A challenge that can't be decoded is kept as it came, so the user still gets some reason.
    odd.answer("not base64!");
    EXPECT_EQ(odd.serverError(), "not base64!");
}

}  // namespace
}  // namespace prv
