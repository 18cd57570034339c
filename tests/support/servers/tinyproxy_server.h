#pragma once
// Debian's tinyproxy on loopback (scripts/servers/tinyproxy_instance.py): the
// HTTP proxy that a mailbox's server field may name.
#include <memory>

#include "tests/support/servers/script_process.h"
#include "tests/support/temp_dir.h"

namespace prv::test {

class TinyproxyServer {
public:
    TinyproxyServer();
    ~TinyproxyServer();
    int port() const { return port_; }

private:
    TempDir dir_{"prv-proxy"};
    std::unique_ptr<ScriptServer> server_;
    int port_ = 0;
};

}  // namespace prv::test
