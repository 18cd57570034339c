#include "core/settings/migration.h"

#include <string>

#include "core/settings/mailbox_id.h"

namespace prv {
namespace {

void saveUnlessFirstRun(const SettingsModel& model, const MigrationContext& context) {
    if (!model.firstRun && context.save) context.save();
}

}  // namespace

void migrateSettings(SettingsModel& model, int v, const MigrationContext& context) {
    SettingsRecord& s = model.settings;
    if (v < 3) {
        s.iDialTime = 120;
        s.iReDialTime = 120;
        s.iWaitTime = 0;
        s.bNews = 1;
        s.iShowLines = 0;
    }
    if (v < 4) {
        s.iLastNews = 7;
        s.bUserDrawn = 1;
        s.bShowDeleted = 1;
        s.bEmailImpOnly = 0;
    }
    if (v < 5) {
        s.bCloseWindow = 0;
        s.bUserDrawn = 1;
    }
    if (v < 6) {
        s.bShowDeleted = 1;
        s.bEmailImpOnly = 0;
    }
    if (v < 7) s.bShowInfo = 0;
    if (v < 8) {
        s.iStartTime = 0;
        s.iEndTime = 24;
    }
    if (v < 9) {
        s.iWaitMinutes = 0;
        s.bWeekends = 1;
        s.bGetHeaders = 1;
        s.bLoopWav = 0;
        s.iLoopWav = 30;
        saveUnlessFirstRun(model, context);
    }
    if (v < 11) {
        s.bWinSizable = 0;
        s.iHeadWidth = 385;
        s.iHeadHeight = 437;
        s.bShowTo = 1;
        s.bShowFrom = 1;
        s.bShowSubject = 1;
        s.bShowDate = 1;
        s.iDisconnect = 1;
        s.bStartMin = 1;
        s.bAnimatedIcons = 0;
        s.bUseTabs = 0;
    }
    // Language libraries are shared libraries of this platform; no language
    // of the user's desktop means English, which needs no library.
    if (v < 12) {
        s.sLanguageDll = context.windowsLanguage.empty() ? std::string()
                                                         : std::string(context.windowsLanguage) + ".so";
    }
    if (v < 13) {
        for (MailboxRecord& m : model.mailboxes) m.cKind = kind::Pop3;
    }
    if (v < 14) {
        for (MailboxRecord& m : model.mailboxes) m.sMailboxId = makeMailboxId(context.clock);
        s.bCheckingLoggFile = 0;
        s.bScheduled = 0;
        // Indexed: the packed record's date-times are not aligned for references.
        for (int day = 0; day < 7; ++day) {
            s.abScheduleDays[day] = 1;
            for (int slot = 0; slot < 24; ++slot) s.adScheduleTimes[day][slot] = 0.0;
        }
        s.dLastCheck = 0.0;
        s.bAnimatedIcons = 0;
        s.iDoubleClickAction = 0;
        s.sDialUpPassword = "";
        s.bPlayAll = 0;
        s.bResetIcon = 0;
    }
    if (v < 16) s.bRejectMailWithoutSender = 0;
    // A record already at the current version is not rewritten on every
    // start: the closing save follows only when a step above ran.
    if (v < kCurrentSettingsVersion || context.fromLegacyForm) saveUnlessFirstRun(model, context);
}

}  // namespace prv
