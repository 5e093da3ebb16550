#pragma once

#include <QDateTime>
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
QString FormatDateTime(const QString& format, const QDateTime& value,
                       const QLocale& locale = QLocale());
