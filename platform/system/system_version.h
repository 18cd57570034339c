#pragma once
// The operating-system version as mail to the author reports it.
#include <optional>
#include <string>
#include <string_view>

#include "core/ports/translator.h"

namespace prv {

// What uname tells about the running system.
struct SystemVersion {
    std::string name;     // "Linux"
    std::string release;  // "6.1.0-18-amd64"
};

struct KernelVersion {
    int major = 0;
    int minor = 0;
};

// The leading "major.minor" of a release text; nullopt when it has no number.
std::optional<KernelVersion> parseKernelVersion(std::string_view release);

// "Linux 6.1.0-18-amd64 ver 6.1"; "Unable to retreive version data."
// (translated) when the version could not be read.
std::string describeSystemVersion(const std::optional<SystemVersion>& version, Translator& translator);

// False only when the major version reads below 4.
bool isSystemVersionSupported(const std::optional<SystemVersion>& version);

std::optional<SystemVersion> readSystemVersion();

}  // namespace prv
