/*
 * Talks to a page-server script through files in one temporary directory. configure() replaces
 * config.json, and requests() parses requests.log, which holds one JSON object on each line. The
 * constructor writes an empty configuration before it starts the script, then takes the port from
 * the script's ready line.
 */
#include "tests/support/servers/web_page_server.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/support/servers/json_value.h"

namespace prv::test {
namespace {

namespace fs = std::filesystem;

bool sameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, which a plain char above 127 can have, hence
        // the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> RecordedRequest::headerNames() const {
    std::vector<std::string> names;
    for (const auto& h : headers) names.push_back(h.first);
    return names;
}

std::string RecordedRequest::header(std::string_view name) const {
    for (const auto& h : headers) {
        if (sameNoCase(h.first, name)) return h.second;
    }
    return {};
}

WebPageServer::WebPageServer(Service service) {
    configure("{}");
    const char* script = service == Service::Hotmail ? "hotmail_pages.py" : "yahoo_pages.py";
    server_ = std::make_unique<ScriptServer>(
        serverScript(script), std::vector<std::string>{dir_.path().string(), "--watch-stdin"},
        dir_.path() / "script.err");
    port_ = int(server_->readyLine()["port"].integer());
}

WebPageServer::~WebPageServer() = default;

void WebPageServer::configure(std::string_view json) {
    // Renamed into place, so a request never reads half of it.
    const fs::path partial = dir_.path() / "config.partial";
    {
        // The inner block closes the stream, and so flushes it, before the rename below puts the
        // file in place.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(json.data(), std::streamsize(json.size()));
        if (!out) throw std::runtime_error("cannot write " + partial.string());
    }
    fs::rename(partial, dir_.path() / "config.json");
}

std::vector<RecordedRequest> WebPageServer::requests() const {
    // With no log yet, or after clearRequests(), the stream does not open, getline fails at once
    // and the result is empty.
    std::ifstream in(dir_.path() / "requests.log", std::ios::binary);
    std::vector<RecordedRequest> out;
    for (std::string text; std::getline(in, text);) {
        const JsonValue v = JsonValue::parse(text);
        RecordedRequest r;
        r.line = v["line"].string();
        for (const JsonValue& h : v["headers"].array()) {
            // Each header is an array of name and value, which keeps repeated names and their
            // order as an object could not.
            r.headers.emplace_back(h.array().at(0).string(), h.array().at(1).string());
        }
        r.body = v["body"].string();
        r.trailing = v["trailing"].string();
        out.push_back(std::move(r));
    }
    return out;
}

void WebPageServer::clearRequests() {
    std::error_code ec;
    // The error code keeps a log that does not exist from being an error.
    fs::remove(dir_.path() / "requests.log", ec);
}

}  // namespace prv::test
