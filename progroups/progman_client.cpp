#include "progroups/progman_client.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/progman/program_manager.h"
#include "progroups/desktop_services.h"

namespace prv::progroups {
namespace {

std::unique_ptr<dde::DdeConversation> connectToProgman() {
    // Service and topic have the same name.
    return desktopServices().connect(progman::kProgmanService, progman::kProgmanService);
}

}  // namespace

std::int32_t sendCommand(const CommandBuffer& command) {
    const std::unique_ptr<dde::DdeConversation> conversation = connectToProgman();
    if (!conversation) return 0;
    conversation->execute(command.command());  // a refused command still counts as sent
    return 1;
}

char* requestGroupList() {
    const std::unique_ptr<dde::DdeConversation> conversation = connectToProgman();
    if (!conversation) return nullptr;
    const std::optional<std::string> text = conversation->request(progman::kProgmanService);
    if (!text) return nullptr;
    char* copy = static_cast<char*>(std::calloc(text->size() + 1, 1));
    if (copy) std::memcpy(copy, text->data(), text->size());
    return copy;
}

}  // namespace prv::progroups
