/*
 * Turns a date and time mask into a list of tokens once, then writes values by walking that list.
 * The TDateMask constructor settles what depends on neighbouring letters, such as month or minute,
 * and Format only looks up the value's parts and the locale's texts. FormatDateTime joins the two
 * and keeps parsed masks per thread. A mask holds nothing of the value or the locale, so one
 * parsed mask serves any number of calls.
 */
#include "dateformat.h"

#include "maskcache.h"

#include <optional>

namespace {

// Length of the run of one letter starting at i, in either case. Only the text is folded, so c has
// to be lower case already.
int countRun(const QString& s, int i, QChar c)
{
    int n = 0;
    while (i + n < s.size() && s.at(i + n).toLower() == c)
        ++n;
    return n;
}

bool startsWithNoCase(const QString& s, int i, QLatin1StringView what)
{
    // Near the end of the text the slice is shorter than the word and so does not match; no
    // separate length check is needed.
    return QStringView(s).mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// A number with at least `width` digits, as QString::number(v).rightJustified(width, u'0').
void appendNumber(QString& out, int v, int width = 1)
{
    // Whatever the five-character buffer below cannot hold, and negative values, take the slower
    // route.
    if (v < 0 || v > 99999 || width > 5) {
        out += QString::number(v).rightJustified(width, u'0');
        return;
    }
    char digits[5];
    int n = 0;
    // Digits come out lowest first and are written back in reverse. The loop runs at least once so
    // that 0 gives one digit; 7 with width 2 stores '7', then the padding '0', and comes out as
    // 07.
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v > 0);
    while (n < width)
        digits[n++] = '0';
    while (n > 0)
        out += QLatin1Char(digits[--n]);
}

// Shared by the empty mask and the letter c. A value at exactly midnight is taken as a date alone
// and gets no time.
QString defaultText(const QDateTime& value, const QLocale& locale)
{
    QString text = locale.toString(value.date(), QLocale::ShortFormat);
    if (value.time() != QTime(0, 0))
        text += u' ' + locale.toString(value.time(), QLocale::LongFormat);
    return text;
}

QString dateSeparatorOf(const QLocale& locale)
{
    // The separator is the first character of the locale's short pattern that is not a letter:
    // dd.MM.yyyy gives a point. A pattern of letters alone falls back to a slash.
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    for (const QChar c : shortDate)
        if (!c.isLetter())
            return QString(c);
    return QStringLiteral("/");
}

QString timeSeparatorOf(const QLocale& locale)
{
    const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
    // Spaces are passed over as well, so a pattern that begins with a marker and a space still
    // yields the character between hour and minute.
    for (const QChar c : shortTime)
        if (!c.isLetter() && !c.isSpace())
            return QString(c);
    return QStringLiteral(":");
}

} // namespace

