#pragma once
// Date-time values as the settings file stores them: days since 1899-12-30,
// the fraction being the time of day (local time).
#include <cstdint>
#include <string>

namespace prv {

using DateTime = double;

struct DateTimeParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

DateTime makeDateTime(const DateTimeParts& parts);
DateTimeParts splitDateTime(DateTime value);

// Monday = 1 ... Sunday = 7.
int isoWeekday(DateTime value);
// The time of day as a fraction of a day, in [0, 1).
double timeOfDay(DateTime value);

constexpr double kOneMinute = 1.0 / (24 * 60);
constexpr double kOneSecond = 1.0 / (24 * 60 * 60);

std::string formatHourMinute(DateTime value);        // "hh:mm"
std::string formatHourMinuteSecond(DateTime value);  // "hh:mm:ss"
std::string formatDateAndTime(DateTime value);       // "YYYY-MM-DD hh:mm"
std::string formatShortDate(DateTime value);         // "yy-mm-dd"

}  // namespace prv
