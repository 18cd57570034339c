/*
 * Parses date strings with a zone offset under a fixed TZ, then checks their local formatting and
 * that malformed strings give no value.
 */
#include "core/imap/internal_date.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/scoped_environment.h"

namespace prv {
namespace {

TEST(InternalDate, IsReadInLocalTime) {
    test::ScopedEnvironment tz("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    // Makes the C library take up the TZ set above, which localtime_r need not do itself.
    tzset();
    const auto winter = parseInternalDate("17-Jan-1996 02:44:25 -0700");
    ASSERT_TRUE(winter);
    EXPECT_EQ(formatHourMinuteSecond(*winter), "10:44:25");  // 09:44 UTC is 10:44 CET
    EXPECT_EQ(formatShortDate(*winter), "96-01-17");
    // The one-digit day is padded with a blank, and 23:30 UTC plus one hour passes midnight into 3
    // February.
    const auto blankDay = parseInternalDate(" 2-Feb-2024 23:30:00 +0000");
    ASSERT_TRUE(blankDay);
    EXPECT_EQ(formatDateAndTime(*blankDay), "2024-02-03 00:30");
    for (const char* bad : {"", "17-Jul-1996 02:44:25", "17-Jlu-1996 02:44:25 -0700", "17/Jul/1996 02:44:25 -0700",
                            "32-Jul-1996 02:44:25 -0700", "17-Jul-1996 24:44:25 -0700", "17-Jul-1996 02:44:25 -0775"}) {
        EXPECT_FALSE(parseInternalDate(bad)) << bad;
    }
}

}  // namespace
}  // namespace prv
