/*
 * Converts the fixed 26-character date-time of an IMAP message into a DateTime in the machine's
 * local zone. Fields are checked by position, the written clock time is converted as though it
 * were UTC, the zone offset is taken off, and that moment is broken down again as local time. A
 * failed check gives nullopt.
 */
#include "core/imap/internal_date.h"

#include <ctime>

namespace prv {
namespace {

bool digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::optional<DateTime> parseInternalDate(std::string_view text) {
    // date-day-fixed "-" date-month "-" date-year SP time SP zone
    if (text.size() != 26) return std::nullopt;
    int day = 0, year = 0, hour = 0, minute = 0, second = 0, zone = 0;
    const bool blankDay = text[0] == ' ';
    if (blankDay ? !digits(text, 1, 1, day) : !digits(text, 0, 2, day)) return std::nullopt;
    static constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const std::size_t month = kMonths.find(text.substr(3, 3));
    // A match must start on a multiple of three: "Jul" is found at 18 and gives month 6, counted
    // from 0, while "anF" is found at 1 and is refused.
    if (text[2] != '-' || text[6] != '-' || month == std::string_view::npos || month % 3 != 0) return std::nullopt;
    if (!digits(text, 7, 4, year) || text[11] != ' ' || !digits(text, 12, 2, hour) || text[14] != ':' ||
        !digits(text, 15, 2, minute) || text[17] != ':' || !digits(text, 18, 2, second) || text[20] != ' ' ||
        (text[21] != '+' && text[21] != '-') || !digits(text, 22, 4, zone)) {
        return std::nullopt;
    }
    // Second 60 admits a leap second; timegm carries it into the next minute, just as it carries
    // 31 February into March.
    if (day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 || zone % 100 > 59) return std::nullopt;
    std::tm utc{};
    utc.tm_year = year - 1900;
    utc.tm_mon = static_cast<int>(month / 3);
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    // "-0700" gives zone 700 and an offset of -25200 seconds; subtracting that turns 02:44:25 into
    // 09:44:25 UTC.
    const int offset = (zone / 100 * 3600 + zone % 100 * 60) * (text[21] == '-' ? -1 : 1);
    const std::time_t when = timegm(&utc) - offset;
    std::tm local{};
    if (!localtime_r(&when, &local)) return std::nullopt;
    return makeDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec, 0});
}

}  // namespace prv
