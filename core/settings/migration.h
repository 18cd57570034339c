#pragma once
// Brings settings of an older record layout up to the current one (16).
#include <functional>
#include <string_view>

#include "core/ports/clock.h"
#include "core/settings/settings_model.h"

namespace prv {

constexpr int kCurrentSettingsVersion = 16;

struct MigrationContext {
    // The "sLanguage" value of section "intl" of win.ini; empty when absent.
    std::string_view windowsLanguage;
    Clock& clock;
    // Called at the save points; never while model.firstRun is set.
    std::function<void()> save;
    // Settings taken from the legacy registry form are always saved at the
    // end: their registry key is gone by then.
    bool fromLegacyForm = false;
};

// Runs, in order, every step whose number is above loadedVersion. The final
// save follows only when some step ran (a version-16 record is left alone).
void migrateSettings(SettingsModel& model, int loadedVersion, const MigrationContext& context);

}  // namespace prv
