#include "platform/signin/oauth_sign_in.h"

#include <QRandomGenerator>

#include "core/signin/oauth_requests.h"

namespace prv {
namespace {

std::string randomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return bytes;
}

TokenAnswer failed(std::string error) {
    TokenAnswer answer;
    answer.error = std::move(error);
    return answer;
}

}  // namespace

OAuthSignIn::OAuthSignIn() {
    pollTimer_.setSingleShot(true);
    pollTimer_.callOnTimeout([this] { poll(); });
}

bool OAuthSignIn::begin(const OAuthProvider& provider, Done done, bool device) {
    cancel();
    provider_ = provider;
    done_ = std::move(done);
    if (!provider.hasClient()) {
        fail("no client id for " + provider.name + ": register a client at the provider and fill in its id");
        return false;
    }
    if (device && !provider.offersDeviceGrant()) {
        fail(provider.name + " offers no device sign-in");
        return false;
    }
    return true;
}

void OAuthSignIn::startLoopback(const OAuthProvider& provider, const std::string& loginHint, OpenUrl open,
                                Done done) {
    if (!begin(provider, std::move(done), false)) return;
    if (std::string problem = endpointProblem(provider.authorizationEndpoint); !problem.empty()) {
        fail(problem);
        return;
    }
    if (!listener_.listen()) {
        fail("no port on 127.0.0.1 to wait for the browser on");
        return;
    }
    const AuthorizationRequest request = authorizationRequest(provider, listener_.port(), loginHint, randomBytes(48));
    listener_.await(request.state, [this, request](const RedirectVisit& visit) {
        listener_.stop();
        if (visit.kind == RedirectVisit::Kind::Refused) {
            TokenAnswer refused = failed("the sign-in was not allowed (" + visit.error + ")");
            refused.outcome = TokenAnswer::Outcome::Refused;
            finish(std::move(refused));
            return;
        }
        exchange(codeExchange(provider_, request, visit.code));
    });
    if (!open(request.url)) fail("the browser could not be started");
}

void OAuthSignIn::startDevice(const OAuthProvider& provider, ShowCode show, Done done) {
    if (!begin(provider, std::move(done), true)) return;
    http_.post(deviceAuthorization(provider), [this, show](HttpAnswer http) {
        if (http.status == 0) {
            fail(http.error);
            return;
        }
        const DeviceAnswer device = readDeviceAnswer(http.status, http.body);
        if (!device.ok) {
            fail(device.error);
            return;
        }
        deviceCode_ = device.deviceCode;
        interval_ = device.interval;
        pollsLeftSeconds_ = device.expiresIn > 0 ? device.expiresIn : kDefaultDeviceSeconds;
        show(device);
        if (!running()) return;
        pollTimer_.start(static_cast<int>(interval_ * 1000));
    });
}

void OAuthSignIn::poll() {
    pollsLeftSeconds_ -= interval_;
    http_.post(devicePoll(provider_, deviceCode_), [this](HttpAnswer http) {
        if (http.status == 0) {
            fail(http.error);
            return;
        }
        TokenAnswer answer = readTokenAnswer(http.status, http.body);
        using Outcome = TokenAnswer::Outcome;
        if (answer.outcome != Outcome::Pending && answer.outcome != Outcome::SlowDown) {
            finish(std::move(answer));
            return;
        }
        if (answer.outcome == Outcome::SlowDown) interval_ += 5;  // RFC 8628 3.5
        if (pollsLeftSeconds_ <= 0) {
            TokenAnswer expired = failed("the code was not approved in time");
            expired.outcome = Outcome::Refused;
            finish(std::move(expired));
            return;
        }
        pollTimer_.start(static_cast<int>(interval_ * 1000));
    });
}

void OAuthSignIn::refresh(const OAuthProvider& provider, const std::string& refreshToken, Done done) {
    if (!begin(provider, std::move(done), false)) return;
    if (refreshToken.empty()) {
        TokenAnswer none = failed("no refresh token: sign in first");
        none.outcome = TokenAnswer::Outcome::Refused;
        finish(std::move(none));
        return;
    }
    exchange(refreshRequest(provider, refreshToken));
}

void OAuthSignIn::exchange(const FormPost& form) {
    http_.post(form, [this](HttpAnswer http) {
        if (http.status == 0) {
            fail(http.error);
            return;
        }
        finish(readTokenAnswer(http.status, http.body));
    });
}

void OAuthSignIn::fail(std::string error) { finish(failed(std::move(error))); }

void OAuthSignIn::finish(TokenAnswer answer) {
    Done done = std::exchange(done_, nullptr);
    cancel();  // what is left of the flow: the listener, the poll
    if (!done) return;
    // Never from within a start: the caller hears of it from the event loop.
    QTimer::singleShot(0, &pollTimer_, [this, generation = generation_, done, answer] {
        if (generation == generation_) done(answer);
    });
}

void OAuthSignIn::cancel() {
    ++generation_;
    done_ = nullptr;
    pollTimer_.stop();
    listener_.stop();
    http_.cancel();
    deviceCode_.clear();
}

}  // namespace prv
