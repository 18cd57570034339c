/*
 * Turns the request head of the browser's visit into a RedirectVisit and builds the page that
 * answers it, without touching a socket. While the kind is Incomplete the caller can read more and
 * pass the longer head again, since nothing is kept between calls. The request line, path and
 * state are checked before the error or code is looked at, so a request with another state yields
 * neither.
 */
#include "core/signin/loopback_redirect.h"

#include <map>

#include "core/text/transfer_decoding.h"

namespace prv {
namespace {

std::map<std::string, std::string> queryFields(std::string_view query) {
    std::map<std::string, std::string> fields;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query.remove_prefix(amp == std::string_view::npos ? query.size() : amp + 1);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) continue;
        // Decoded only after the split, so that %26 or %3D in a value does not act as a separator.
        // The first of repeated names is kept.
        fields.emplace(queryValueDecoded(pair.substr(0, equals)), queryValueDecoded(pair.substr(equals + 1)));
    }
    return fields;
}

// The text goes into the HTML unescaped, so it must be fixed wording and not the provider's error.
std::string page(std::string_view status, std::string_view text) {
    const std::string body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Parvolant 32</title>"
                             "</head><body><p>" + std::string(text) + "</p></body></html>\n";
    return "HTTP/1.1 " + std::string(status) +
           "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close\r\n"
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace

std::string queryValueDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0 && hexDigitValue(text[i + 2]) >= 0) {
            // For "%41", 4 << 4 | 1 is 0x41, the letter A.
            out += static_cast<char>(hexDigitValue(text[i + 1]) << 4 | hexDigitValue(text[i + 2]));
            i += 2;
        } else {
            // A '%' without two hex digits after it also lands here and stays as it is.
            out += c;
        }
    }
    return out;
}

RedirectVisit readRedirectVisit(std::string_view head, std::string_view expectedState) {
    RedirectVisit visit;
    // A head that reaches kMaxRedirectHead without a blank line is judged as it stands, so the
    // wait has a bound.
    if (head.find("\r\n\r\n") == std::string_view::npos && head.find("\n\n") == std::string_view::npos &&
        head.size() < kMaxRedirectHead) {
        return visit;
    }
    visit.kind = RedirectVisit::Kind::Ignored;
    // GET /?code=...&state=... HTTP/1.1
    const std::string_view line = head.substr(0, head.find_first_of("\r\n"));
    if (!line.starts_with("GET ")) return visit;
    const std::size_t targetEnd = line.find(' ', 4);
    if (targetEnd == std::string_view::npos) return visit;
    const std::string_view target = line.substr(4, targetEnd - 4);
    const std::size_t question = target.find('?');
    if (target.substr(0, question) != "/" || question == std::string_view::npos) return visit;
    // Not const, because [] adds an empty value for a missing name. That value would equal an
    // empty expectedState, hence the test for one below.
    auto fields = queryFields(target.substr(question + 1));
    // A request without our state is not the provider's redirect (RFC 6749 10.12).
    if (expectedState.empty() || fields["state"] != expectedState) return visit;
    // An error wins over a code. The reference stays valid when the lookup of the description
    // inserts into the map.
    if (const std::string& error = fields["error"]; !error.empty()) {
        visit.kind = RedirectVisit::Kind::Refused;
        visit.error = error;
        if (const std::string& description = fields["error_description"]; !description.empty()) {
            visit.error += ": " + description;
        }
        return visit;
    }
    if (fields["code"].empty()) return visit;
    visit.kind = RedirectVisit::Kind::Code;
    visit.code = fields["code"];
    return visit;
}

std::string redirectAnswer(const RedirectVisit& visit) {
    switch (visit.kind) {
        case RedirectVisit::Kind::Code:
            return page("200 OK", "Signed in. You can close this page and go back to Parvolant 32.");
        case RedirectVisit::Kind::Refused:
            return page("200 OK", "The sign-in was not completed. You can close this page.");
        case RedirectVisit::Kind::Incomplete:
        case RedirectVisit::Kind::Ignored:
            break;
    }
    return page("404 Not Found", "Not found.");
}

}  // namespace prv