// Reads the mask from left to right. Quoted text goes first, then the 12-hour markers, then runs
// of letters, and what remains is a separator or plain text. Each branch moves i past what it
// used.
TDateMask::TDateMask(const QString& format)
{
    m_empty = format.isEmpty();
    // One marker switches each hour in the mask to the 12-hour clock, whether it stands before or
    // after that hour, so this is a property of the mask and not of a token.
    m_twelveHour = format.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                   format.contains(QLatin1String("a/p"), Qt::CaseInsensitive) ||
                   format.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
    bool afterHour = false;
    int i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        const QChar lc = c.toLower();
        if (c == u'\'' || c == u'"') {
            const qsizetype end = format.indexOf(c, i + 1);
            // A quote that is never closed takes the rest of the mask as text; i then lands past
            // the end and the loop stops.
            const int stop = end < 0 ? int(format.size()) : int(end);
            AddText(format.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        // The markers have to be tried before the single letters, or the m in am/pm would be read
        // as a month. The case of the first letter alone decides the case of the output.
        if (startsWithNoCase(format, i, QLatin1String("am/pm"))) {
            Add(Part::AmPm, false, c.isUpper());
            i += 5;
            continue;
        }
        if (startsWithNoCase(format, i, QLatin1String("a/p"))) {
            Add(Part::AP, false, c.isUpper());
            i += 3;
            continue;
        }
        if (startsWithNoCase(format, i, QLatin1String("ampm"))) {
            Add(Part::LocaleAmPm);
            i += 4;
            continue;
        }
        const int n = countRun(format, i, lc);
        // Another letter between an hour and an m breaks the tie, so the m in "hh:nn mm" is a
        // month. Quoted text and markers have left the loop body by now and keep the tie.
        if (lc != u'm' && lc != u'h' && c.isLetter())
            afterHour = false;
        switch (lc.unicode()) {
        case 'c':
            Add(Part::Default);
            i += 1;
            continue;
        case 'd': {
            static constexpr Part byCount[] = {Part::Day,          Part::Day,
                                               Part::DayShortName, Part::DayLongName,
                                               Part::ShortDate,    Part::LongDate};
            // The run length picks the part, and a run longer than six starts again: seven d give
            // the long date followed by the day number.
            Add(byCount[std::min(n, 6) - 1], n == 2);
            i += std::min(n, 6);
            continue;
        }
        case 'm':
            // One or two m right after an hour are minutes, as in hh:mm. Three or more are a month
            // name even there. The flag is then cleared, so a later mm in the same mask is a month
            // again.
            if (afterHour && n <= 2)
                Add(Part::Minute, n == 2);
            else if (n >= 4)
                Add(Part::MonthLongName);
            else if (n == 3)
                Add(Part::MonthShortName);
            else
                Add(Part::Month, n == 2);
            afterHour = false;
            i += std::min(n, 4);
            continue;
        case 'y':
            // Three y count as four and give the full year. Five y are read as four and one, which
            // writes the full year and then the two-digit year.
            Add(n >= 3 ? Part::LongYear : Part::Year);
            i += n >= 3 ? std::min(n, 4) : n;
            continue;
        case 'h':
            Add(Part::Hour, n >= 2);
            afterHour = true;
            i += std::min(n, 2);
            continue;
        case 'n':
            Add(Part::Minute, n >= 2);
            i += std::min(n, 2);
            continue;
        case 's':
            Add(Part::Second, n >= 2);
            i += std::min(n, 2);
            continue;
        case 'z':
            Add(Part::Millisecond, n >= 3);
            i += n >= 3 ? 3 : 1;
            continue;
        case 't':
            Add(n >= 2 ? Part::LongTime : Part::ShortTime);
            i += std::min(n, 2);
            continue;
        default:
            break;
        }
        if (c == u'/')
            Add(Part::DateSeparator);
        else if (c == u':')
            Add(Part::TimeSeparator);
        else
            AddText(QString(c));
        // Only spaces and colons may stand between the hour and its minutes: the mm in h:mm is a
        // minute, in h-mm a month.
        if (!c.isSpace() && c != u':')
            afterHour = false;
        ++i;
    }
}

void TDateMask::Add(Part part, bool twoDigits, bool upper)
{
    Token token;
    token.part = part;
    token.twoDigits = twoDigits;
    token.upper = upper;
    m_tokens.append(token);
}

void TDateMask::AddText(const QString& text)
{
    // Neighbouring pieces of text join into one token, so a run of plain characters costs Format
    // one append. The length is summed for the reservation there.
    if (m_tokens.isEmpty() || m_tokens.constLast().part != Part::Text)
        Add(Part::Text);
    m_tokens.last().text += text;
    m_textLength += text.size();
}

QString TDateMask::Format(const QDateTime& value, const QLocale& locale) const
{
    if (!value.isValid())
        return QString();
    if (m_empty)
        return defaultText(value, locale);
    const QDate date = value.date();
    const QTime time = value.time();
    // The separators are looked up when first needed and kept for this call only, because the next
    // call may bring another locale.
    std::optional<QString> dateSeparator;
    std::optional<QString> timeSeparator;
    QString out;
    // Four characters per token is an estimate; a longer result simply grows.
    out.reserve(m_textLength + 4 * m_tokens.size());
    for (const Token& token : m_tokens) {
        switch (token.part) {
        case Part::Text:
            out += token.text;
            break;
        case Part::DateSeparator:
            if (!dateSeparator)
                dateSeparator = dateSeparatorOf(locale);
            out += *dateSeparator;
            break;
        case Part::TimeSeparator:
            if (!timeSeparator)
                timeSeparator = timeSeparatorOf(locale);
            out += *timeSeparator;
            break;
        case Part::Default:
            out += defaultText(value, locale);
            break;
        case Part::Day:
            appendNumber(out, date.day(), token.twoDigits ? 2 : 1);
            break;
        case Part::DayShortName:
            out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            break;
        case Part::DayLongName:
            out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            break;
        case Part::ShortDate:
            out += locale.toString(date, QLocale::ShortFormat);
            break;
        case Part::LongDate:
            out += locale.toString(date, QLocale::LongFormat);
            break;
        case Part::Month:
            appendNumber(out, date.month(), token.twoDigits ? 2 : 1);
            break;
        case Part::MonthShortName:
            out += locale.monthName(date.month(), QLocale::ShortFormat);
            break;
        case Part::MonthLongName:
            out += locale.monthName(date.month(), QLocale::LongFormat);
            break;
        case Part::Year:
            // Two digits in any case: 2005 gives 05.
            appendNumber(out, date.year() % 100, 2);
            break;
        case Part::LongYear:
            appendNumber(out, date.year(), 4);
            break;
        case Part::Hour: {
            int hour = time.hour();
            if (m_twelveHour) {
                // On the 12-hour clock 0 and 12 both show as 12, and 13 shows as 1.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            appendNumber(out, hour, token.twoDigits ? 2 : 1);
            break;
        }
        case Part::Minute:
            appendNumber(out, time.minute(), token.twoDigits ? 2 : 1);
            break;
        case Part::Second:
            appendNumber(out, time.second(), token.twoDigits ? 2 : 1);
            break;
        case Part::Millisecond:
            // For milliseconds the flag means three digits: 7 gives 007 with zzz and 7 with z.
            appendNumber(out, time.msec(), token.twoDigits ? 3 : 1);
            break;
        case Part::ShortTime:
            out += locale.toString(time, QLocale::ShortFormat);
            break;
        case Part::LongTime:
            out += locale.toString(time, QLocale::LongFormat);
            break;
        case Part::AmPm:
            if (time.hour() < 12)
                out += token.upper ? QLatin1String("AM") : QLatin1String("am");
            else
                out += token.upper ? QLatin1String("PM") : QLatin1String("pm");
            break;
        case Part::AP:
            if (time.hour() < 12)
                out += token.upper ? u'A' : u'a';
            else
                out += token.upper ? u'P' : u'p';
            break;
        case Part::LocaleAmPm:
            out += time.hour() < 12 ? locale.amText() : locale.pmText();
            break;
        }
    }
    return out;
}

QString FormatDateTime(const QString& format, const QDateTime& value, const QLocale& locale)
{
    if (!value.isValid())
        return QString();
    // One cache per thread needs no lock. The key is the mask text alone, which is enough because
    // the locale is handed to Format on each call.
    thread_local TMaskCache<TDateMask> cache;
    if (const TDateMask* mask = cache.Find(format))
        return mask->Format(value, locale);
    // When the cache has no mask to offer, one is parsed for this call only.
    return TDateMask(format).Format(value, locale);
}
