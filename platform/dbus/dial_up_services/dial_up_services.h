#pragma once
// Dial-up and the pager line for a program that does not otherwise use the
// system bus: both come from a module (libprvdialup.so in the program
// directory) that brings the bus libraries with it, loaded only when the
// settings ask for dial-up or the pager.
#include <memory>
#include <string>

#include "core/ports/dial_up.h"

namespace prv {

class DialUpServices {
public:
    virtual ~DialUpServices() = default;
    virtual DialUp& dialUp() = 0;
    virtual PagerLine& pager() = 0;
};

inline constexpr char kDialUpModuleFile[] = "libprvdialup.so";
// Its one export; the name changes with the interface.
inline constexpr char kNewDialUpServicesExport[] = "prv_new_dial_up_services_v1";
extern "C" {
using NewDialUpServicesFunction = DialUpServices* (*)();
}

struct DialUpServicesLoaded {
    std::unique_ptr<DialUpServices> services;
    std::string error;  // why there are none
};

// Opens the module in directory (ending in "/") and makes the services on
// the system bus; they go before the Qt application does.
DialUpServicesLoaded loadDialUpServices(const std::string& directory);

}  // namespace prv
