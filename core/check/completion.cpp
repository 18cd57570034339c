#include "core/check/completion.h"

#include "core/ports/translator.h"
#include "core/session/session_channel.h"
#include "core/text/text_match.h"

namespace prv {
namespace {

// A field of blanks (what older releases stored for "none") is not set.
template <std::size_t W>
std::string ownOrGlobal(const FixedText<W>& own, const FixedText<257>& global) {
    std::string value = trimBlanks(own.view());
    return value.empty() ? trimBlanks(global.view()) : value;
}

const MailboxRecord* mailboxAt(const SettingsModel& m, int index) {
    if (index < 0 || index >= static_cast<int>(m.mailboxes.size())) return nullptr;
    return &m.mailboxes[static_cast<std::size_t>(index)];
}

// A mailbox's own sound or video, else the global one (also when no mailbox
// had its headers fetched).
std::string mailboxSound(const SettingsModel& m, int index) {
    const MailboxRecord* box = mailboxAt(m, index);
    return box ? ownOrGlobal(box->sWave, m.settings.sWave) : trimBlanks(m.settings.sWave.view());
}

std::string mailboxVideo(const SettingsModel& m, int index) {
    const MailboxRecord* box = mailboxAt(m, index);
    return box ? ownOrGlobal(box->sAVI, m.settings.sAVI) : trimBlanks(m.settings.sAVI.view());
}

std::string importantSound(const SettingsRecord& s) {
    return ownOrGlobal(s.sImpWave, s.sWave);
}

std::string importantVideo(const SettingsRecord& s) {
    return ownOrGlobal(s.sImpAVI, s.sAVI);
}

void queueSound(NotificationPlan& plan, std::string file) {
    if (!file.empty()) plan.soundQueue.push_back(std::move(file));
}

}  // namespace

CheckStatus checkStatus(const CheckTally& tally, bool suspended, Translator& tr) {
    CheckStatus status;
    if (tally.totalCount == 0) {
        status = {tr.translate("Your mailbox is empty!"), "nomail.ico"};
    } else if (tally.totalCount == 1) {
        status = {tr.translate("You have 1 message!"), "gotmail.ico"};
    } else {
        status = {tr.translate("You have ") + std::to_string(tally.totalCount) +
                      tr.translate(" messages!"),
                  "gotmail.ico"};
    }
    if (suspended) status = {tr.translate("Parvolant is suspended!"), "disabled.ico"};
    // A check that contacted no server (no mailboxes, or all disabled) found
    // an empty mailbox rather than a dead network.
    if (tally.serversTried > 0 && !tally.serverAnswered) {
        status = {tr.translate("Couldn't connect to any POP3 server!"), "nonet.ico"};
    } else if (!suspended && !tally.failures.empty()) {
        // A failed mailbox was not found empty: the status names each failure.
        std::string failed;
        for (const std::string& f : tally.failures) failed += (failed.empty() ? "" : "; ") + f;
        if (tally.totalCount == 0) {
            status = {failed, "nonet.ico"};
        } else {
            status.text += " " + failed;
        }
    }
    return status;
}

NotificationPlan planNotifications(const SettingsModel& model, const CheckTally& tally,
                                   const std::string& statusText, Translator& tr) {
    const SettingsRecord& s = model.settings;
    NotificationPlan plan;
    if (tally.totalCount <= 0) return plan;
    const bool important = tally.importantCount > 0;
    const int last = tally.lastMailboxWithHeaders;

    if (tally.newMail) {
        plan.markUnacknowledged = true;
        if (s.bStartEmailProg) {
            for (const MailboxRecord& m : model.mailboxes) {
                if (m.iMsgCount <= 0) continue;
                std::string program = ownOrGlobal(m.sEmailProg, s.sEmailProg);
                if (!program.empty()) plan.programsToStart.push_back(std::move(program));
            }
        }
        plan.beep = s.bBeep;
        plan.showHeaderWindow = s.bViewHeaders;

        if (tally.mailboxesWithHeaders < 2) {
            if (!important) {
                if (s.bPlayWave) queueSound(plan, mailboxSound(model, last));
                if (s.bPlayAvi) plan.video = mailboxVideo(model, last);
            } else {
                if (s.bPlayWave) queueSound(plan, importantSound(s));
                if (s.bPlayAvi) plan.video = importantVideo(s);
            }
        } else {
            if (important) {
                if (s.bPlayWave) queueSound(plan, importantSound(s));
                if (s.bPlayAvi) plan.video = importantVideo(s);
            } else if (s.bPlayAvi) {
                plan.video = trimBlanks(s.sAVI.view());
            }
            if (s.bPlayWave) {
                if (s.bPlayAll) {
                    for (int i = 0; i < static_cast<int>(model.mailboxes.size()); ++i) {
                        if (model.mailboxes[static_cast<std::size_t>(i)].iMsgCount > 0) {
                            queueSound(plan, mailboxSound(model, i));
                        }
                    }
                } else if (plan.soundQueue.empty()) {
                    queueSound(plan, trimBlanks(s.sWave.view()));
                }
            }
        }
        if (s.bDisplayMessage) {
            plan.messageText = statusText;
            if (important) {
                plan.messageText += "\r\n" + std::to_string(tally.importantCount) +
                                    tr.translate(" is important!");
            }
        }
    } else if (!s.bPlayOnlyNew) {
        plan.beep = s.bBeep;
        if (s.bPlayWave) {
            queueSound(plan, tally.mailboxesWithHeaders < 2 ? mailboxSound(model, last)
                                                            : trimBlanks(s.sWave.view()));
        }
    }
    return plan;
}

std::optional<std::string> emailNotificationText(const SettingsRecord& s, const CheckTally& tally,
                                                 int previousImportantCount,
                                                 const std::string& statusText) {
    if (tally.totalCount <= 0 || !tally.newMail || !s.bEmailNotify) return std::nullopt;
    if (s.bEmailImpOnly && tally.importantCount == previousImportantCount) return std::nullopt;
    // The subject travels inside a header line.
    if (!isSingleLine(s.sEmailNotifySubject.view())) return std::nullopt;
    // The field name is the mail's, not the user's language: a translated
    // one would leave the mail without a subject.
    return "Subject: " + s.sEmailNotifySubject.str() + "\r\n\r\n" + statusText + "\r\n";
}

}  // namespace prv
