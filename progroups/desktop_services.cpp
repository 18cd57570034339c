#include "progroups/desktop_services.h"

#include <memory>

#include "platform/progman/program_manager.h"

namespace prv::progroups {
namespace {

struct DesktopSession {
    DesktopSession() { registry.registerServer(progman::kProgmanService, std::make_shared<progman::ProgramManager>()); }
    dde::DdeRegistry registry;
};

}  // namespace

dde::DdeRegistry& desktopServices() {
    static DesktopSession session;
    return session.registry;
}

}  // namespace prv::progroups
