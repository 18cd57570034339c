#include "platform/signin/oauth_http.h"

#include <QHostAddress>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "core/signin/oauth_responses.h"

namespace prv {

std::string endpointProblem(const std::string& url) {
    const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    if (url.empty() || !u.isValid() || u.host().isEmpty()) return "no usable address for the endpoint (" + url + ")";
    if (u.scheme() == QLatin1String("https")) return "";
    const QHostAddress host(u.host());
    if (u.scheme() == QLatin1String("http") && (host.isLoopback() || u.host() == QLatin1String("localhost"))) return "";
    return "the endpoint " + url + " is not HTTPS";
}

void OAuthHttp::post(const FormPost& form, std::function<void(HttpAnswer)> done) {
    const int generation = generation_;
    const auto answer = [this, generation, done](HttpAnswer a) {
        if (generation == generation_) done(std::move(a));
    };
    if (std::string problem = endpointProblem(form.url); !problem.empty()) {
        QTimer::singleShot(0, &network_, [answer, problem] { answer({0, "", problem}); });
        return;
    }
    QNetworkRequest request(QUrl(QString::fromStdString(form.url)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    request.setRawHeader("Accept", "application/json");
    // A token endpoint that redirects is not followed with the form's secrets.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = network_.post(request, QByteArray::fromStdString(form.body));
    auto body = std::make_shared<std::string>();
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body] {
        const QByteArray bytes = reply->readAll();
        if (body->size() + static_cast<std::size_t>(bytes.size()) > kMaxOAuthAnswer + 1) {
            // Enough to know it is too long; the rest is not read.
            body->append(bytes.constData(), kMaxOAuthAnswer + 1 - body->size());
            reply->abort();
            return;
        }
        body->append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, body, answer] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 0) {
            answer({0, "", "no answer from " + reply->url().host().toStdString() + " (" +
                               reply->errorString().toStdString() + ")"});
            return;
        }
        if (body->size() <= kMaxOAuthAnswer) body->append(reply->readAll().left(static_cast<qsizetype>(kMaxOAuthAnswer + 1 - body->size())).toStdString());
        answer({status, std::move(*body), ""});
    });
}

void OAuthHttp::cancel() {
    ++generation_;
    for (QNetworkReply* reply : network_.findChildren<QNetworkReply*>()) {
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    }
}

}  // namespace prv
