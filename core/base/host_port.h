#pragma once
// "host" or "host:port" as servers are written in the settings.
#include <charconv>
#include <string>
#include <string_view>

namespace prv {

struct HostPort {
    std::string host;
    int port = 0;
};

// Splits at the first ":"; a missing, empty or unreadable port gives the default.
inline HostPort splitHostPort(std::string_view text, int defaultPort) {
    HostPort hp;
    const std::size_t colon = text.find(':');
    hp.host = std::string(text.substr(0, colon));
    hp.port = defaultPort;
    if (colon != std::string_view::npos) {
        std::string_view p = text.substr(colon + 1);
        int value = 0;
        auto [ptr, ec] = std::from_chars(p.data(), p.data() + p.size(), value);
        if (ec == std::errc() && ptr == p.data() + p.size() && value > 0 && value < 65536) {
            hp.port = value;
        }
    }
    return hp;
}

}  // namespace prv
