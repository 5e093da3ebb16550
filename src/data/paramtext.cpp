/*
 * Converts between the text in an edit and the typed value of a query parameter. ParamFromText
 * picks a reader by the parameter's data type, and each reader returns an empty optional for text
 * it cannot take, so a parameter is set only after the conversion succeeded. Dates and times go
 * through a small scanner that consumes the text piece by piece in the locale's order, with Qt's
 * own date formats as fallback. ParamDisplayText goes the other way and picks formats that these
 * readers accept again. SetParamFromText joins this to an edit and reacts to a refusal with a beep
 * and the focus.
 */
#include "data/paramtext.h"

#include "platform/db/params.h"
#include "platform/dialogs/dialogs.h"

#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QTime>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Numbers as the user types them: the locale's decimal separator, no thousands separators (so
// "3,5" is no number where the point separates decimals).
QLocale TypingLocale(const QLocale& locale)
{
    QLocale result = locale;
    // The new option is added to those already set, so the locale's other number settings stay in
    // force.
    result.setNumberOptions(result.numberOptions() | QLocale::RejectGroupSeparator);
    return result;
}

std::optional<qint64> ReadInteger(const QString& text, const QLocale& locale, qint64 minimum,
                                  qint64 maximum)
{
    bool ok = false;
    const qint64 value = TypingLocale(locale).toLongLong(text.trimmed(), &ok);
    // The range is checked in 64 bits, before the caller narrows the value: 40000 for a small
    // integer is refused here instead of wrapping to a negative number.
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

std::optional<double> ReadFloat(const QString& text, const QLocale& locale)
{
    bool ok = false;
    const double value = TypingLocale(locale).toDouble(text.trimmed(), &ok);
    // QLocale also reads texts such as "inf" and "nan" as numbers; they are refused.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The value in the fixed-point type of four decimals, rounded half to even as the conversion
// to it rounds; nothing when it does not fit 64 bits.
std::optional<double> ReadFixedPoint(const QString& text, const QLocale& locale)
{
    const std::optional<double> value = ReadFloat(text, locale);
    if (!value)
        return std::nullopt;
    // With the default rounding mode 0.03125 becomes 312.5, then 312 and 0.0312, while 0.09375
    // becomes 937.5, then 938 and 0.0938.
    const double scaled = std::nearbyint(*value * 10000.0);
    // Multiplying a huge finite number can overflow to infinity, which this test refuses too. The
    // largest magnitude that passes is about 9.22e14.
    if (!(std::fabs(scaled) < 0x1p63))
        return std::nullopt;
    return scaled / 10000.0;
}

std::optional<bool> ReadBoolean(const QString& text)
{
    // The words are the same in every locale and must match as a whole. They include the "True"
    // and "False" that ParamDisplayText writes.
    const QString t = text.trimmed();
    for (const char* word : {"true", "t", "yes", "y", "1"})
        if (t.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    for (const char* word : {"false", "f", "no", "n", "0"})
        if (t.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return false;
    return std::nullopt;
}

// A cursor over the typed text.
struct TScanner
{
    // A reference, not a copy: the text must outlive the scanner.
    const QString& text;
    // A reading step that fails moves this past blanks at most, so another alternative can be
    // tried from the same place.
    qsizetype pos = 0;

    void SkipBlanks()
    {
        while (pos < text.size() && text.at(pos).isSpace())
            ++pos;
    }
    bool AtEnd()
    {
        SkipBlanks();
        return pos >= text.size();
    }
    // Up to `maxDigits` digits; their count in `digits`.
    std::optional<int> Number(int maxDigits, int* digits = nullptr)
    {
        SkipBlanks();
        int value = 0;
        int count = 0;
        // The digit limit also keeps the value from overflowing. Digits beyond it stay in the
        // text, so "20240305" read with a limit of 4 gives 2024 and leaves "0305" for the next
        // step.
        while (pos < text.size() && count < maxDigits && text.at(pos).isDigit()) {
            value = value * 10 + text.at(pos).digitValue();
            ++pos;
            ++count;
        }
        // Written on failure too, as 0.
        if (digits)
            *digits = count;
        if (count == 0)
            return std::nullopt;
        return value;
    }
    bool Char(QChar c)
    {
        SkipBlanks();
        if (pos < text.size() && text.at(pos) == c) {
            ++pos;
            return true;
        }
        return false;
    }
    bool Word(const QString& word)
    {
        SkipBlanks();
        // An empty word would match everywhere, so a locale without a morning or afternoon text
        // would otherwise find its marker in any time.
        if (word.isEmpty() || text.mid(pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        pos += word.size();
        return true;
    }
};

// The first separator of a format ("dd.MM.yyyy" -> '.'), skipping letters, blanks and quotes.
QChar FormatSeparator(const QString& format, QChar fallback)
{
    for (const QChar c : format)
        if (!c.isLetter() && !c.isSpace() && c != u'\'')
            return c;
    return fallback;
}

// A two-digit year lies within 50 years before and 49 after this year.
int FullYear(int year, int digits)
{
    // The number of typed digits decides, not the value: "0024" stays the year 24.
    if (digits > 2)
        return year;
    const int now = QDate::currentDate().year();
    // Were this year 2024, 73 would give 2073, just inside the limit, and 74 would give 2074,
    // beyond it, and so become 1974. The other branch matters late in a century: in 2060, 5 gives
    // 2005 and then 2105.
    int result = now - now % 100 + year;
    if (result > now + 49)
        result -= 100;
    else if (result < now - 50)
        result += 100;
    return result;
}

// A date in the order of the locale's short date format (day, month and year numbers with its
// separator); a missing year is this year.
std::optional<QDate> ScanDate(TScanner& scan, const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const QChar separator = FormatSeparator(format, u'/');
    QString order; // "dMy" in the format's order
    for (const QChar c : format) {
        // Only the capital M stands for the month in a Qt format; d and y are taken in either
        // case. "yyyy-MM-dd" thus gives "yMd".
        const QChar letter = c == u'M' ? c : c.toLower();
        if ((letter == u'd' || letter == u'M' || letter == u'y') && !order.contains(letter))
            order.append(letter);
    }
    // A format lacking one of the three parts gives no usable order, so month, day, year is
    // assumed.
    if (order.size() != 3)
        order = QStringLiteral("Mdy");

    int numbers[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int count = 0;
    while (count < 3) {
        // No separator ends the date, which lets ReadDateTime go on with a time: in "5.3 14:30"
        // two numbers are read and the scanner stops before 14. A separator that is there must be
        // followed by a number, unless three have been read.
        if (count > 0 && !scan.Char(separator))
            break;
        const std::optional<int> number = scan.Number(4, &digits[count]);
        if (!number)
            return std::nullopt;
        numbers[count++] = *number;
    }
    // A closing separator, as some formats have ("5.3.2024.").
    if (count == 3)
        scan.Char(separator);
    if (count < 2)
        return std::nullopt;
    int day = 0, month = 0, year = QDate::currentDate().year();
    if (count == 2) {
        // Without a year the other two keep their order: "yMd" becomes "Md", so "3-5" is 5 March.
        const QString dayMonth = QString(order).remove(u'y');
        day = numbers[dayMonth.indexOf(u'd')];
        month = numbers[dayMonth.indexOf(u'M')];
    } else {
        day = numbers[order.indexOf(u'd')];
        month = numbers[order.indexOf(u'M')];
        const int y = order.indexOf(u'y');
        year = FullYear(numbers[y], digits[y]);
    }
    // Ranges are left to QDate, which refuses a month of 13 or 30 February. A 29 February typed
    // without a year is taken only when this year is a leap year.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Hours and minutes, optionally seconds and milliseconds, and a morning or afternoon marker.
std::optional<QTime> ScanTime(TScanner& scan, const QLocale& locale)
{
    const QChar separator = FormatSeparator(locale.timeFormat(QLocale::ShortFormat), u':');
    // The colon is accepted in every locale, next to the locale's own separator.
    auto timeSeparator = [&] { return scan.Char(separator) || scan.Char(u':'); };
    const std::optional<int> hour = scan.Number(2);
    if (!hour)
        return std::nullopt;
    int minute = 0, second = 0, msec = 0;
    bool hasMinutes = false;
    if (timeSeparator()) {
        const std::optional<int> m = scan.Number(2);
        if (!m)
            return std::nullopt;
        minute = *m;
        hasMinutes = true;
        if (timeSeparator()) {
            const std::optional<int> s = scan.Number(2);
            if (!s)
                return std::nullopt;
            second = *s;
            if (scan.Char(locale.decimalPoint().at(0)) || scan.Char(u'.')) {
                int digits = 0;
                const std::optional<int> z = scan.Number(3, &digits);
                if (!z)
                    return std::nullopt;
                // Fractions of a second: ".5" is half a second.
                msec = *z * (digits == 1 ? 100 : digits == 2 ? 10 : 1);
            }
        }
    }
    int h = *hour;
    const bool am = scan.Word(locale.amText()) || scan.Word(QStringLiteral("AM"));
    // The afternoon marker is looked for only when no morning marker was consumed.
    const bool pm = !am && (scan.Word(locale.pmText()) || scan.Word(QStringLiteral("PM")));
    if (am || pm) {
        // With a marker the hour is on the 12-hour clock, so 0 and 13 are refused. The remainder
        // sends 12 to 0 first: 12 AM is 0, 12 PM is 12 and 3 PM is 15.
        if (h < 1 || h > 12)
            return std::nullopt;
        h = h % 12 + (pm ? 12 : 0);
    } else if (!hasMinutes) {
        // A bare number such as "14" is too little for a time; "2 PM" or "14:00" will do.
        return std::nullopt;
    }
    const QTime time(h, minute, second, msec);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

template <class T> std::optional<T> Whole(std::optional<T> value, TScanner& scan)
{
    // The scan has already run as the argument when this checks the rest, so trailing blanks pass
    // but leftover characters refuse the whole text.
    if (value && scan.AtEnd())
        return value;
    return std::nullopt;
}

std::optional<QDate> ReadDate(const QString& text, const QLocale& locale)
{
    TScanner scan{text};
    // The scan goes before Qt's formats so that a two-digit year gets its century from FullYear.
    // "2024-03-05" fails here in a locale with day, month and year separated by points, and is
    // read as an ISO date at the end.
    if (auto date = Whole(ScanDate(scan, locale), scan))
        return date;
    for (auto format : {QLocale::LongFormat, QLocale::ShortFormat}) {
        const QDate date = locale.toDate(text.trimmed(), format);
        if (date.isValid())
            return date;
    }
    const QDate iso = QDate::fromString(text.trimmed(), Qt::ISODate);
    if (iso.isValid())
        return iso;
    return std::nullopt;
}

std::optional<QTime> ReadTime(const QString& text, const QLocale& locale)
{
    TScanner scan{text};
    return Whole(ScanTime(scan, locale), scan);
}

std::optional<QDateTime> ReadDateTime(const QString& text, const QLocale& locale)
{
    TScanner scan{text};
    if (const std::optional<QDate> date = ScanDate(scan, locale)) {
        // A date alone means midnight. If something follows that is no time, the whole text is
        // tried again with the formats below.
        if (scan.AtEnd())
            return QDateTime(*date, QTime(0, 0));
        if (auto time = Whole(ScanTime(scan, locale), scan))
            return QDateTime(*date, *time);
    }
    for (auto format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDateTime value = locale.toDateTime(text.trimmed(), format);
        if (value.isValid())
            return value;
    }
    const QDateTime iso = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (iso.isValid())
        return iso;
    // Catches what only ReadDate knows, such as a date in the long format without a time.
    if (const std::optional<QDate> date = ReadDate(text, locale))
        return QDateTime(*date, QTime(0, 0));
    return std::nullopt;
}

} // namespace

bool ParamFromText(const QString& text, TParam& param, const QLocale& locale)
{
    // True means "not refused" rather than "stored": empty text, and a data type without a case
    // below, leave the parameter as it is and still give true.
    if (text.isEmpty())
        return true;
    switch (param.DataType()) {
    case ftString:
        // The text is stored as typed, blanks at both ends included, unlike the other types, whose
        // readers skip them.
        param.SetAsString(text);
        return true;
    case ftSmallint:
        if (const auto value = ReadInteger(text, locale, -32768, 32767)) {
            param.SetAsSmallInt(qint16(*value));
            return true;
        }
        return false;
    case ftInteger:
        if (const auto value = ReadInteger(text, locale, std::numeric_limits<qint32>::min(),
                                           std::numeric_limits<qint32>::max())) {
            param.SetAsInteger(qint32(*value));
            return true;
        }
        return false;
    case ftWord:
        if (const auto value = ReadInteger(text, locale, 0, 65535)) {
            param.SetAsWord(quint16(*value));
            return true;
        }
        return false;
    case ftBoolean:
        if (const auto value = ReadBoolean(text)) {
            param.SetAsBoolean(*value);
            return true;
        }
        return false;
    case ftFloat:
        if (const auto value = ReadFloat(text, locale)) {
            param.SetAsFloat(*value);
            return true;
        }
        return false;
    case ftCurrency:
        if (const auto value = ReadFixedPoint(text, locale)) {
            param.SetAsCurrency(*value);
            return true;
        }
        return false;
    case ftBCD:
        if (const auto value = ReadFixedPoint(text, locale)) {
            param.SetAsBCD(*value);
            return true;
        }
        return false;
    case ftDate:
        if (const auto value = ReadDate(text, locale)) {
            param.SetAsDate(*value);
            return true;
        }
        return false;
    case ftTime:
        if (const auto value = ReadTime(text, locale)) {
            param.SetAsTime(*value);
            return true;
        }
        return false;
    case ftDateTime:
        if (const auto value = ReadDateTime(text, locale)) {
            param.SetAsDateTime(*value);
            return true;
        }
        return false;
    default:
        return true;
    }
}

QString ParamDisplayText(const TParam& param, const QLocale& locale)
{
    const QVariant value = param.Value();
    if (value.isNull())
        return QString();
    QLocale plain = locale;
    // The readers refuse thousands separators, so a shown 1,234.5 could not be stored again; it is
    // written as 1234.5.
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    // Two-digit years would read back in another century.
    const QString dateFormat = [&] {
        QString format = locale.dateFormat(QLocale::ShortFormat);
        // The test for four letters comes first, as replacing inside "yyyy" would double it.
        // "dd.MM.yy" becomes "dd.MM.yyyy".
        if (!format.contains(QLatin1String("yyyy")))
            format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        return format;
    }();
    auto timeText = [&](const QTime& time) {
        QString format = locale.timeFormat(QLocale::ShortFormat);
        // Short time formats usually have no seconds, so they are added only when there are some
        // to lose: "HH:mm" becomes "HH:mm:ss.zzz" for 14:30:15.250, a form ScanTime reads back. A
        // format without "mm" is used unchanged.
        if (time.second() != 0 || time.msec() != 0) {
            const qsizetype minutes = format.indexOf(QLatin1String("mm"));
            if (minutes >= 0)
                format.insert(minutes + 2,
                              time.msec() != 0 ? QLatin1String(":ss.zzz") : QLatin1String(":ss"));
        }
        return locale.toString(time, format);
    };
    // The type of the stored value decides here, not the parameter's data type.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        // Fifteen significant digits hide binary rounding noise: the sum of 0.1 and 0.2 shows as
        // 0.3.
        return plain.toString(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return locale.toString(value.toDate(), dateFormat);
    case QMetaType::QTime:
        return timeText(value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        const QString date = locale.toString(dateTime.date(), dateFormat);
        // Midnight is left out, and ReadDateTime turns a date alone back into midnight.
        return dateTime.time() == QTime(0, 0) ? date : date + u' ' + timeText(dateTime.time());
    }
    default:
        return param.AsString();
    }
}

bool SetParamFromText(QLineEdit* edit, TParam* param)
{
    // Without an edit or a parameter there is nothing to refuse, so callers can go on.
    if (!edit || !param)
        return true;
    if (edit->text().isEmpty()) {
        edit->clear();
        return true;
    }
    if (ParamFromText(edit->text(), *param))
        return true;
    // The parameter still holds its former value here, since a failed conversion never reaches a
    // setter.
    MessageBeep();
    edit->setFocus();
    return false;
}
