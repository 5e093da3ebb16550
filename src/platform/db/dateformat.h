#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

// The class library's date and time masks, as a date field's DisplayFormat uses them
// (letters without regard to case):
//   d dd ddd dddd  day, two digits, short and long day name; ddddd dddddd short and long date
//   m mm mmm mmmm  month likewise (minutes when right after an hour)
//   yy yyyy  year     h hh  hour     n nn  minute     s ss  second     z zzz  milliseconds
//   am/pm a/p ampm  12-hour clock with the marker    c  short date and long time
//   t tt  short and long time    / :  the locale's separators    'x' "x"  literal text
// An empty mask gives `c`, without the time part when it is midnight.
// Parses each distinct mask once (see TDateMask) and keeps it in a small per-thread cache.
QString FormatDateTime(const QString& format, const QDateTime& value,
                       const QLocale& locale = QLocale());

// A date and time mask taken apart once into the parts it writes, each already told apart
// (a month from a minute, the 12-hour clock from the 24-hour one), so that formatting a value
// does not read the mask.
class TDateMask
{
public:
    explicit TDateMask(const QString& format);

    QString Format(const QDateTime& value, const QLocale& locale) const;

private:
    enum class Part : quint8 {
        Text,
        DateSeparator,
        TimeSeparator,
        Default,
        Day,
        DayShortName,
        DayLongName,
        ShortDate,
        LongDate,
        Month,
        MonthShortName,
        MonthLongName,
        Year,
        LongYear,
        Hour,
        Minute,
        Second,
        Millisecond,
        ShortTime,
        LongTime,
        AmPm,      // "am"/"pm" as written
        AP,        // "a"/"p" as written
        LocaleAmPm // the locale's own texts
    };
    struct Token
    {
        Part part = Part::Text;
        bool twoDigits = false; // Day, Month, Hour, Minute, Second; Millisecond: three
        bool upper = false;     // AmPm, AP
        QString text;           // Text
    };

    void Add(Part part, bool twoDigits = false, bool upper = false);
    void AddText(const QString& text);

    QList<Token> m_tokens;
    bool m_empty = true;
    bool m_twelveHour = false;
    qsizetype m_textLength = 0;
};
