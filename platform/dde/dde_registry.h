#pragma once
// The services a client can reach by name in this process. Service names are
// compared without regard to ASCII case, as the shell does.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/dde/dde_server.h"

namespace prv::dde {

class DdeRegistry {
public:
    // Registers the server under the name and returns the one it replaces.
    std::shared_ptr<DdeServer> registerServer(std::string_view service, std::shared_ptr<DdeServer> server);
    // Removes the name; returns the server it had.
    std::shared_ptr<DdeServer> unregisterServer(std::string_view service);

    // A conversation with the service on the topic; null when no such service
    // runs or it refuses the topic.
    std::unique_ptr<DdeConversation> connect(std::string_view service, std::string_view topic);

private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<DdeServer>> servers_;
};

// Puts a server under a name for its lifetime and gives the name back to the
// server it had before (or to none).
class ScopedDdeServer {
public:
    ScopedDdeServer(DdeRegistry& registry, std::string service, std::shared_ptr<DdeServer> server);
    ~ScopedDdeServer();
    ScopedDdeServer(const ScopedDdeServer&) = delete;
    ScopedDdeServer& operator=(const ScopedDdeServer&) = delete;

private:
    DdeRegistry& registry_;
    std::string service_;
    std::shared_ptr<DdeServer> previous_;
};

}  // namespace prv::dde
