// The Notifier carrying out what completion decided, with recorded players,
// beep and program starts, and the real message window.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "tests/ui/notify/notify_fixture.h"

namespace prv::test {
namespace {

// Stands in the case table for a path not yet known: each case gets its temporary directory only
// when its fixture is made, after the table is built.
const std::string kDir = "{dir}";

// Replaces each mark in turn, so with /tmp/x the command "{dir}/my mailer" -b becomes "/tmp/x/my
// mailer" -b. The search resumes where the inserted directory begins, so dir must not itself
// contain the mark, or the loop would not end.
std::string expand(std::string text, const std::string& dir) {
    for (std::size_t at = text.find(kDir); at != std::string::npos; at = text.find(kDir, at)) {
        text.replace(at, kDir.size(), dir);
    }
    return text;
}

// One plan with the effects it must have. A field left at its default expects no such effect, so a
// case also proves that nothing else happened.
struct CarryOutCase {
    const char* name;
    NotificationPlan plan;  // "{dir}" stands for the directory of the sound files
    std::vector<std::string> played;
    int beeps = 0;
    int headersShown = 0;
    std::vector<std::string> started;
    bool videoPlaying = false;
    std::string message;  // as Label1 shows it; empty: no message window
};

// Covers skipped input too: of {dir}/missing.wav, {dir}, {dir}/a.wav, an empty text, a lone quote
// and {dir}/gone.wav only a.wav may play, since the others name no existing file.
TEST(NotifierCarryOut, DoesWhatThePlanSays) {
    const CarryOutCase cases[] = {
        {.name = "nothing to announce", .plan = {}},
        {.name = "sounds in queue order",
         .plan = {.soundQueue = {"{dir}/b.wav", "{dir}/a.wav", "{dir}/b.wav"}},
         .played = {"{dir}/b.wav", "{dir}/a.wav", "{dir}/b.wav"}},
        {.name = "blanks trimmed and quotes dropped",
         .plan = {.soundQueue = {"  \"{dir}/my sound.wav\"  ", " {dir}/a.wav\t"}},
         .played = {"{dir}/my sound.wav", "{dir}/a.wav"}},
        {.name = "missing files and directories skipped",
         .plan = {.soundQueue = {"{dir}/missing.wav", "{dir}", "{dir}/a.wav", "", "\"", "{dir}/gone.wav"}},
         .played = {"{dir}/a.wav"}},
        {.name = "beep", .plan = {.beep = true}, .beeps = 1},
        {.name = "headers window", .plan = {.showHeaderWindow = true}, .headersShown = 1},
        {.name = "one program start each, in order",
         .plan = {.programsToStart = {"mailer -a", "\"{dir}/my mailer\" -b", "mailer -a"}},
         .started = {"mailer -a", "\"{dir}/my mailer\" -b", "mailer -a"}},
        {.name = "video clip", .plan = {.video = "{dir}/clip.avi"}, .videoPlaying = true},
        {.name = "quoted video clip", .plan = {.video = "\"{dir}/clip.avi\""}, .videoPlaying = true},
        {.name = "missing video clip", .plan = {.video = "{dir}/gone.avi"}},
        {.name = "message", .plan = {.messageText = "You have 3 messages! (10:15)"},
         .message = "You have 3 messages! (10:15)"},
        {.name = "everything",
         .plan = {.markUnacknowledged = true,
                  .beep = true,
                  .programsToStart = {"mailer"},
                  .showHeaderWindow = true,
                  .soundQueue = {"{dir}/imp.wav", "{dir}/a.wav"},
                  .video = "{dir}/clip.avi",
                  .messageText = "You have 2 messages!\r\n1 is important!"},
         .played = {"{dir}/imp.wav", "{dir}/a.wav"},
         .beeps = 1,
         .headersShown = 1,
         .started = {"mailer"},
         .videoPlaying = true,
         .message = "You have 2 messages!\n1 is important!"},
    };
    // A new fixture for each case starts the counters at zero, and the old one's destructor
    // settles the event loop, so a message window of the case before is not counted here.
    for (const CarryOutCase& c : cases) {
        SCOPED_TRACE(c.name);
        NotifyFixture f;
        const std::string dir = f.dir.path().string();
        for (const char* name : {"a.wav", "b.wav", "imp.wav", "my sound.wav", "clip.avi"}) f.file(name);
        NotificationPlan plan = c.plan;
        for (std::string& s : plan.soundQueue) s = expand(s, dir);
        for (std::string& s : plan.programsToStart) s = expand(s, dir);
        plan.video = expand(plan.video, dir);

        f.notifier->carryOut(plan);

        std::vector<QString> played;
        for (const std::string& s : c.played) played.push_back(QString::fromStdString(expand(s, dir)));
        // Of a queue only the first sound starts at once; playAll() ends each one so that the next
        // can start, and returns the whole order.
        EXPECT_EQ(f.players.playAll(), played);
        EXPECT_EQ(f.beeps, c.beeps);
        EXPECT_EQ(f.host.headersShown, c.headersShown);
        std::vector<std::string> started;
        for (const std::string& s : c.started) started.push_back(expand(s, dir));
        EXPECT_EQ(f.started, started);
        // Asked after playAll() has run the event loop, so the clip must still count as playing by
        // then, though its file holds just "RIFF".
        EXPECT_EQ(f.notifier->videoPlaying(), c.videoPlaying);
        const std::vector<TfrmNotif*> windows = messageWindows();
        if (c.message.empty()) {
            EXPECT_TRUE(windows.empty());
        } else {
            ASSERT_EQ(windows.size(), 1u);
            EXPECT_TRUE(windows[0]->isVisible());
            // The \r\n in the plan of the last case must reach the label as a single \n.
            EXPECT_EQ(messageLabel(windows[0])->text(), QString::fromStdString(c.message));
        }
        // Carrying out is no reaction of the user.
        EXPECT_EQ(f.host.acknowledged, 0);
    }
}

// A run has one live player at a time: the end callback of a.wav leads to its player being freed
// and b.wav starting, and the end of b.wav leaves none.
TEST(NotifierSounds, EachFilePlaysToItsEndBeforeTheNext) {
    NotifyFixture f;
    f.file("a.wav");
    f.file("b.wav");
    f.notifier->playSounds({f.dir.file("a.wav"), f.dir.file("b.wav")});
    EXPECT_EQ(f.players.sounding(), std::vector<QString>{f.path("a.wav")});
    // Turns of the event loop alone must not advance the run, as the sound has not reported its
    // end.
    settle();
    EXPECT_EQ(f.players.sounding(), std::vector<QString>{f.path("a.wav")});
    f.players.end(f.path("a.wav"));
    // The finished player is freed before the next file starts.
    EXPECT_EQ(f.players.sounding(), std::vector<QString>{f.path("b.wav")});
    f.players.end(f.path("b.wav"));
    EXPECT_TRUE(f.players.sounding().empty());
    EXPECT_EQ(f.players.plays().size(), 2u);
}

// The end comes from inside play(), before the notifier's call has returned, so the run must be
// able to go on from there. Two bad files in a row do this twice.
TEST(NotifierSounds, AFileThatCannotBePlayedEndsAtOnceAndTheRunGoesOn) {
    NotifyFixture f;
    f.file("bad.wav", "not a wave");
    f.file("a.wav");
    // Set after the factory was installed, which works because the players look at this set
    // through a reference.
    f.players.unplayable = {f.path("bad.wav")};
    f.notifier->playSounds({f.dir.file("bad.wav"), f.dir.file("bad.wav"), f.dir.file("a.wav")});
    EXPECT_EQ(f.players.playAll(),
              (std::vector<QString>{f.path("bad.wav"), f.path("bad.wav"), f.path("a.wav")}));
}

// Each run advances by its own sounds only. The plays start in the order a, c, d, b, and
// sounding() keeps that order, which is why d stands before b once a has ended.
TEST(NotifierSounds, ASecondRunDoesNotDisturbTheFirst) {
    NotifyFixture f;
    for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"}) f.file(name);
    NotificationPlan first{.soundQueue = {f.dir.file("a.wav"), f.dir.file("b.wav")}};
    f.notifier->carryOut(first);
    // The next completion refills the queue while the first run still plays.
    first.soundQueue = {f.dir.file("d.wav")};
    f.notifier->carryOut({.soundQueue = {f.dir.file("c.wav"), f.dir.file("d.wav")}});
    EXPECT_EQ(f.players.sounding(), (std::vector<QString>{f.path("a.wav"), f.path("c.wav")}));

    f.players.end(f.path("c.wav"));
    EXPECT_EQ(f.players.sounding(), (std::vector<QString>{f.path("a.wav"), f.path("d.wav")}));
    // b.wav must follow although first.soundQueue now holds only d.wav, so the run cannot depend
    // on the caller's plan.
    f.players.end(f.path("a.wav"));
    EXPECT_EQ(f.players.sounding(), (std::vector<QString>{f.path("d.wav"), f.path("b.wav")}));
    f.players.end(f.path("b.wav"));
    f.players.end(f.path("d.wav"));
    EXPECT_TRUE(f.players.sounding().empty());
}

// Freeing the notifier must free the running player without taking that as a cue for b.wav, so
// only one play is on record.
TEST(NotifierSounds, ClosingTheNotifierStopsARunningSound) {
    NotifyFixture f;
    f.file("a.wav");
    f.file("b.wav");
    f.notifier->playSounds({f.dir.file("a.wav"), f.dir.file("b.wav")});
    ASSERT_EQ(f.players.sounding().size(), 1u);
    f.notifier.reset();
    settle();
    EXPECT_TRUE(f.players.sounding().empty());
    EXPECT_EQ(f.players.plays().size(), 1u);
}

TEST(MessageWindow, ShowsTheTextAsPlainText) {
    // The last two rows spell the same word: \xFC\xDF is not valid UTF-8 and is read as Latin-1,
    // while \xC3\xBC\xC3\x9F is valid and is read as UTF-8.
    const struct {
        const char* text;
        QString shown;
    } cases[] = {
        {"<b>x</b>", QStringLiteral("<b>x</b>")},
        {"<a href=\"http://x\">mail</a> &amp; <img src=x>", QStringLiteral("<a href=\"http://x\">mail</a> &amp; <img src=x>")},
        {"You have 1 message!\r\n1 is important!", QStringLiteral("You have 1 message!\n1 is important!")},
        {"Gr\xFC\xDF", QString::fromUtf8("Gr\xC3\xBC\xC3\x9F")},            // Latin-1
        {"Gr\xC3\xBC\xC3\x9F", QString::fromUtf8("Gr\xC3\xBC\xC3\x9F")},    // UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        NotifyFixture f;
        f.notifier->showMessage(c.text);
        const std::vector<TfrmNotif*> windows = messageWindows();
        ASSERT_EQ(windows.size(), 1u);
        QLabel* label = messageLabel(windows[0]);
        ASSERT_NE(label, nullptr);
        // Needed beside the text check: text() gives back the source even when a label of the
        // default format renders it as rich text.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->text(), c.shown);
    }
}

TEST(MessageWindow, LooksAsSpecified) {
    NotifyFixture f;
    f.notifier->showMessage("You have 1 message!");
    const std::vector<TfrmNotif*> windows = messageWindows();
    ASSERT_EQ(windows.size(), 1u);
    TfrmNotif* w = windows[0];
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Parvolant 32"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    // Fails if any one of these flags is set, so the window may ask for no close, minimise,
    // maximise or system menu button.
    EXPECT_FALSE(w->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint |
                                     Qt::WindowSystemMenuHint));
    auto* email = w->findChild<QPushButton*>(QStringLiteral("cmdEmailProg"));
    auto* close = w->findChild<QPushButton*>(QStringLiteral("cmdClose"));
    ASSERT_NE(email, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(email->text(), QStringLiteral("&Start E-mail program"));
    EXPECT_EQ(close->text(), QStringLiteral("&Close"));
    QLabel* label = messageLabel(w);
    EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
    // Room for two lines even when the text has one, as here.
    EXPECT_GE(label->height(), 2 * label->fontMetrics().lineSpacing());
    // Centred, give or take the window frame, which comes with showing.
    const QPoint off = w->frameGeometry().center() - w->screen()->availableGeometry().center();
    EXPECT_LE(std::abs(off.x()), 4);
    EXPECT_LE(std::abs(off.y()), 4);
}

// A second text goes into the window already open: same object, same place, new label.
TEST(MessageWindow, AtMostOneExists) {
    NotifyFixture f;
    f.notifier->showMessage("first");
    const std::vector<TfrmNotif*> before = messageWindows();
    ASSERT_EQ(before.size(), 1u);
    const QPoint where = before[0]->pos();
    f.notifier->showMessage("second");
    const std::vector<TfrmNotif*> after = messageWindows();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[0]->pos(), where);
    EXPECT_EQ(messageLabel(after[0])->text(), QStringLiteral("second"));
}

// Close only acknowledges; the other button also starts the configured program. Both must leave no
// window behind.
TEST(MessageWindow, BothButtonsAcknowledgeAndClose) {
    const struct {
        const char* button;
        std::vector<std::string> started;
    } cases[] = {
        {"cmdClose", {}},
        {"cmdEmailProg", {"\"/opt/my mail/mailer\" -compose"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        NotifyFixture f;
        // Set for both buttons, so the empty list for cmdClose shows that closing starts nothing
        // even with a program configured.
        f.model.settings.sEmailProg = "\"/opt/my mail/mailer\" -compose";
        f.notifier->showMessage("You have 1 message!");
        ASSERT_EQ(messageWindows().size(), 1u);
        auto* button = messageWindows()[0]->findChild<QPushButton*>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        // Lets a deferred delete of the closed window run; until then messageWindows() could still
        // find it.
        settle();
        EXPECT_EQ(f.host.acknowledged, 1);
        EXPECT_EQ(f.started, c.started);
        EXPECT_TRUE(messageWindows().empty());
        // A later message opens a new window.
        f.notifier->showMessage("again");
        ASSERT_EQ(messageWindows().size(), 1u);
        EXPECT_EQ(messageLabel(messageWindows()[0])->text(), QStringLiteral("again"));
    }
}

// A close that comes from neither button still removes the window, but must not count as the
// user's acknowledgement.
TEST(MessageWindow, ClosingItOtherwiseDoesNotAcknowledge) {
    NotifyFixture f;
    f.notifier->showMessage("You have 1 message!");
    ASSERT_EQ(messageWindows().size(), 1u);
    messageWindows()[0]->close();
    settle();
    EXPECT_TRUE(messageWindows().empty());
    EXPECT_EQ(f.host.acknowledged, 0);
}

}  // namespace
}  // namespace prv::test
