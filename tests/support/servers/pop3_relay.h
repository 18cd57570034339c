#pragma once
// A relay in front of a POP3 server that leaves PIPELINING out of its
// capability list (scripts/servers/pop3_relay.py): a real server that does
// not pipeline.
#include <memory>

#include "tests/support/servers/script_process.h"
#include "tests/support/temp_dir.h"

namespace prv::test {

class Pop3Relay {
public:
    explicit Pop3Relay(int targetPort);
    ~Pop3Relay();
    int port() const { return port_; }

private:
    TempDir dir_{"prv-relay"};
    std::unique_ptr<ScriptServer> server_;
    int port_ = 0;
};

}  // namespace prv::test
