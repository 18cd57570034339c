#pragma once
// Host name and system version of the running machine.
#include "core/ports/system_info.h"
#include "core/ports/translator.h"

namespace prv {

class PosixSystemInfo final : public SystemInfo {
public:
    explicit PosixSystemInfo(Translator& translator) : translator_(translator) {}

    std::string localHostName() const override;
    std::string versionText() const override;
    // Checked at start-up: false when the system is older than the program needs.
    bool systemVersionSupported() const;

private:
    Translator& translator_;
};

}  // namespace prv
