#include "config/properties/default_settings_file.h"

#include <array>

#include "core/settings/field_access.h"
#include "core/settings/field_table.h"

namespace prv {

namespace {

constexpr auto kKeys = std::to_array<std::string_view>({
    "bLoopAvi", "bPlayAvi", "iCheckTime", "bBeep", "bPlayWave", "bPlayOnlyNew", "bStartEmailProg",
    "bViewHeaders", "bDisplayMessage", "bEmailNotify", "sEmailNotify", "sEmailNotifySubject", "bLoopWav",
    "iLoopWav", "bEmailImpOnly", "bAnimatedIcons", "bPlayAll", "bResetIcon", "sPassword", "bDisableDelete",
    "bAutoConfirm", "bNews", "bCloseWindow", "iTimeOut", "iShowLines", "bFastPref", "iDoubleClickAction",
    "bWeekends", "bGetHeaders", "iStartTime", "iEndTime", "iWaitMinutes", "bCheckingLoggFile", "bShowSize",
    "bShowTo", "bShowFrom", "bShowSubject", "bShowDate", "bStartMin", "bWinSizable", "iHeadWidth",
    "iHeadHeight", "bUserDrawn", "bShowDeleted", "bShowInfo", "sFullName", "sSMTPServer", "sEmailProg",
    "sWave", "sAVI", "bAutoRespond", "bEmailRejection", "bRejectMailWithoutSender", "sImpAVI", "sImpWave",
    "bImportant", "bUseDialup", "bSuspendNoDial", "iDisconnect", "iDialTime", "iReDialTime", "iWaitTime",
    "sDialUpEntry", "sDialUpPassword", "sPagerEntry", "sPagerCode", "bUsePager", "bPagerPaused",
    "bPageOnlyImp",
});

constexpr int kAbsentNews = -101;

std::size_t textLimit(std::string_view key) {
    return key == "sEmailNotify" || key == "sEmailNotifySubject" ? 127 : 255;
}

}  // namespace

std::span<const std::string_view> defaultSettingsKeys() { return kKeys; }

void applyDefaultSettings(const IniFile& file, SettingsRecord& settings) {
    const RecordBytes bytes = recordBytes(settings);
    for (std::string_view key : kKeys) {
        const FieldInfo* field = findField(settingsFieldTable(), key);
        if (!field || !file.value(kDefaultSettingsSection, key)) continue;
        switch (field->type) {
        case FieldType::FlagByte: {
            const int value = file.readInt(kDefaultSettingsSection, key, 0);
            setFieldValue<Flag>(bytes, *field, value != 0 ? 1 : 0);
            break;
        }
        case FieldType::Integer32:
            setFieldValue<Int32>(bytes, *field, file.readInt(kDefaultSettingsSection, key, 0));
            break;
        case FieldType::Text:
            setFieldText(bytes, *field, file.readString(kDefaultSettingsSection, key, "", textLimit(key)));
            break;
        default: break;
        }
    }
}

bool presetsNews(const IniFile& file) {
    return file.readInt(kDefaultSettingsSection, "bNews", kAbsentNews) != kAbsentNews;
}

}  // namespace prv
