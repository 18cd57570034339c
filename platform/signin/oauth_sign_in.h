#pragma once
// The ways a mailbox gets its OAuth 2.0 tokens, each driving the requests
// of core/signin over OAuthHttp: the browser with a loopback redirect and
// PKCE, the device authorization grant for a machine without a browser,
// and the refresh of an access token. Each ends in one TokenAnswer:
// Granted, Refused (sign in again) or Failed (with why).
#include <QTimer>
#include <functional>
#include <string>

#include "core/signin/oauth_provider.h"
#include "core/signin/oauth_responses.h"
#include "platform/signin/loopback_listener.h"
#include "platform/signin/oauth_http.h"

namespace prv {

class OAuthSignIn {
public:
    using Done = std::function<void(TokenAnswer)>;
    // Shows the authorization URL to the user (the desktop browser, or a line
    // to print); false when it could not be shown.
    using OpenUrl = std::function<bool(const std::string& url)>;
    using ShowCode = std::function<void(const DeviceAnswer&)>;

    // When a device code that says no lifetime stops being polled.
    static constexpr long long kDefaultDeviceSeconds = 900;

    OAuthSignIn();
    OAuthSignIn(const OAuthSignIn&) = delete;
    OAuthSignIn& operator=(const OAuthSignIn&) = delete;

    // Each start cancels what is under way; done is called once, from the
    // event loop, unless cancel() comes first.
    void startLoopback(const OAuthProvider& provider, const std::string& loginHint, OpenUrl open, Done done);
    void startDevice(const OAuthProvider& provider, ShowCode show, Done done);
    void refresh(const OAuthProvider& provider, const std::string& refreshToken, Done done);
    void cancel();
    bool running() const { return done_ != nullptr; }

private:
    bool begin(const OAuthProvider& provider, Done done, bool device);
    void finish(TokenAnswer answer);
    void fail(std::string error);
    void exchange(const FormPost& form);
    void poll();

    OAuthHttp http_;
    LoopbackListener listener_;
    QTimer pollTimer_;
    OAuthProvider provider_;
    Done done_;
    std::string deviceCode_;
    long long interval_ = 5;
    long long pollsLeftSeconds_ = 0;
    int generation_ = 0;  // raised by cancel(): a queued answer of before is dropped
};

}  // namespace prv
