// The scheduled-check lists through their real widgets: days, fixed and
// typed times, removal, the limit of 24 a day and the day flags.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

#include "config/schedule/schedule_lists.h"

namespace prv {
namespace {

// These are rows of lstDays and also the day index into adScheduleTimes and abScheduleDays.
constexpr int Mon = 0, Tue = 1, Sun = 6;
const char* const kLimit = "You can check for e-mail max 24 times a day, please use interval settings instead";

// Drives the widget through its named child controls, as a user would, and reads the outcome from
// the shown list, from the record filled by store() and from the collected messages. Unless a test
// highlights other days, all seven are highlighted.
class ScheduleListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The C locale makes times appear as "08:00:00", which the expected texts rely on. It is
        // set before the lists are filled.
        QLocale::setDefault(QLocale::c());
        lists.setMessageHandler([this](const QString& text) { messages.push_back(text.toStdString()); });
        lists.fillDays();
        lists.load(settings);
    }
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    QListWidget* list(const char* name) { return lists.findChild<QListWidget*>(QString::fromLatin1(name)); }
    void click(const char* name) { lists.findChild<QPushButton*>(QString::fromLatin1(name))->click(); }

    // Clears first, so that exactly the given days are highlighted. Highlighting chooses the days
    // that adding and removing act on; it is separate from the check marks.
    void highlightDays(std::initializer_list<int> days) {
        QListWidget* d = list("lstDays");
        d->clearSelection();
        for (int day : days) d->item(day)->setSelected(true);
    }
    // The row number equals the hour, since the list runs from 00:00:00 to 23:00:00.
    void highlightFixed(std::initializer_list<int> hours) {
        QListWidget* f = list("lstDefTimes");
        f->clearSelection();
        for (int h : hours) f->item(h)->setSelected(true);
    }
    void addTyped(const char* text) {
        lists.findChild<QLineEdit*>(QStringLiteral("edsTime"))->setText(QString::fromLatin1(text));
        click("Button4");
    }
    // The texts must match what the list shows exactly. A failed ASSERT leaves only this helper,
    // and the calling test goes on.
    void highlightTimes(std::initializer_list<const char*> texts) {
        QListWidget* t = list("lstTimes");
        t->clearSelection();
        for (const char* text : texts) {
            const auto found = t->findItems(QString::fromLatin1(text), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << text;
            found.front()->setSelected(true);
        }
    }
    std::vector<std::string> shownTimes() {
        std::vector<std::string> out;
        QListWidget* t = list("lstTimes");
        for (int i = 0; i < t->count(); ++i) out.push_back(t->item(i)->text().toStdString());
        return out;
    }
    // Fills a zeroed record, so whatever is found in it was written by store().
    SettingsRecord stored() {
        SettingsRecord out{};
        lists.store(out);
        return out;
    }
    // By value: the record is packed.
    static double slot(const SettingsRecord& s, int day, int i) { return s.adScheduleTimes[day][i]; }
    // Zero marks an empty slot. Used slots need not be next to each other, so all 24 are looked
    // at.
    static int usedSlots(const SettingsRecord& s, int day) {
        int n = 0;
        for (int slot = 0; slot < 24; ++slot) n += s.adScheduleTimes[day][slot] != 0.0;
        return n;
    }
    // A slot holds 1 plus the fraction of the day: 08:00 is 1 + 8/24, about 1.3333. The tolerance
    // of 1e-9 day is under a tenth of a millisecond.
    static bool holds(const SettingsRecord& s, int day, double fraction) {
        for (int slot = 0; slot < 24; ++slot) {
            const double v = s.adScheduleTimes[day][slot];
            if (v != 0.0 && std::fabs(v - (fraction + 1.0)) < 1e-9) return true;
        }
        return false;
    }

    // Must stay above lists, whose constructor takes it: members are built in the order they are
    // declared.
    IdentityTranslator tr;
    SettingsRecord settings{};
    ScheduleLists lists{tr};
    std::vector<std::string> messages;
};

TEST_F(ScheduleListsTest, OpensWithTheSevenDaysHighlightedAndTheFixedChoices) {
    QListWidget* days = list("lstDays");
    ASSERT_EQ(days->count(), 7);
    EXPECT_EQ(days->item(0)->text(), QStringLiteral("Monday"));
    EXPECT_EQ(days->item(6)->text(), QStringLiteral("Sunday"));
    EXPECT_EQ(days->selectedItems().size(), 7);
    QListWidget* fixed = list("lstDefTimes");
    ASSERT_EQ(fixed->count(), 24);
    EXPECT_EQ(fixed->item(0)->text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(fixed->item(23)->text(), QStringLiteral("23:00:00"));
    EXPECT_EQ(lists.findChild<QLineEdit*>(QStringLiteral("edsTime"))->text(), QStringLiteral("07:55:00"));
    EXPECT_EQ(lists.title(), QStringLiteral(" Scheduled checking "));
}

// Midnight is the fraction 0, which alone would look like an empty slot; the added 1 makes it 1.0.
TEST_F(ScheduleListsTest, MidnightIsStoredAsOneAndCountsAsUsed) {
    highlightDays({Mon});
    highlightFixed({0});
    click("Button3");
    addTyped("00:00:00");
    const SettingsRecord s = stored();
    EXPECT_EQ(slot(s, Mon, 0), 1.0);
    EXPECT_EQ(slot(s, Mon, 1), 1.0);  // the same time again takes another slot
    EXPECT_EQ(usedSlots(s, Mon), 2);
    EXPECT_EQ(usedSlots(s, Tue), 0);
    // Two slots hold midnight, yet the list shows equal times once.
    EXPECT_EQ(shownTimes(), std::vector<std::string>{"00:00:00"});
    EXPECT_TRUE(messages.empty());
}

TEST_F(ScheduleListsTest, AddToTwoDaysThenRemoveFromOneKeepsTheOther) {
    highlightDays({Mon, Tue});
    addTyped("08:00");
    SettingsRecord s = stored();
    EXPECT_TRUE(holds(s, Mon, 8.0 / 24));
    EXPECT_TRUE(holds(s, Tue, 8.0 / 24));

    // The list shows the times of the highlighted days together, and removal reaches only those
    // days, so Tuesday's slot survives.
    highlightDays({Mon});
    EXPECT_EQ(shownTimes(), std::vector<std::string>{"08:00:00"});
    highlightTimes({"08:00:00"});
    click("Button5");
    EXPECT_TRUE(shownTimes().empty());
    s = stored();
    EXPECT_EQ(usedSlots(s, Mon), 0);
    EXPECT_TRUE(holds(s, Tue, 8.0 / 24));

    highlightDays({Mon, Tue});
    EXPECT_EQ(shownTimes(), std::vector<std::string>{"08:00:00"});
}

TEST_F(ScheduleListsTest, SelectedFixedTimesGoToEveryHighlightedDayInTimeOrder) {
    // Highlighted out of order on purpose: the slots are filled in row order, 6, 13, 20, so slot 0
    // holds 1.25. All days are still highlighted from the setup.
    highlightFixed({20, 6, 13});
    click("Button3");
    const SettingsRecord s = stored();
    for (int day = Mon; day <= Sun; ++day) {
        EXPECT_EQ(usedSlots(s, day), 3) << day;
        EXPECT_EQ(slot(s, day, 0), 1.0 + 6.0 / 24) << "list order";
        EXPECT_EQ(slot(s, day, 2), 1.0 + 20.0 / 24);
    }
    EXPECT_EQ(shownTimes(), (std::vector<std::string>{"06:00:00", "13:00:00", "20:00:00"}));
}

TEST_F(ScheduleListsTest, FullDayRefusesAnotherTimeWithOneMessagePerClick) {
    // Fills Monday with half hours from 00:00 to 11:30, so the 23:30 added below is not there
    // already.
    for (int slot = 0; slot < 24; ++slot) settings.adScheduleTimes[Mon][slot] = 1.0 + slot / 48.0;
    lists.load(settings);
    highlightDays({Mon, Tue});

    // Monday is full and refuses, but Tuesday still takes the time: one full day does not stop the
    // others.
    addTyped("23:30:00");
    EXPECT_EQ(messages, std::vector<std::string>{kLimit});
    SettingsRecord s = stored();
    EXPECT_EQ(usedSlots(s, Mon), 24);
    EXPECT_FALSE(holds(s, Mon, 23.5 / 24));
    EXPECT_TRUE(holds(s, Tue, 23.5 / 24));

    messages.clear();
    // Monday refuses three times in this click, yet only one message appears. Tuesday goes from 1
    // used slot to 4.
    highlightFixed({21, 22, 23});
    click("Button3");
    EXPECT_EQ(messages, std::vector<std::string>{kLimit});
    s = stored();
    EXPECT_EQ(usedSlots(s, Tue), 4);
}

TEST_F(ScheduleListsTest, WrongTimeShowsTheMessageAndStoresNothing) {
    // Covers an hour and a minute out of range, text that is no time, and an empty field.
    for (const char* text : {"25:00", "abc", "", "7:61"}) {
        messages.clear();
        addTyped(text);
        EXPECT_EQ(messages, std::vector<std::string>{"Wrong time format!"}) << text;
    }
    const SettingsRecord s = stored();
    for (int day = Mon; day <= Sun; ++day) EXPECT_EQ(usedSlots(s, day), 0);
    EXPECT_TRUE(shownTimes().empty());
}

TEST_F(ScheduleListsTest, RemovalMatchesWithinTheToleranceAndTakesEveryHighlightedEntry) {
    // 5e-8 of a day is about 4 milliseconds, so slots 3 and 7 appear as the single entry 12:00:00.
    // Removing that entry must empty both, or the time would still be stored.
    settings.adScheduleTimes[Mon][3] = 1.5 + 5e-8;
    settings.adScheduleTimes[Mon][7] = 1.5;
    settings.adScheduleTimes[Mon][9] = 1.25;
    settings.adScheduleTimes[Tue][0] = 1.75;
    lists.load(settings);
    EXPECT_EQ(shownTimes(), (std::vector<std::string>{"06:00:00", "12:00:00", "18:00:00"}));
    highlightTimes({"06:00:00", "12:00:00"});
    click("Button5");
    EXPECT_EQ(shownTimes(), std::vector<std::string>{"18:00:00"});
    const SettingsRecord s = stored();
    EXPECT_EQ(usedSlots(s, Mon), 0);
    EXPECT_EQ(slot(s, Tue, 0), 1.75);
}

TEST_F(ScheduleListsTest, SlotsThatCannotBeShownAsTimesAreEmptied) {
    // Only values from 1 up to, but not including, 2 stand for a time of day. 5.0 lies above, 0.5
    // lies below, and NaN is no number.
    settings.adScheduleTimes[Mon][0] = 5.0;
    settings.adScheduleTimes[Mon][1] = 0.5;
    settings.adScheduleTimes[Mon][2] = NAN;
    settings.adScheduleTimes[Mon][3] = 1.5;
    lists.load(settings);
    EXPECT_EQ(shownTimes(), std::vector<std::string>{"12:00:00"});
    const SettingsRecord s = stored();
    // NaN differs from 0 and would be counted, so a count of 1 proves that all three were cleared.
    // The valid time stays in slot 3 and is not moved up.
    EXPECT_EQ(usedSlots(s, Mon), 1);
    EXPECT_EQ(slot(s, Mon, 3), 1.5);
}

// An item view takes a double click after the press of a first click.
void doubleClickItem(QListWidget* list, int row) {
    // The item is scrolled into view first, because the click needs a point inside the viewport,
    // and visualItemRect gives viewport coordinates.
    list->scrollToItem(list->item(row));
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

TEST_F(ScheduleListsTest, DoubleClicksAndTheDeleteKeyAddAndRemove) {
    // The window must be shown and laid out before item rectangles are of use for mouse clicks.
    lists.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lists));
    QListWidget* fixed = list("lstDefTimes");
    highlightFixed({9});
    doubleClickItem(fixed, 9);
    EXPECT_EQ(shownTimes(), std::vector<std::string>{"09:00:00"});
    EXPECT_EQ(usedSlots(stored(), Sun), 1);

    highlightFixed({10});
    click("Button3");
    highlightTimes({"10:00:00"});
    // Only the release of the key is sent, so the removal has to react to the release and not to
    // the press.
    QTest::keyRelease(list("lstTimes"), Qt::Key_Delete);
    EXPECT_EQ(shownTimes(), std::vector<std::string>{"09:00:00"});

    QListWidget* times = list("lstTimes");
    highlightTimes({"09:00:00"});
    doubleClickItem(times, 0);
    EXPECT_TRUE(shownTimes().empty());
    EXPECT_EQ(usedSlots(stored(), Sun), 0);
}

// Day flags and times are stored apart: unchecking Sunday clears its flag, while its 12:00 (1.5)
// stays in the slot for when the day is checked again.
TEST_F(ScheduleListsTest, CheckMarksAreTheDayFlagsAndUncheckingKeepsTheTimes) {
    settings.abScheduleDays[Mon] = 1;
    settings.abScheduleDays[Sun] = 1;
    settings.adScheduleTimes[Sun][0] = 1.5;
    lists.load(settings);
    QListWidget* days = list("lstDays");
    EXPECT_EQ(days->item(Mon)->checkState(), Qt::Checked);
    EXPECT_EQ(days->item(Tue)->checkState(), Qt::Unchecked);
    days->item(Sun)->setCheckState(Qt::Unchecked);
    days->item(Tue)->setCheckState(Qt::Checked);
    const SettingsRecord s = stored();
    EXPECT_EQ(s.abScheduleDays[Sun], 0);
    EXPECT_EQ(s.abScheduleDays[Tue], 1);
    EXPECT_EQ(s.abScheduleDays[Mon], 1);
    EXPECT_EQ(slot(s, Sun, 0), 1.5);
}

TEST_F(ScheduleListsTest, TimesAreShownInTheLocaleFormatSortedByTime) {
    // Replaces the C locale of the setup. The fixed times are chosen by row, so their texts do not
    // matter here.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    highlightFixed({13, 8});
    click("Button3");
    addTyped("7:55 PM");
    const auto shown = shownTimes();
    ASSERT_EQ(shown.size(), 3u);
    // Only the first seven characters are compared, which leaves out the AM or PM part and the
    // space before it. Sorting is by time: 1:00 PM follows 8:00 AM, though as text it would come
    // first.
    EXPECT_EQ(shown[0].substr(0, 7), "8:00:00");
    EXPECT_EQ(shown[1].substr(0, 7), "1:00:00");
    EXPECT_EQ(shown[2].substr(0, 7), "7:55:00");
    EXPECT_TRUE(holds(stored(), Mon, (19 * 60 + 55) / 1440.0));
    // A locale-formatted entry is removed by its time.
    highlightTimes({shown[2].c_str()});
    click("Button5");
    EXPECT_FALSE(holds(stored(), Mon, (19 * 60 + 55) / 1440.0));
}

// Prefixes every text, so that a test sees what was translated.
class MarkingTranslator final : public Translator {
public:
    std::string translate(std::string_view english) override { return "~" + std::string(english); }
    // Undoes the one-character prefix. The text must not be empty, since substr(1) throws on an
    // empty view.
    std::string translateBack(std::string_view text) override { return std::string(text.substr(1)); }
};

// Builds its own lists because the fixture is tied to another translator. The message reaches the
// handler already translated.
TEST(ScheduleListsLanguage, DayNamesAndMessagesAreTranslated) {
    MarkingTranslator tr;
    ScheduleLists lists(tr);
    std::vector<std::string> messages;
    lists.setMessageHandler([&](const QString& text) { messages.push_back(text.toStdString()); });
    lists.fillDays();
    QListWidget* days = lists.findChild<QListWidget*>(QStringLiteral("lstDays"));
    EXPECT_EQ(days->item(0)->text(), QStringLiteral("~Monday"));
    EXPECT_EQ(days->item(6)->text(), QStringLiteral("~Sunday"));
    lists.findChild<QLineEdit*>(QStringLiteral("edsTime"))->setText(QStringLiteral("x"));
    lists.findChild<QPushButton*>(QStringLiteral("Button4"))->click();
    EXPECT_EQ(messages, std::vector<std::string>{"~Wrong time format!"});
}

}  // namespace
}  // namespace prv
