#include "platform/dde/dde_registry.h"

#include <utility>

namespace prv::dde {
namespace {

std::string serviceKey(std::string_view service) {
    std::string key(service);
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

}  // namespace

std::shared_ptr<DdeServer> DdeRegistry::registerServer(std::string_view service,
                                                       std::shared_ptr<DdeServer> server) {
    std::lock_guard lock(mutex_);
    std::shared_ptr<DdeServer>& slot = servers_[serviceKey(service)];
    std::shared_ptr<DdeServer> previous = std::move(slot);
    slot = std::move(server);
    return previous;
}

std::shared_ptr<DdeServer> DdeRegistry::unregisterServer(std::string_view service) {
    std::lock_guard lock(mutex_);
    const auto found = servers_.find(serviceKey(service));
    if (found == servers_.end()) return nullptr;
    std::shared_ptr<DdeServer> previous = std::move(found->second);
    servers_.erase(found);
    return previous;
}

std::unique_ptr<DdeConversation> DdeRegistry::connect(std::string_view service, std::string_view topic) {
    std::shared_ptr<DdeServer> server;
    {
        std::lock_guard lock(mutex_);
        const auto found = servers_.find(serviceKey(service));
        if (found == servers_.end() || !found->second) return nullptr;
        server = found->second;
    }
    // Outside the lock: a service may itself look up others.
    return server->connect(topic);
}

ScopedDdeServer::ScopedDdeServer(DdeRegistry& registry, std::string service, std::shared_ptr<DdeServer> server)
    : registry_(registry), service_(std::move(service)),
      previous_(registry_.registerServer(service_, std::move(server))) {}

ScopedDdeServer::~ScopedDdeServer() {
    if (previous_) {
        registry_.registerServer(service_, std::move(previous_));
    } else {
        registry_.unregisterServer(service_);
    }
}

}  // namespace prv::dde
