#pragma once
// The HTTP side of an OAuth 2.0 sign-in over Qt Network: each form of
// core/signin/oauth_requests.h POSTed to the provider's endpoint, and the
// answer read as core/signin/oauth_responses.h says. A secret (a code, a
// refresh token, a client secret) goes only over HTTPS, or to a server on
// this machine's loopback address.
#include <QNetworkAccessManager>
#include <functional>
#include <string>

#include "core/signin/oauth_requests.h"

namespace prv {

// What an endpoint answered: its HTTP status and body, or (status 0) why
// there was no answer.
struct HttpAnswer {
    int status = 0;
    std::string body;
    std::string error;
};

// "" when a form may be sent to the URL; else why not.
std::string endpointProblem(const std::string& url);

class OAuthHttp {
public:
    static constexpr int kTimeoutMs = 30000;

    // Calls done once, from the event loop, unless cancel() comes first.
    void post(const FormPost& form, std::function<void(HttpAnswer)> done);
    // Drops the requests under way; their answers are not given.
    void cancel();

private:
    QNetworkAccessManager network_;
    int generation_ = 0;
};

}  // namespace prv
