// Times typed by the user, read by the locale's rules.
#include <gtest/gtest.h>

#include "config/schedule/time_text.h"

namespace prv {
namespace {

struct TimeCase {
    const char* text;
    QTime expected;  // invalid: refused
};

// Runs each case through readTime; an invalid expected time means the text must be refused.
void expectReadings(const QLocale& locale, std::initializer_list<TimeCase> cases) {
    for (const TimeCase& c : cases) {
        const auto time = readTime(QString::fromUtf8(c.text), locale);
        if (c.expected.isValid()) {
            // Guards the dereference below. A failure returns from this helper, so the remaining
            // cases of the list are not run.
            ASSERT_TRUE(time.has_value()) << locale.name().toStdString() << " '" << c.text << "'";
            EXPECT_EQ(*time, c.expected) << c.text;
        } else {
            EXPECT_FALSE(time.has_value()) << locale.name().toStdString() << " '" << c.text << "'";
        }
    }
}

// Minutes are required and seconds optional, so "8" alone is refused; blanks around the text are
// ignored. With AM or PM the hour must be 1 to 12, which refuses "13:00 PM" and "0:30 AM". 12 AM
// is hour 0 and 12 PM stays 12, while 7:55 PM becomes 7 + 12 = 19:55.
TEST(ReadTime, HoursMinutesOptionalSecondsAndAmPm) {
    expectReadings(QLocale(QLocale::English, QLocale::UnitedStates),
                   {
                       {"00:00:00", QTime(0, 0)},
                       {"23:00:00", QTime(23, 0)},
                       {"08:00", QTime(8, 0)},
                       {"8:05:07", QTime(8, 5, 7)},
                       {" 7:55:00 ", QTime(7, 55)},
                       {"7:55 PM", QTime(19, 55)},
                       {"7:55:30 pm", QTime(19, 55, 30)},
                       {"12:00 AM", QTime(0, 0)},
                       {"12:30 PM", QTime(12, 30)},
                       {"24:00", QTime()},
                       {"08:60", QTime()},
                       {"08:00:60", QTime()},
                       {"13:00 PM", QTime()},
                       {"0:30 AM", QTime()},
                       {"7:55 XM", QTime()},
                       {"abc", QTime()},
                       {"8", QTime()},
                       {"", QTime()},
                       {"08:00:00:00", QTime()},
                   });
}

TEST(ReadTime, LocaleSeparatorIsAcceptedBesideTheColon) {
    const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    // Makes sure that the locale data really uses the dot; otherwise the readings below would say
    // nothing about a locale separator.
    ASSERT_TRUE(finnish.timeFormat(QLocale::ShortFormat).contains(u'.'))
        << finnish.timeFormat(QLocale::ShortFormat).toStdString();
    expectReadings(finnish, {{"8.05", QTime(8, 5)}, {"8.05.09", QTime(8, 5, 9)}, {"08:05", QTime(8, 5)}});
}

TEST(TimeText, LocaleFormatWithSecondsAndNoZone) {
    // An evening hour with seconds that are not zero: losing the PM would read back as 07:05:09,
    // and losing the seconds as 19:05:00.
    const QTime evening(19, 5, 9);
    EXPECT_EQ(timeText(evening, QLocale::c()), QStringLiteral("19:05:09"));
    const QString us = timeText(evening, QLocale(QLocale::English, QLocale::UnitedStates));
    // The start and the PM are checked separately, so the kind of space between them does not
    // matter.
    EXPECT_TRUE(us.startsWith(QStringLiteral("7:05:09"))) << us.toStdString();
    EXPECT_TRUE(us.contains(QStringLiteral("PM"))) << us.toStdString();
    // Whatever the locale writes reads back as the same time.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::Finnish, QLocale::Finland), QLocale(QLocale::German)}) {
        const auto back = readTime(timeText(evening, locale), locale);
        ASSERT_TRUE(back.has_value()) << locale.name().toStdString() << " " << timeText(evening, locale).toStdString();
        EXPECT_EQ(*back, evening) << locale.name().toStdString();
    }
}

}  // namespace
}  // namespace prv
