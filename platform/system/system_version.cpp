#include "platform/system/system_version.h"

#include <charconv>
#include <sys/utsname.h>

namespace prv {

namespace {

constexpr int kOldestSupportedMajor = 4;

// Reads the digits at the front of text and drops them; nullopt without any.
std::optional<int> takeNumber(std::string_view& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

}  // namespace

std::optional<KernelVersion> parseKernelVersion(std::string_view release) {
    if (release.empty() || release.front() < '0' || release.front() > '9') return std::nullopt;
    const std::optional<int> major = takeNumber(release);
    if (!major) return std::nullopt;
    KernelVersion version{*major, 0};
    if (!release.empty() && release.front() == '.') {
        release.remove_prefix(1);
        if (const std::optional<int> minor = takeNumber(release)) version.minor = *minor;
    }
    return version;
}

std::string describeSystemVersion(const std::optional<SystemVersion>& version, Translator& translator) {
    if (!version) return translator.translate("Unable to retreive version data.");
    std::string text = version->name + " " + version->release;
    if (const std::optional<KernelVersion> kernel = parseKernelVersion(version->release))
        text += " ver " + std::to_string(kernel->major) + "." + std::to_string(kernel->minor);
    return text;
}

bool isSystemVersionSupported(const std::optional<SystemVersion>& version) {
    if (!version) return true;
    const std::optional<KernelVersion> kernel = parseKernelVersion(version->release);
    return !kernel || kernel->major >= kOldestSupportedMajor;
}

std::optional<SystemVersion> readSystemVersion() {
    utsname names{};
    if (uname(&names) != 0) return std::nullopt;
    return SystemVersion{names.sysname, names.release};
}

}  // namespace prv
