#pragma once
// Our own page servers for the two web-mail services (scripts/servers/
// hotmail_pages.py and yahoo_pages.py) on loopback. A test sets what they
// serve with a JSON text and reads back every request they received, byte
// for byte.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/servers/script_process.h"
#include "tests/support/temp_dir.h"

namespace prv::test {

struct RecordedRequest {
    std::string line;                                         // "GET / HTTP/1.1"
    std::vector<std::pair<std::string, std::string>> headers;  // in the order received
    std::string body;      // Content-Length bytes
    std::string trailing;  // what followed the body

    // The header names in their order.
    std::vector<std::string> headerNames() const;
    // The value of the first header of that name (any case); empty when absent.
    std::string header(std::string_view name) const;
};

class WebPageServer {
public:
    enum class Service { Hotmail, Yahoo };
    explicit WebPageServer(Service service);
    ~WebPageServer();

    int port() const { return port_; }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    // What the server does from the next request on (see the scripts).
    void configure(std::string_view json);
    std::vector<RecordedRequest> requests() const;
    void clearRequests();

private:
    TempDir dir_{"prv-pages"};
    std::unique_ptr<ScriptServer> server_;
    int port_ = 0;
};

}  // namespace prv::test
