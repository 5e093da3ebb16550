#include "dateformat.h"

namespace {

int countRun(const QString& s, int i, QChar c)
{
    int n = 0;
    while (i + n < s.size() && s.at(i + n).toLower() == c)
        ++n;
    return n;
}

bool startsWithNoCase(const QString& s, int i, QLatin1StringView what)
{
    return s.mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, u'0');
}

QString defaultText(const QDateTime& value, const QLocale& locale)
{
    QString text = locale.toString(value.date(), QLocale::ShortFormat);
    if (value.time() != QTime(0, 0))
        text += u' ' + locale.toString(value.time(), QLocale::LongFormat);
    return text;
}

} // namespace

QString FormatDateTime(const QString& format, const QDateTime& value, const QLocale& locale)
{
    if (!value.isValid())
        return QString();
    if (format.isEmpty())
        return defaultText(value, locale);
    const QDate date = value.date();
    const QTime time = value.time();
    const bool twelveHour = format.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                            format.contains(QLatin1String("a/p"), Qt::CaseInsensitive) ||
                            format.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
    const QString dateSeparator = [&] {
        const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
        for (const QChar c : shortDate)
            if (!c.isLetter())
                return QString(c);
        return QStringLiteral("/");
    }();
    const QString timeSeparator = [&] {
        const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
        for (const QChar c : shortTime)
            if (!c.isLetter() && !c.isSpace())
                return QString(c);
        return QStringLiteral(":");
    }();

    QString out;
    bool afterHour = false;
    int i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        const QChar lc = c.toLower();
        if (c == u'\'' || c == u'"') {
            const qsizetype end = format.indexOf(c, i + 1);
            const int stop = end < 0 ? int(format.size()) : int(end);
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (startsWithNoCase(format, i, QLatin1String("am/pm"))) {
            const bool upper = c.isUpper();
            const QString marker = time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            out += upper ? marker.toUpper() : marker;
            i += 5;
            continue;
        }
        if (startsWithNoCase(format, i, QLatin1String("a/p"))) {
            const QString marker = time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            out += c.isUpper() ? marker.toUpper() : marker;
            i += 3;
            continue;
        }
        if (startsWithNoCase(format, i, QLatin1String("ampm"))) {
            out += time.hour() < 12 ? locale.amText() : locale.pmText();
            i += 4;
            continue;
        }
        const int n = countRun(format, i, lc);
        if (lc != u'm' && lc != u'h' && c.isLetter())
            afterHour = false;
        switch (lc.unicode()) {
        case 'c':
            out += defaultText(value, locale);
            i += 1;
            continue;
        case 'd':
            if (n >= 6)
                out += locale.toString(date, QLocale::LongFormat);
            else if (n == 5)
                out += locale.toString(date, QLocale::ShortFormat);
            else if (n == 4)
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (n == 3)
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 2)
                out += twoDigits(date.day());
            else
                out += QString::number(date.day());
            i += std::min(n, 6);
            continue;
        case 'm':
            if (afterHour && n <= 2) {
                out += n == 2 ? twoDigits(time.minute()) : QString::number(time.minute());
            } else if (n >= 4) {
                out += locale.monthName(date.month(), QLocale::LongFormat);
            } else if (n == 3) {
                out += locale.monthName(date.month(), QLocale::ShortFormat);
            } else {
                out += n == 2 ? twoDigits(date.month()) : QString::number(date.month());
            }
            afterHour = false;
            i += std::min(n, 4);
            continue;
        case 'y':
            if (n >= 3)
                out += QString::number(date.year()).rightJustified(4, u'0');
            else
                out += twoDigits(date.year() % 100);
            i += n >= 3 ? std::min(n, 4) : n;
            continue;
        case 'h': {
            int hour = time.hour();
            if (twelveHour) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += n >= 2 ? twoDigits(hour) : QString::number(hour);
            afterHour = true;
            i += std::min(n, 2);
            continue;
        }
        case 'n':
            out += n >= 2 ? twoDigits(time.minute()) : QString::number(time.minute());
            i += std::min(n, 2);
            continue;
        case 's':
            out += n >= 2 ? twoDigits(time.second()) : QString::number(time.second());
            i += std::min(n, 2);
            continue;
        case 'z':
            out += n >= 3 ? QString::number(time.msec()).rightJustified(3, u'0')
                          : QString::number(time.msec());
            i += n >= 3 ? 3 : 1;
            continue;
        case 't':
            out += locale.toString(time, n >= 2 ? QLocale::LongFormat : QLocale::ShortFormat);
            i += std::min(n, 2);
            continue;
        default:
            break;
        }
        if (c == u'/')
            out += dateSeparator;
        else if (c == u':')
            out += timeSeparator;
        else
            out += c;
        if (!c.isSpace() && c != u':')
            afterHour = false;
        ++i;
    }
    return out;
}
