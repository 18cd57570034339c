#include "webmail/web/web_requests.h"

namespace prv {

WebRequest getRequest(std::string_view host, std::string_view path, bool viaProxy) {
    WebRequest r;
    if (viaProxy) {
        r.lines.push_back("GET http://" + std::string(host) + std::string(path) + " HTTP/1.1");
    } else {
        r.lines.push_back("GET " + std::string(path) + " HTTP/1.1");
        r.lines.push_back("Host: " + std::string(host));
    }
    r.lines.emplace_back();
    r.host = std::string(host);
    r.path = std::string(path);
    return r;
}

std::string postTarget(std::string_view host, std::string_view path, bool viaProxy) {
    if (!viaProxy) return std::string(path);
    return "http://" + std::string(host) + std::string(path);
}

WebRequest formPost(std::string_view target, std::string_view host,
                    std::optional<std::string_view> cookie, std::string_view body,
                    bool lengthWhenEmpty) {
    std::string t;
    t.reserve(512 + body.size());
    t.append("POST ").append(target).append(" HTTP/1.1\r\n");
    if (cookie) t.append("Cookie: ").append(*cookie).append("\r\n");
    t.append(
        "Accept: application/msword, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
        "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"
        "Accept-Language: sv\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\n"
        "Accept-Encoding: gzip, deflate\r\n"
        "User-Agent: Mozilla/4.0 (compatible; MSIE 4.01; Windows NT)\r\n");
    t.append("Host: ").append(host).append("\r\n");
    if (!body.empty() || lengthWhenEmpty) {
        t.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
    }
    t.append("\r\n").append(body).append("\r\n\r\n");
    WebRequest r;
    r.text = std::move(t);
    r.host = std::string(host);
    // Through a proxy the target is "http://host/path".
    r.path = std::string(target);
    if (r.path.starts_with("http://")) {
        const std::size_t slash = r.path.find('/', 7);
        r.path = slash == std::string::npos ? "/" : r.path.substr(slash);
    }
    return r;
}

}  // namespace prv
