/*
 * Writes and reads times of day with formats derived from the locale. Writing uses the long
 * format, stripped of its zone and given seconds if it has none. Reading tries a tolerant digit
 * pattern first and turns to the locale's formats just when that pattern does not match.
 */
#include "config/schedule/time_text.h"

#include <QRegularExpression>

namespace prv {

namespace {

// The format without its time-zone letters and the blanks they leave.
QString withoutZone(const QString& format) {
    QString out;
    bool quoted = false;
    // Quoted text is literal, so a "t" inside it stays; "HH:mm:ss t" becomes "HH:mm:ss".
    for (const QChar c : format) {
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u't') continue;
        out += c;
    }
    return out.simplified();
}

QChar timeSeparator(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    for (const QChar c : format) {
        if (!c.isLetter() && c != u'\'' && !c.isSpace()) return c;
    }
    return u':';
}

}  // namespace

QString timeFormatWithSeconds(const QLocale& locale) {
    QString format = withoutZone(locale.timeFormat(QLocale::LongFormat));
    if (!format.contains(u's')) {
        // Seconds go directly after the last minutes, ahead of any AM/PM marker: "h:mm AP" becomes
        // "h:mm:ss AP".
        const qsizetype minutes = format.lastIndexOf(QStringLiteral("mm"));
        if (minutes < 0) return QStringLiteral("HH:mm:ss");
        format.insert(minutes + 2, QString(timeSeparator(locale)) + QStringLiteral("ss"));
    }
    return format;
}

QString timeText(QTime time, const QLocale& locale) {
    return locale.toString(time, timeFormatWithSeconds(locale));
}

std::optional<QTime> readTime(const QString& text, const QLocale& locale) {
    const QString sep = QRegularExpression::escape(QString(timeSeparator(locale)));
    const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})(?::|%1)(\\d{1,2})(?:(?::|%1)(\\d{1,2}))?\\s*(\\S+)?\\s*$").arg(sep));
    const auto match = pattern.match(text);
    if (match.hasMatch()) {
        int hour = match.captured(1).toInt();
        const int minute = match.captured(2).toInt();
        const int second = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
        const QString suffix = match.captured(4);
        if (!suffix.isEmpty()) {
            const bool am = suffix.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0 ||
                            suffix.compare(locale.amText(), Qt::CaseInsensitive) == 0;
            const bool pm = suffix.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0 ||
                            suffix.compare(locale.pmText(), Qt::CaseInsensitive) == 0;
            if ((!am && !pm) || hour < 1 || hour > 12) return std::nullopt;
            // On the 12-hour clock 12 counts as 0, so 12 AM gives 0, 12 PM gives 12 and 1 PM gives
            // 13.
            hour = hour % 12 + (pm ? 12 : 0);
        }
        // A matched text with impossible numbers, such as 25:00, ends here as nothing; the formats
        // below are not tried.
        const QTime time(hour, minute, second);
        if (time.isValid()) return time;
        return std::nullopt;
    }
    // The format timeText writes with comes first.
    for (const QString& format : {timeFormatWithSeconds(locale), locale.timeFormat(QLocale::LongFormat),
                                  locale.timeFormat(QLocale::ShortFormat)}) {
        const QTime time = locale.toTime(text.trimmed(), format);
        if (time.isValid()) return time;
    }
    return std::nullopt;
}

}  // namespace prv
