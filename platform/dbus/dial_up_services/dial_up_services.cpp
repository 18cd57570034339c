/*
 * Opens the dial-up module and lets its exported factory build the services, or passes on the
 * module's error text when that function is not found.
 */
#include "platform/dbus/dial_up_services/dial_up_services.h"

#include "platform/modules/program_module.h"

namespace prv {

DialUpServicesLoaded loadDialUpServices(const std::string& directory) {
    ProgramModule module(directory, kDialUpModuleFile);
    const auto make = moduleFunction<NewDialUpServicesFunction>(module, kNewDialUpServicesExport);
    if (!make) return {nullptr, module.error()};
    return {std::unique_ptr<DialUpServices>(make()), {}};
}

}  // namespace prv
