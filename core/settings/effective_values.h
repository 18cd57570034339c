#pragma once
// Stored numbers as the checker uses them. A value no user can mean (0 or
// fewer minutes between checks, seconds between sound repeats) is read as
// the least one that works, so a field left empty in the properties cannot
// make the program check or play without pause; the stored bytes stay.
#include <algorithm>

#include "core/settings/records.h"

namespace prv {

inline constexpr int kMinCheckMinutes = 1;
inline constexpr int kMinSoundRepeatSeconds = 1;
inline constexpr int kDefaultTimeOutSeconds = 30;

inline int checkIntervalMinutes(const SettingsRecord& s) {
    return std::max(static_cast<int>(s.iCheckTime), kMinCheckMinutes);
}

inline int soundRepeatSeconds(const SettingsRecord& s) {
    return std::max(static_cast<int>(s.iLoopWav), kMinSoundRepeatSeconds);
}

// 0 stands for 30 when the settings are loaded; a negative value too.
inline int timeOutSeconds(const SettingsRecord& s) {
    return s.iTimeOut > 0 ? static_cast<int>(s.iTimeOut) : kDefaultTimeOutSeconds;
}

}  // namespace prv
