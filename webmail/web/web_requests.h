#pragma once
// The requests of the web-mail conversations. A GET goes out line by line,
// each line logged on its own; a POST goes out as one text, logged once.
// Every line ends in CR LF.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prv {

struct WebRequest {
    std::vector<std::string> lines;  // a GET: its lines without CR LF, the empty line last
    std::string text;                // a POST: the whole request
    // Where it goes: the cookies of its answer belong to this host and path.
    std::string host;
    std::string path;
};

// "GET <target> HTTP/1.1", "Host: <host>" (left out through a proxy, where
// the target is the absolute URL), the empty line.
WebRequest getRequest(std::string_view host, std::string_view path, bool viaProxy);

// The request target of a POST: the path, or through a proxy the absolute URL.
std::string postTarget(std::string_view host, std::string_view path, bool viaProxy);

// "POST <target> HTTP/1.1", "Cookie: <cookie>" when one is given, the form
// header block ending with "Host: <host>" and "Content-Length: <body bytes>"
// (left out for an empty body when lengthWhenEmpty is false), the empty line,
// the body and two more CR LF pairs that the length does not count.
WebRequest formPost(std::string_view target, std::string_view host,
                    std::optional<std::string_view> cookie, std::string_view body,
                    bool lengthWhenEmpty = true);

}  // namespace prv
