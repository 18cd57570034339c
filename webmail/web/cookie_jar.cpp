#include "webmail/web/cookie_jar.h"

#include <algorithm>

#include "core/text/text_match.h"
#include "webmail/web/web_text.h"

namespace prv {
namespace {

bool isIpAddress(std::string_view host) {
    if (host.find(':') != std::string_view::npos) return true;  // IPv6
    return !host.empty() && std::all_of(host.begin(), host.end(),
                                        [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

// The path of a request target, without its query.
std::string_view pathOnly(std::string_view target) {
    target = target.substr(0, target.find('?'));
    return target.empty() || target.front() != '/' ? std::string_view("/") : target;
}

// RFC 6265 section 5.1.4: the directory of the request's path.
std::string defaultPath(std::string_view requestPath) {
    const std::string_view path = pathOnly(requestPath);
    const std::size_t last = path.rfind('/');
    return last == 0 ? std::string("/") : std::string(path.substr(0, last));
}

}  // namespace

std::string cookieHostOf(std::string_view host) {
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        return lowerAscii(host.substr(1, close == std::string_view::npos ? close : close - 1));
    }
    return lowerAscii(host.substr(0, host.find(':')));
}

bool domainMatches(std::string_view host, std::string_view domain) {
    if (domain.empty()) return false;
    if (host == domain) return true;
    return host.size() > domain.size() && host.ends_with(domain) &&
           host[host.size() - domain.size() - 1] == '.' && !isIpAddress(host);
}

bool pathMatches(std::string_view requestPath, std::string_view cookiePath) {
    if (requestPath == cookiePath) return true;
    return requestPath.starts_with(cookiePath) &&
           (cookiePath.ends_with('/') || requestPath[cookiePath.size()] == '/');
}

// Set-Cookie: Y=v=1&n=3; path=/; domain=.mail.example
bool CookieJar::store(std::string_view setCookie, std::string_view host, std::string_view path) {
    if (setCookie.size() > kMaxCookieBytes) return false;
    std::vector<std::string_view> parts = splitFields(setCookie, ';');
    const std::string_view pair = parts.front();
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) return false;
    Cookie cookie;
    cookie.name = std::string(trimSpaceAndTab(pair.substr(0, equals)));
    cookie.value = std::string(trimSpaceAndTab(pair.substr(equals + 1)));
    // Name and value go into our Cookie line: nothing that could end it.
    if (cookie.name.empty() || !isCookieText(cookie.name) || !isCookieText(cookie.value)) return false;

    std::string domainAttribute;
    std::string pathAttribute;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string_view attribute = parts[i];
        const std::size_t eq = attribute.find('=');
        const std::string_view name = trimSpaceAndTab(attribute.substr(0, eq));
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view() : trimSpaceAndTab(attribute.substr(eq + 1));
        if (equalsNoCase(name, "Domain") && !value.empty()) {
            domainAttribute = lowerAscii(value.starts_with('.') ? value.substr(1) : value);
        } else if (equalsNoCase(name, "Path")) {
            pathAttribute = value.starts_with('/') ? std::string(value) : std::string();
        } else if (equalsNoCase(name, "Secure")) {
            return false;  // never sent over plain HTTP
        }
    }

    const std::string requestHost = cookieHostOf(host);
    if (requestHost.empty()) return false;
    if (domainAttribute.empty() || domainAttribute == requestHost) {
        cookie.domain = requestHost;
        cookie.hostOnly = domainAttribute.empty();
    } else if (domainAttribute.find('.') == std::string::npos ||
               !domainMatches(requestHost, domainAttribute)) {
        // Another host's domain, or a bare top-level name that would cover
        // every host under it.
        return false;
    } else {
        cookie.domain = domainAttribute;
        cookie.hostOnly = false;
    }
    cookie.path = pathAttribute.empty() ? defaultPath(path) : pathAttribute;

    for (Cookie& kept : cookies_) {
        if (kept.name == cookie.name && kept.domain == cookie.domain && kept.path == cookie.path) {
            kept = std::move(cookie);  // replaced, but keeps its place
            return true;
        }
    }
    if (cookies_.size() >= kMaxCookies) return false;
    cookies_.push_back(std::move(cookie));
    return true;
}

std::string CookieJar::headerFor(std::string_view host, std::string_view path) const {
    const std::string requestHost = cookieHostOf(host);
    const std::string_view requestPath = pathOnly(path);
    std::vector<const Cookie*> sent;
    for (const Cookie& c : cookies_) {
        const bool hostFits = c.hostOnly ? requestHost == c.domain : domainMatches(requestHost, c.domain);
        if (hostFits && pathMatches(requestPath, c.path)) sent.push_back(&c);
    }
    std::stable_sort(sent.begin(), sent.end(),
                     [](const Cookie* a, const Cookie* b) { return a->path.size() > b->path.size(); });
    std::string header;
    for (const Cookie* c : sent) {
        if (!header.empty()) header += "; ";
        header.append(c->name).append("=").append(c->value);
    }
    return header;
}

}  // namespace prv
