#pragma once
// The access token a mailbox signs in with now, and when it is due for a
// refresh: a minute before it expires, so that it does not expire on the
// way to the server. A token whose lifetime was not said is used until the
// server refuses it.
#include <string>

#include "core/base/date_time.h"

namespace prv {

struct AccessToken {
    std::string token;
    DateTime expiresAt = 0.0;  // 0: not said

    static constexpr double kRefreshMarginSeconds = 60.0;

    static AccessToken granted(std::string token, long long expiresInSeconds, DateTime now) {
        AccessToken t{std::move(token)};
        if (expiresInSeconds > 0) t.expiresAt = now + static_cast<double>(expiresInSeconds) / 86400.0;
        return t;
    }
    bool usableAt(DateTime now) const {
        if (token.empty()) return false;
        return expiresAt == 0.0 || now < expiresAt - kRefreshMarginSeconds / 86400.0;
    }
};

}  // namespace prv
