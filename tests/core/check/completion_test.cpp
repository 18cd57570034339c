#include "core/check/completion.h"

#include <gtest/gtest.h>

#include "core/ports/translator.h"

namespace prv {
namespace {

TEST(CheckStatus, TextAndIcon) {
    IdentityTranslator tr;
    struct Case {
        int total;
        bool answered;
        int tried;
        bool suspended;
        const char* text;
        const char* icon;
    } cases[] = {
        {0, true, 1, false, "Your mailbox is empty!", "nomail.ico"},
        {1, true, 1, false, "You have 1 message!", "gotmail.ico"},
        {7, true, 2, false, "You have 7 messages!", "gotmail.ico"},
        {7, true, 2, true, "Parvolant is suspended!", "disabled.ico"},
        {0, false, 1, false, "Couldn't connect to any POP3 server!", "nonet.ico"},
        {0, false, 0, false, "Your mailbox is empty!", "nomail.ico"},  // no mailbox contacted
    };
    for (const Case& c : cases) {
        CheckTally t;
        t.totalCount = c.total;
        t.serverAnswered = c.answered;
        t.serversTried = c.tried;
        const CheckStatus s = checkStatus(t, c.suspended, tr);
        EXPECT_EQ(s.text, c.text) << c.total;
        EXPECT_EQ(s.icon, c.icon) << c.total;
    }
}

struct PlanCase {
    const char* name;
    bool newMail;
    int withHeaders;
    int important;
    bool playAll;
    bool playOnlyNew;
    std::vector<std::string> sounds;
    std::string video;
};

TEST(Notifications, SoundsAndVideoByCase) {
    const PlanCase cases[] = {
        {"one mailbox, its own sound", true, 1, 0, false, true, {"b.wav"}, "b.avi"},
        {"important in one mailbox", true, 1, 2, false, true, {"imp.wav"}, "imp.avi"},
        {"two mailboxes: default sound", true, 2, 0, false, true, {"global.wav"}, "global.avi"},
        {"two mailboxes, play all", true, 2, 0, true, true, {"a.wav", "b.wav"}, "global.avi"},
        {"two mailboxes, important", true, 2, 1, false, true, {"imp.wav"}, "imp.avi"},
        {"two, important, play all", true, 2, 1, true, true, {"imp.wav", "a.wav", "b.wav"}, "imp.avi"},
        {"no new mail, only new", false, 1, 0, false, true, {}, ""},
        {"no new mail, always", false, 1, 0, false, false, {"b.wav"}, ""},
    };
    IdentityTranslator tr;
    for (const PlanCase& c : cases) {
        SettingsModel m;
        m.settings.bPlayWave = 1;
        m.settings.bPlayAvi = 1;
        m.settings.bPlayAll = c.playAll;
        m.settings.bPlayOnlyNew = c.playOnlyNew;
        m.settings.sWave = "global.wav";
        m.settings.sAVI = "global.avi";
        m.settings.sImpWave = "imp.wav";
        m.settings.sImpAVI = "imp.avi";
        MailboxRecord a{}, b{};
        a.sWave = "a.wav";
        a.iMsgCount = 1;
        b.sWave = "b.wav";
        b.sAVI = "b.avi";
        b.iMsgCount = 2;
        m.mailboxes = {a, b};
        CheckTally t;
        t.totalCount = 3;
        t.newMail = c.newMail;
        t.importantCount = c.important;
        t.mailboxesWithHeaders = c.withHeaders;
        t.lastMailboxWithHeaders = 1;
        const NotificationPlan p = planNotifications(m, t, "You have 3 messages!", tr);
        EXPECT_EQ(p.soundQueue, c.sounds) << c.name;
        EXPECT_EQ(p.video, c.video) << c.name;
        EXPECT_EQ(p.markUnacknowledged, c.newMail) << c.name;
    }
}

TEST(Notifications, MessageWindowAndPrograms) {
    IdentityTranslator tr;
    SettingsModel m;
    m.settings.bDisplayMessage = 1;
    m.settings.bStartEmailProg = 1;
    m.settings.bBeep = 1;
    m.settings.sEmailProg = "mailer --inbox";
    MailboxRecord own{}, none{}, empty{};
    own.sEmailProg = "other-mailer";
    own.iMsgCount = 1;
    none.iMsgCount = 2;
    m.mailboxes = {own, none, empty};
    CheckTally t;
    t.totalCount = 3;
    t.newMail = true;
    t.importantCount = 2;
    const NotificationPlan p = planNotifications(m, t, "You have 3 messages! (10:00)", tr);
    EXPECT_EQ(p.messageText, "You have 3 messages! (10:00)\r\n2 is important!");
    EXPECT_EQ(p.programsToStart, (std::vector<std::string>{"other-mailer", "mailer --inbox"}));
    EXPECT_TRUE(p.beep);

    t.totalCount = 0;
    EXPECT_FALSE(planNotifications(m, t, "x", tr).beep) << "nothing without mail";
}

// Older releases stored " " for a mailbox without its own file or program.
TEST(Notifications, BlankMailboxFieldsLeaveTheGlobalOnes) {
    IdentityTranslator tr;
    SettingsModel m;
    m.settings.bPlayWave = m.settings.bPlayAvi = m.settings.bStartEmailProg = 1;
    m.settings.sWave = "global.wav";
    m.settings.sAVI = "global.avi";
    m.settings.sEmailProg = "mailer";
    m.settings.sImpWave = "  ";
    MailboxRecord legacy{};
    legacy.sWave = " ";
    legacy.sAVI = " ";
    legacy.sEmailProg = " \t";
    legacy.iMsgCount = 1;
    m.mailboxes = {legacy};
    CheckTally t;
    t.totalCount = 1;
    t.newMail = true;
    t.lastMailboxWithHeaders = 0;
    NotificationPlan p = planNotifications(m, t, "x", tr);
    EXPECT_EQ(p.soundQueue, std::vector<std::string>{"global.wav"});
    EXPECT_EQ(p.video, "global.avi");
    EXPECT_EQ(p.programsToStart, std::vector<std::string>{"mailer"});
    t.importantCount = 1;
    p = planNotifications(m, t, "x", tr);
    EXPECT_EQ(p.soundQueue, std::vector<std::string>{"global.wav"}) << "blank important sound";
}

TEST(Notifications, EmailNotification) {
    SettingsRecord s{};
    s.bEmailNotify = 1;
    s.sEmailNotify = "me@phone.example";
    s.sEmailNotifySubject = "New mail";
    CheckTally t;
    t.totalCount = 2;
    t.newMail = true;
    EXPECT_EQ(emailNotificationText(s, t, 0, "You have 2 messages! (09:00)"),
              "Subject: New mail\r\n\r\nYou have 2 messages! (09:00)\r\n");
    s.bEmailImpOnly = 1;
    EXPECT_FALSE(emailNotificationText(s, t, 0, "x")) << "important count unchanged";
    t.importantCount = 1;
    EXPECT_TRUE(emailNotificationText(s, t, 0, "x"));
    t.newMail = false;
    EXPECT_FALSE(emailNotificationText(s, t, 0, "x"));
}

}  // namespace
}  // namespace prv
