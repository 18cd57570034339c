/*
 * Turns the HTTP status and body of a token or device endpoint into an answer struct, with a text
 * for the user on failure. Both readers refuse an oversized body before parsing it, then read the
 * fields of a 200 and the error members of any other status. The outcome of a token answer tells a
 * polling caller whether to go on, slow down or stop.
 */
#include "core/signin/oauth_responses.h"

#include "core/signin/json_object.h"
#include "core/text/text_match.h"

namespace prv {
namespace {

std::string httpError(int status) { return "HTTP " + std::to_string(status); }

// "invalid_grant: Token has been expired or revoked." when a description came.
std::string errorText(const JsonObject& json) {
    std::string text = json.string("error").value_or("");
    if (const auto description = json.string("error_description"); description && !description->empty()) {
        text += ": " + *description;
    }
    return text;
}

}  // namespace

TokenAnswer readTokenAnswer(int httpStatus, std::string_view body) {
    using Outcome = TokenAnswer::Outcome;
    TokenAnswer answer;
    // The outcome keeps its initial value on this and the other early returns; only the error text
    // is set.
    if (body.size() > kMaxOAuthAnswer) {
        answer.error = httpError(httpStatus) + ", too long an answer";
        return answer;
    }
    const auto json = JsonObject::parse(body);
    if (!json) {
        answer.error = httpError(httpStatus);
        return answer;
    }
    if (httpStatus == 200) {
        const auto token = json->string("access_token");
        const auto type = json->string("token_type");
        // A missing token_type is accepted, but one that names another type is not, as the token
        // could not be used as a bearer token. Case does not matter.
        if (!token || token->empty() || (type && !equalsNoCase(*type, "Bearer"))) {
            answer.error = "no bearer token in the answer";
            return answer;
        }
        answer.outcome = Outcome::Granted;
        answer.accessToken = *token;
        answer.refreshToken = json->string("refresh_token").value_or("");
        const long long expires = json->integer("expires_in").value_or(0);
        // 0 stands for a lifetime that is absent, unreadable or not positive, which
        // AccessToken::granted() takes as not said.
        answer.expiresIn = expires > 0 ? expires : 0;
        return answer;
    }
    // The outcome follows from the error code and not from the status. Other codes, such as
    // invalid_client, set the text but leave the outcome as it was.
    const std::string error = json->string("error").value_or("");
    answer.error = error.empty() ? httpError(httpStatus) : errorText(*json);
    if (error == "authorization_pending") {
        answer.outcome = Outcome::Pending;
    } else if (error == "slow_down") {
        answer.outcome = Outcome::SlowDown;
    } else if (error == "invalid_grant" || error == "access_denied" || error == "expired_token") {
        answer.outcome = Outcome::Refused;
    }
    return answer;
}

DeviceAnswer readDeviceAnswer(int httpStatus, std::string_view body) {
    DeviceAnswer answer;
    // An oversized body is treated like one that is no JSON object: just the status is reported.
    const auto json = body.size() <= kMaxOAuthAnswer ? JsonObject::parse(body) : std::nullopt;
    if (!json) {
        answer.error = httpError(httpStatus);
        return answer;
    }
    if (httpStatus != 200) {
        answer.error = json->has("error") ? errorText(*json) : httpError(httpStatus);
        return answer;
    }
    answer.deviceCode = json->string("device_code").value_or("");
    answer.userCode = json->string("user_code").value_or("");
    // Some providers still spell it "verification_url".
    answer.verificationUri =
        json->string("verification_uri").value_or(json->string("verification_url").value_or(""));
    answer.verificationUriComplete = json->string("verification_uri_complete").value_or("");
    answer.expiresIn = json->integer("expires_in").value_or(0);
    const long long interval = json->integer("interval").value_or(5);
    // RFC 8628 sets 5 seconds when no interval is given; 0 or less also becomes 5, so that polling
    // does not run without a pause.
    answer.interval = interval > 0 ? interval : 5;
    // The user needs the address and user code, and the poll needs the device code, so one missing
    // value fails the answer. The lifetime may be absent and is then 0.
    answer.ok = !answer.deviceCode.empty() && !answer.userCode.empty() && !answer.verificationUri.empty();
    if (!answer.ok) answer.error = "the device answer lacks its codes";
    return answer;
}

}  // namespace prv
