#pragma once
// The settings record and the mailbox record, laid out byte for byte as the
// settings file stores them (little-endian, no alignment padding but the
// padding the file itself has).
#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/base/date_time.h"
#include "core/base/fixed_text.h"

static_assert(std::endian::native == std::endian::little,
              "the settings file is little-endian and is copied byte for byte");

namespace prv {

using Flag = std::uint8_t;  // 0 or 1
using Int32 = std::int32_t;

#pragma pack(push, 1)

struct MailboxRecord {
    FixedText<238> sName;
    FixedText<17> sMailboxId;
    char cKind;
    FixedText<256> sUser;
    FixedText<256> sPass;
    FixedText<256> sServer;
    FixedText<256> sEmailProg;
    FixedText<256> sWave;
    FixedText<256> sAVI;
    FixedText<256> sClientPass;
    Int32 iMsgCount;
    Int32 iPrevCount;
    Int32 iReserved;
    Flag bDisabled;
    std::uint8_t padding2061[3];
};

struct SettingsRecord {
    Int32 iCheckTime;
    Flag bBeep;
    Flag bPlayWave;
    Flag bPlayOnlyNew;
    Flag bStartEmailProg;
    Flag bViewHeaders;
    Flag bDisplayMessage;
    Flag bPlayAvi;
    Flag bLoopAvi;
    Flag bShowSize;
    FixedText<257> sEmailAddress;
    FixedText<257> sSMTPServer;
    FixedText<257> sEmailProg;
    FixedText<257> sWave;
    FixedText<257> sAVI;
    FixedText<257> sFullName;
    FixedText<257> sReserved1555;
    Int32 iHeadLeft;
    Int32 iHeadTop;
    Int32 iSettingsLeft;
    Int32 iSettingsTop;
    FixedText<257> sPassword;
    Flag bDisableDelete;
    FixedText<11> sReserved2086;
    Flag bEmailRejection;
    Flag bAutoRespond;
    Flag bAutoConfirm;
    Flag bEmailNotify;
    FixedText<129> sEmailNotify;
    FixedText<129> sEmailNotifySubject;
    std::uint8_t padding2359[1];
    Int32 iTimeOut;
    Flag bUseDialup;
    std::uint8_t padding2365[3];
    Int32 iDisconnect;
    FixedText<257> sDialUpEntry;
    std::uint8_t padding2629[3];
    Int32 iVersion;
    Flag bFastPref;
    Flag bSuspendNoDial;
    FixedText<257> sPagerEntry;
    FixedText<257> sPagerCode;
    Flag bUsePager;
    FixedText<257> sImpAVI;
    FixedText<257> sImpWave;
    Flag bImportant;
    Flag bHeadersHidden;
    Flag bPagerPaused;
    Flag bPageOnlyImp;
    Flag bStartMin;
    Int32 iDialTime;
    Int32 iReDialTime;
    Int32 iWaitTime;
    Flag bNews;
    std::uint8_t padding3685[3];
    Int32 iLastNews;
    Int32 iShowLines;
    Flag bUserDrawn;
    Flag bCloseWindow;
    Flag bShowDeleted;
    Flag bEmailImpOnly;
    Flag bShowInfo;
    std::uint8_t padding3701[3];
    Int32 iStartTime;
    Int32 iEndTime;
    Flag bWeekends;
    std::uint8_t padding3713[3];
    Int32 iWaitMinutes;
    Flag bGetHeaders;
    Flag bLoopWav;
    std::uint8_t padding3722[2];
    Int32 iLoopWav;
    Flag bWinSizable;
    std::uint8_t padding3729[3];
    Int32 iHeadWidth;
    Int32 iHeadHeight;
    Flag bShowTo;
    Flag bShowFrom;
    Flag bShowSubject;
    Flag bShowDate;
    Flag bAnimatedIcons;
    Flag bUseTabs;
    FixedText<257> sLanguageDll;
    Flag bScheduled;
    Flag abScheduleDays[7];  // Monday first
    std::uint8_t padding4011[1];
    DateTime adScheduleTimes[7][24];  // weekday (Monday first) x slot; 0.0 = unused
    DateTime dLastCheck;
    Flag bCheckingLoggFile;
    std::uint8_t padding5365[3];
    Int32 iDoubleClickAction;
    FixedText<33> sDialUpPassword;
    Flag bPlayAll;
    Flag bResetIcon;
    Flag bRejectMailWithoutSender;
};

#pragma pack(pop)

static_assert(sizeof(MailboxRecord) == 2064);
static_assert(sizeof(SettingsRecord) == 5408);

#define PRV_AT(record, field, offset) static_assert(offsetof(record, field) == (offset))
PRV_AT(MailboxRecord, sMailboxId, 238);
PRV_AT(MailboxRecord, cKind, 255);
PRV_AT(MailboxRecord, sUser, 256);
PRV_AT(MailboxRecord, sClientPass, 1792);
PRV_AT(MailboxRecord, iMsgCount, 2048);
PRV_AT(MailboxRecord, iReserved, 2056);
PRV_AT(MailboxRecord, bDisabled, 2060);
PRV_AT(SettingsRecord, sEmailAddress, 13);
PRV_AT(SettingsRecord, sReserved1555, 1555);
PRV_AT(SettingsRecord, iHeadLeft, 1812);
PRV_AT(SettingsRecord, sPassword, 1828);
PRV_AT(SettingsRecord, sReserved2086, 2086);
PRV_AT(SettingsRecord, sEmailNotify, 2101);
PRV_AT(SettingsRecord, sEmailNotifySubject, 2230);
PRV_AT(SettingsRecord, iTimeOut, 2360);
PRV_AT(SettingsRecord, iDisconnect, 2368);
PRV_AT(SettingsRecord, sDialUpEntry, 2372);
PRV_AT(SettingsRecord, iVersion, 2632);
PRV_AT(SettingsRecord, sPagerEntry, 2638);
PRV_AT(SettingsRecord, bUsePager, 3152);
PRV_AT(SettingsRecord, sImpWave, 3410);
PRV_AT(SettingsRecord, bImportant, 3667);
PRV_AT(SettingsRecord, iDialTime, 3672);
PRV_AT(SettingsRecord, bNews, 3684);
PRV_AT(SettingsRecord, iLastNews, 3688);
PRV_AT(SettingsRecord, bUserDrawn, 3696);
PRV_AT(SettingsRecord, iStartTime, 3704);
PRV_AT(SettingsRecord, bWeekends, 3712);
PRV_AT(SettingsRecord, iWaitMinutes, 3716);
PRV_AT(SettingsRecord, bGetHeaders, 3720);
PRV_AT(SettingsRecord, iLoopWav, 3724);
PRV_AT(SettingsRecord, bWinSizable, 3728);
PRV_AT(SettingsRecord, iHeadWidth, 3732);
PRV_AT(SettingsRecord, bShowTo, 3740);
PRV_AT(SettingsRecord, bUseTabs, 3745);
PRV_AT(SettingsRecord, sLanguageDll, 3746);
PRV_AT(SettingsRecord, bScheduled, 4003);
PRV_AT(SettingsRecord, abScheduleDays, 4004);
PRV_AT(SettingsRecord, adScheduleTimes, 4012);
PRV_AT(SettingsRecord, dLastCheck, 5356);
PRV_AT(SettingsRecord, bCheckingLoggFile, 5364);
PRV_AT(SettingsRecord, iDoubleClickAction, 5368);
PRV_AT(SettingsRecord, sDialUpPassword, 5372);
PRV_AT(SettingsRecord, bPlayAll, 5405);
PRV_AT(SettingsRecord, bRejectMailWithoutSender, 5407);
#undef PRV_AT

// Mailbox kinds (cKind). Any other code is checked as POP3.
namespace kind {
constexpr char Pop3 = 'P';
constexpr char Apop = 'A';
constexpr char NetAddress = 'N';
constexpr char Exchange = 'M';
constexpr char Hotmail = 'H';
constexpr char Yahoo = 'Y';
}  // namespace kind

inline bool isPop3Kind(char k) {
    return k != kind::Exchange && k != kind::Hotmail && k != kind::Yahoo;
}

}  // namespace prv
