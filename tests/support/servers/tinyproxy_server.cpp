/*
 * Starts the proxy script with the object's own directory as its argument and takes the port from
 * the JSON line the script reports when ready.
 */
#include "tests/support/servers/tinyproxy_server.h"

namespace prv::test {

TinyproxyServer::TinyproxyServer() {
    server_ = std::make_unique<ScriptServer>(serverScript("tinyproxy_instance.py"),
                                             std::vector<std::string>{dir_.path().string()},
                                             dir_.path() / "script.err");
    port_ = int(server_->readyLine()["port"].integer());
}

TinyproxyServer::~TinyproxyServer() = default;

}  // namespace prv::test
