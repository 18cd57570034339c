/*
 * Describes the two records as constant tables of FieldInfo, one entry per member, which other
 * code walks or searches by name. The tables are built and checked during compilation, so a record
 * and its table that disagree stop the build instead of shifting bytes in a stored file. At run
 * time there is only lookup: the spans and the pointers found through them refer to constant data
 * that lasts as long as the program.
 */
#include "core/settings/field_table.h"

#include <array>
#include <cstddef>

#include "core/settings/records.h"

namespace prv {
namespace {

// Offsets and widths come from the records themselves; the checks below make
// sure the table lists every byte of each record once, in order.
#define PRV_FIELD(Record, member, type, key, runTime)                              \
    FieldInfo { #member, offsetof(Record, member), sizeof(Record::member),          \
                FieldType::type, key, runTime }
// The two short forms each fix one flag: a settings field is never marked runTime, and a mailbox
// field never has a defaults key.
#define S(member, type, key) PRV_FIELD(SettingsRecord, member, type, key, false)
#define M(member, type, runTime) PRV_FIELD(MailboxRecord, member, type, false, runTime)

// What the last column means depends on the table: in S it is hasDefaultsKey, in M it is runTime.
// The same "yes" lets iCheckTime be supplied by "defsett.ini" but marks iMsgCount as a count to be
// zeroed on load.
constexpr bool yes = true;
constexpr bool no = false;

// Entries must stand in the order of the record's members. Padding is a named member with its own
// entry, since coversRecord accepts no unlisted bytes.
constexpr std::array kMailboxFields{
    M(sName, Text, no),
    M(sMailboxId, Text, no),
    M(cKind, Char, no),
    M(sUser, Text, no),
    M(sPass, Text, no),
    M(sServer, Text, no),
    M(sEmailProg, Text, no),
    M(sWave, Text, no),
    M(sAVI, Text, no),
    M(sClientPass, Text, no),
    M(iMsgCount, Integer32, yes),
    M(iPrevCount, Integer32, yes),
    M(iReserved, Reserved, no),
    M(bDisabled, FlagByte, no),
    M(padding2061, Padding, no),
};

// A member added to SettingsRecord needs its entry at the same position here, and any padding it
// shifts or resizes has to be adjusted in the record.
constexpr std::array kSettingsFields{
    S(iCheckTime, Integer32, yes),
    S(bBeep, FlagByte, yes),
    S(bPlayWave, FlagByte, yes),
    S(bPlayOnlyNew, FlagByte, yes),
    S(bStartEmailProg, FlagByte, yes),
    S(bViewHeaders, FlagByte, yes),
    S(bDisplayMessage, FlagByte, yes),
    S(bPlayAvi, FlagByte, yes),
    S(bLoopAvi, FlagByte, yes),
    S(bShowSize, FlagByte, yes),
    S(sEmailAddress, Text, no),
    S(sSMTPServer, Text, yes),
    S(sEmailProg, Text, yes),
    S(sWave, Text, yes),
    S(sAVI, Text, yes),
    S(sFullName, Text, yes),
    S(sReserved1555, Reserved, no),
    S(iHeadLeft, Integer32, no),
    S(iHeadTop, Integer32, no),
    S(iSettingsLeft, Integer32, no),
    S(iSettingsTop, Integer32, no),
    S(sPassword, Text, yes),
    S(bDisableDelete, FlagByte, yes),
    S(sReserved2086, Reserved, no),
    S(bEmailRejection, FlagByte, yes),
    S(bAutoRespond, FlagByte, yes),
    S(bAutoConfirm, FlagByte, yes),
    S(bEmailNotify, FlagByte, yes),
    S(sEmailNotify, Text, yes),
    S(sEmailNotifySubject, Text, yes),
    S(padding2359, Padding, no),
    S(iTimeOut, Integer32, yes),
    S(bUseDialup, FlagByte, yes),
    S(padding2365, Padding, no),
    S(iDisconnect, Integer32, yes),
    S(sDialUpEntry, Text, yes),
    S(padding2629, Padding, no),
    S(iVersion, Integer32, no),
    S(bFastPref, FlagByte, yes),
    S(bSuspendNoDial, FlagByte, yes),
    S(sPagerEntry, Text, yes),
    S(sPagerCode, Text, yes),
    S(bUsePager, FlagByte, yes),
    S(sImpAVI, Text, yes),
    S(sImpWave, Text, yes),
    S(bImportant, FlagByte, yes),
    S(bHeadersHidden, FlagByte, no),
    S(bPagerPaused, FlagByte, yes),
    S(bPageOnlyImp, FlagByte, yes),
    S(bStartMin, FlagByte, yes),
    S(iDialTime, Integer32, yes),
    S(iReDialTime, Integer32, yes),
    S(iWaitTime, Integer32, yes),
    S(bNews, FlagByte, yes),
    S(padding3685, Padding, no),
    S(iLastNews, Integer32, no),
    S(iShowLines, Integer32, yes),
    S(bUserDrawn, FlagByte, yes),
    S(bCloseWindow, FlagByte, yes),
    S(bShowDeleted, FlagByte, yes),
    S(bEmailImpOnly, FlagByte, yes),
    S(bShowInfo, FlagByte, yes),
    S(padding3701, Padding, no),
    S(iStartTime, Integer32, yes),
    S(iEndTime, Integer32, yes),
    S(bWeekends, FlagByte, yes),
    S(padding3713, Padding, no),
    S(iWaitMinutes, Integer32, yes),
    S(bGetHeaders, FlagByte, yes),
    S(bLoopWav, FlagByte, yes),
    S(padding3722, Padding, no),
    S(iLoopWav, Integer32, yes),
    S(bWinSizable, FlagByte, yes),
    S(padding3729, Padding, no),
    S(iHeadWidth, Integer32, yes),
    S(iHeadHeight, Integer32, yes),
    S(bShowTo, FlagByte, yes),
    S(bShowFrom, FlagByte, yes),
    S(bShowSubject, FlagByte, yes),
    S(bShowDate, FlagByte, yes),
    S(bAnimatedIcons, FlagByte, yes),
    S(bUseTabs, FlagByte, no),
    S(sLanguageDll, Text, no),
    S(bScheduled, FlagByte, no),
    S(abScheduleDays, FlagArray, no),
    S(padding4011, Padding, no),
    S(adScheduleTimes, TimeArray, no),
    S(dLastCheck, Time, no),
    S(bCheckingLoggFile, FlagByte, yes),
    S(padding5365, Padding, no),
    S(iDoubleClickAction, Integer32, yes),
    S(sDialUpPassword, Text, yes),
    S(bPlayAll, FlagByte, yes),
    S(bResetIcon, FlagByte, yes),
    S(bRejectMailWithoutSender, FlagByte, yes),
};

#undef M
#undef S
#undef PRV_FIELD

// Ties each kind to the width that code reading it relies on, so changing a member's C++ type
// without its kind fails the build. Time arrays must be a multiple of 8 so that elementCount
// divides without a remainder.
constexpr bool widthFitsType(const FieldInfo& f) {
    switch (f.type) {
    case FieldType::FlagByte:
    case FieldType::Char: return f.width == 1;
    case FieldType::Integer32: return f.width == 4;
    case FieldType::Time: return f.width == 8;
    case FieldType::TimeArray: return f.width % 8 == 0;
    case FieldType::Text:
    case FieldType::FlagArray:
    case FieldType::Reserved:
    case FieldType::Padding: return f.width >= 1;
    }
    return false;
}

// True when the fields follow one another without gap or overlap and end at
// the record's size: then no byte of the record is missing from the table.
template <std::size_t N>
constexpr bool coversRecord(const std::array<FieldInfo, N>& table, std::size_t recordSize) {
    std::size_t next = 0;
    for (const FieldInfo& f : table) {
        // An offset above `next` is a gap, one below it an overlap. For example, iCheckTime at 0
        // is 4 wide, so bBeep must start at 4 and bPlayWave at 5.
        if (f.offset != next || !widthFitsType(f)) return false;
        next += f.width;
    }
    // Catches what the loop cannot see: a last member left out of the table, or bytes the compiler
    // adds at the end of the record.
    return next == recordSize;
}

static_assert(coversRecord(kMailboxFields, sizeof(MailboxRecord)));
static_assert(coversRecord(kSettingsFields, sizeof(SettingsRecord)));

// Folds only A to Z, independent of the locale; other bytes must be equal. The length check comes
// first because the loop indexes both texts with the size of `a`.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::span<const FieldInfo> settingsFieldTable() { return kSettingsFields; }
std::span<const FieldInfo> mailboxFieldTable() { return kMailboxFields; }

// A linear search that returns the first match. The pointer leads into the caller's table and is
// valid only as long as that table is.
const FieldInfo* findField(std::span<const FieldInfo> table, std::string_view name) {
    for (const FieldInfo& f : table) {
        if (equalsIgnoringCase(f.name, name)) return &f;
    }
    return nullptr;
}

// Flags take one byte each, so their width is the count; a time array 16 bytes wide has 2
// elements. Text counts as one element however wide it is.
std::size_t elementCount(const FieldInfo& field) {
    switch (field.type) {
    case FieldType::FlagArray: return field.width;
    case FieldType::TimeArray: return field.width / sizeof(double);
    default: return 1;
    }
}

}  // namespace prv
