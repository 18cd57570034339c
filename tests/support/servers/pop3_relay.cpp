/*
 * Starts the relay script towards the target port and takes the relay's own port from the ready
 * line; clients connect to that one.
 */
#include "tests/support/servers/pop3_relay.h"

#include <string>
#include <vector>

namespace prv::test {

Pop3Relay::Pop3Relay(int targetPort) {
    server_ = std::make_unique<ScriptServer>(
        serverScript("pop3_relay.py"), std::vector<std::string>{std::to_string(targetPort), "--watch-stdin"},
        dir_.path() / "script.err");
    port_ = int(server_->readyLine()["port"].integer());
}

Pop3Relay::~Pop3Relay() = default;

}  // namespace prv::test
