#pragma once
// Times of day as the user's locale writes them.
#include <QLocale>
#include <QString>
#include <QTime>
#include <optional>

namespace prv {

// The locale's time format with seconds and without a time zone.
QString timeFormatWithSeconds(const QLocale& locale);
QString timeText(QTime time, const QLocale& locale);

// Hours and minutes, optional seconds, separated by ":" or the locale's
// separator, optionally followed by AM or PM (or the locale's own texts);
// also anything the locale's own long or short time format reads.
std::optional<QTime> readTime(const QString& text, const QLocale& locale);

}  // namespace prv
