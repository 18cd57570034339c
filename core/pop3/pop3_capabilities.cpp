#include "core/pop3/pop3_capabilities.h"

#include <algorithm>
#include <cctype>

namespace prv {
namespace {

// Real servers list a dozen; a server listing endlessly is not read further.
constexpr std::size_t kMaxCapabilityLines = 256;

std::string upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.emplace_back(line.substr(start, i - start));
    }
    return out;
}

}  // namespace

bool Pop3Capabilities::has(std::string_view name) const {
    const std::string wanted = upper(name);
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        const auto w = words(line);
        return !w.empty() && upper(w.front()) == wanted;
    });
}

std::vector<std::string> Pop3Capabilities::argumentsOf(std::string_view name) const {
    const std::string wanted = upper(name);
    for (const std::string& line : lines) {
        auto w = words(line);
        if (!w.empty() && upper(w.front()) == wanted) return {w.begin() + 1, w.end()};
    }
    return {};
}

Pop3Capabilities readPop3Capabilities(std::string_view response) {
    Pop3Capabilities caps;
    if (!response.starts_with("+OK")) return caps;
    caps.answered = true;
    std::string_view rest = response;
    const std::size_t statusEnd = rest.find("\r\n");
    rest.remove_prefix(statusEnd == std::string_view::npos ? rest.size() : statusEnd + 2);
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
        if (line == "." || caps.lines.size() >= kMaxCapabilityLines) break;
        if (line.starts_with("..")) line.remove_prefix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        caps.lines.emplace_back(line);
    }
    caps.stls = caps.has("STLS");
    caps.pipelining = caps.has("PIPELINING");
    caps.uidl = caps.has("UIDL");
    caps.top = caps.has("TOP");
    caps.user = caps.has("USER");
    caps.utf8 = caps.has("UTF8");
    caps.respCodes = caps.has("RESP-CODES");
    caps.authRespCode = caps.has("AUTH-RESP-CODE");
    for (const std::string& mechanism : caps.argumentsOf("SASL")) caps.sasl.push_back(upper(mechanism));
    return caps;
}

}  // namespace prv
