/*
 * Converts between calendar parts and a day count whose fraction is the time of day, and formats
 * such values. Both directions go through a day number based on 1970-01-01, which kEpochOffset
 * shifts to the 1899-12-30 base. The formatters work on splitDateTime's parts and so share its
 * rounding to the millisecond, while isoWeekday and timeOfDay floor the value as it is.
 */
#include "core/base/date_time.h"

#include <cmath>
#include <cstdio>

namespace prv {
namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(int y, int m, int d) {
    // January and February count to the year before, so that years start in March and a leap day
    // comes last.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March: for 1 April, (153 * 1 + 2) / 5 + 1 - 1 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// This is -25569; subtracting it turns a 1970-based day number into a DateTime's.
const long long kEpochOffset = daysFromCivil(1899, 12, 30);  // negative

}  // namespace

DateTime makeDateTime(const DateTimeParts& p) {
    const double days = static_cast<double>(daysFromCivil(p.year, p.month, p.day) - kEpochOffset);
    const double ms = ((p.hour * 60.0 + p.minute) * 60.0 + p.second) * 1000.0 + p.millisecond;
    return days + ms / 86400000.0;
}

DateTimeParts splitDateTime(DateTime value) {
    // Floor, not truncation, keeps the time positive before the epoch: -0.75 is day -1 at 06:00.
    double dayPart = std::floor(value);
    long long totalMs = std::llround((value - dayPart) * 86400000.0);
    if (totalMs >= 86400000LL) {  // rounding up to midnight
        totalMs -= 86400000LL;
        dayPart += 1;
    }
    DateTimeParts p;
    civilFromDays(static_cast<long long>(dayPart) + kEpochOffset, p.year, p.month, p.day);
    p.millisecond = static_cast<int>(totalMs % 1000);
    totalMs /= 1000;
    p.second = static_cast<int>(totalMs % 60);
    totalMs /= 60;
    p.minute = static_cast<int>(totalMs % 60);
    p.hour = static_cast<int>(totalMs / 60);
    return p;
}

int isoWeekday(DateTime value) {
    // 1899-12-30 was a Saturday.
    const long long days = static_cast<long long>(std::floor(value));
    // Day 0 gives 5, hence Saturday = 6. Day -6 gives -1, which the second remainder lifts to 6,
    // hence Sunday = 7.
    const long long fromMonday = ((days + 5) % 7 + 7) % 7;
    return static_cast<int>(fromMonday) + 1;
}

double timeOfDay(DateTime value) { return value - std::floor(value); }

std::string formatHourMinute(DateTime value) {
    const auto p = splitDateTime(value);
    char buf[8];
    // The remainders leave these values unchanged; they bound the digits to what the buffer holds.
    std::snprintf(buf, sizeof buf, "%02d:%02d", p.hour % 100, p.minute % 100);
    return buf;
}

std::string formatHourMinuteSecond(DateTime value) {
    const auto p = splitDateTime(value);
    char buf[12];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", p.hour % 100, p.minute % 100, p.second % 100);
    return buf;
}

std::string formatDateAndTime(DateTime value) {
    const auto p = splitDateTime(value);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", p.year % 10000, p.month % 100,
                  p.day % 100, p.hour % 100, p.minute % 100);
    return buf;
}

std::string formatShortDate(DateTime value) {
    const auto p = splitDateTime(value);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", p.year % 100, p.month % 100, p.day % 100);
    return buf;
}

}  // namespace prv
