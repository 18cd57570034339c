#pragma once
// A plain HTTP server on loopback for the news file. A bare request line
// ("GET /infoprv32.txt" and CR LF, no header lines) is answered at once with
// the file's bytes alone, and the connection is closed.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/servers/script_process.h"
#include "tests/support/temp_dir.h"

namespace prv::test {

class NewsServer {
public:
    NewsServer();
    ~NewsServer();

    int port() const { return port_; }
    // Serves `text` under `path` (such as "/infoprv32.txt") from now on.
    void setFile(std::string_view path, std::string_view text);
    void removeFile(std::string_view path);
    // The request lines received so far, oldest first.
    std::vector<std::string> requests() const;

private:
    TempDir dir_{"prv-news"};
    std::unique_ptr<ScriptServer> server_;
    int port_ = 0;
};

}  // namespace prv::test
