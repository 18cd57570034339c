#include "core/settings/first_run.h"

namespace prv {

SettingsRecord firstRunSettings(ScreenSize screen) {
    SettingsRecord s{};
    s.iCheckTime = 60;
    s.bPlayOnlyNew = 1;
    s.bViewHeaders = 1;
    s.iHeadLeft = (screen.width - 385) / 2;
    s.iHeadTop = (screen.height - 436) / 2;
    s.iSettingsLeft = (screen.width - 435) / 2;
    s.iSettingsTop = (screen.height - 463) / 2;
    s.iLastNews = 0;
    s.bNews = 1;
    s.bUserDrawn = 1;
    return s;
}

}  // namespace prv
