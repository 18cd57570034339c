#pragma once
// The news download after the first check of a run: one request line, then
// the file as the server sends it until it closes. The file's first line is
// the item number, the rest is the text shown to the user.
#include <string>
#include <string_view>

#include "core/base/host_port.h"

namespace prv {

struct ProgramOptions;

struct NewsResult {
    bool show = false;  // the item is newer than the last one shown
    int number = 0;
    std::string text;
};

class NewsFetch {
public:
    // Sent alone, without header lines.
    static constexpr std::string_view kRequestLine = "GET /infoprv32.txt";

    // The news host of the program options, which may carry ":port" (default 80).
    static HostPort newsServer(const ProgramOptions& options);

    // Far beyond any news item; a server sending more is cut off.
    static constexpr std::size_t kMaxBytes = 1024 * 1024;

    void begin() { received_.clear(); }
    // False once more than kMaxBytes arrived: the caller drops the fetch.
    bool append(std::string_view data) {
        if (received_.size() + data.size() > kMaxBytes) return false;
        received_.append(data);
        return true;
    }
    void drop() { received_.clear(); }

    // Reads what arrived. A server that answers with an HTTP/1.x status line
    // and headers is understood too: only a 2xx answer's body counts. A first
    // line that is not a number shows nothing.
    NewsResult finish(int lastNews) const;

private:
    std::string received_;
};

}  // namespace prv
