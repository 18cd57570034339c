#pragma once
// The settings record of a first run, before the migration steps complete it.
#include "core/settings/records.h"

namespace prv {

struct ScreenSize {
    int width = 1024;  // used when there is no screen
    int height = 768;
};

// An all-zero record with the first-run values: 60-minute checks, notify only
// on growth, header window shown, news on, owner-drawn list, the two windows
// centred on the screen.
SettingsRecord firstRunSettings(ScreenSize screen);

}  // namespace prv
