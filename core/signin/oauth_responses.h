#pragma once
// What a token endpoint and a device endpoint answer (RFC 6749 5.1 and 5.2,
// RFC 8628 3.2 and 3.5), read into what the sign-in does next.
#include <string>
#include <string_view>

namespace prv {

// Answers longer than this are not read: no token response comes near it.
inline constexpr std::size_t kMaxOAuthAnswer = 64 * 1024;

struct TokenAnswer {
    enum class Outcome {
        Granted,   // a bearer access token
        Pending,   // device grant: the user has not approved yet
        SlowDown,  // device grant: poll less often
        Refused,   // the grant or refresh token is no good: sign in again
        Failed,    // anything else (the client, the request, the server)
    };
    Outcome outcome = Outcome::Failed;
    std::string accessToken;
    std::string refreshToken;  // empty: keep the one there is
    long long expiresIn = 0;   // seconds; 0: not said
    std::string error;         // "invalid_grant", "HTTP 503", ...; for the status line
};

TokenAnswer readTokenAnswer(int httpStatus, std::string_view body);

struct DeviceAnswer {
    bool ok = false;
    std::string deviceCode;
    std::string userCode;
    std::string verificationUri;
    std::string verificationUriComplete;  // with the code in it; may be empty
    long long expiresIn = 0;
    long long interval = 5;  // seconds between polls (RFC 8628 3.2 default)
    std::string error;
};

DeviceAnswer readDeviceAnswer(int httpStatus, std::string_view body);

}  // namespace prv
