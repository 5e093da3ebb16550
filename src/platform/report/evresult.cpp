/*
 * Builds the typed values of the expression language and converts them to and from QVariant, text
 * and date-time numbers. The factory functions set the kind and the one payload member that
 * belongs to it; the As functions switch on the kind to read it back. Dates share the double
 * payload with plain numbers, and error messages share the string payload. The free functions at
 * the end turn numbers into Qt dates and back, and read typed text.
 */
#include "evresult.h"

#include <cmath>
#include <limits>

namespace {

const QDate kDateBase(1899, 12, 30);
constexpr double kMinDate = -693593.0; // 1 January 0001
constexpr double kMaxDate = 2958466.0; // 1 January 10000
// A double, so that dividing milliseconds by it keeps the fraction: 43200000 / 86400000 gives 0.5,
// noon.
constexpr double kMsPerDay = 86400000.0;

QLocale plainLocale(const QLocale& locale)
{
    QLocale result = locale;
    // Replaces all number options of the copy; the caller's locale keeps its own.
    result.setNumberOptions(QLocale::OmitGroupSeparator);
    return result;
}

} // namespace

TQREvResult TQREvResult::Bool(bool value)
{
    TQREvResult r;
    r.m_kind = TQREvResultType::resBool;
    r.m_bool = value;
    return r;
}

TQREvResult TQREvResult::Int(qint64 value)
{
    TQREvResult r;
    r.m_kind = TQREvResultType::resInt;
    r.m_int = value;
    return r;
}

TQREvResult TQREvResult::Double(double value)
{
    TQREvResult r;
    r.m_kind = TQREvResultType::resDouble;
    r.m_double = value;
    return r;
}

TQREvResult TQREvResult::String(QString value)
{
    TQREvResult r;
    r.m_kind = TQREvResultType::resString;
    r.m_string = std::move(value);
    return r;
}

TQREvResult TQREvResult::Date(double dateTime)
{
    TQREvResult r;
    r.m_kind = TQREvResultType::resDate;
    r.m_double = dateTime;
    return r;
}

TQREvResult TQREvResult::Error(QString message)
{
    TQREvResult r;
    r.m_kind = TQREvResultType::resError;
    r.m_string = std::move(message);
    return r;
}

TQREvResult TQREvResult::Null(TQREvResultType kind)
{
    TQREvResult r;
    // A null is never an error: IsError looks at the kind alone, so a null of the error kind would
    // read as a failure.
    r.m_kind = kind == TQREvResultType::resError ? TQREvResultType::resString : kind;
    r.m_null = true;
    return r;
}

TQREvResult TQREvResult::FromVariant(const QVariant& value)
{
    // The kind is settled before the null test below, so that an empty field still carries the
    // kind of its column. Types not listed become strings.
    const int type = value.metaType().id();
    TQREvResultType kind = TQREvResultType::resString;
    switch (type) {
    case QMetaType::Bool:
        kind = TQREvResultType::resBool;
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        kind = TQREvResultType::resInt;
        break;
    case QMetaType::ULongLong: {
        if (value.isNull())
            return Null(TQREvResultType::resInt);
        // The upper half of the unsigned range does not fit qint64: 9223372036854775808 becomes a
        // Double, where a cast would turn it negative.
        const qulonglong u = value.toULongLong();
        return u > qulonglong(std::numeric_limits<qint64>::max()) ? Double(double(u))
                                                                  : Int(qint64(u));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        kind = TQREvResultType::resDouble;
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        kind = TQREvResultType::resDate;
        break;
    default:
        break;
    }
    if (!value.isValid() || value.isNull())
        return Null(kind);
    switch (kind) {
    case TQREvResultType::resBool:
        return Bool(value.toBool());
    case TQREvResultType::resInt:
        return Int(value.toLongLong());
    case TQREvResultType::resDouble:
        return Double(value.toDouble());
    case TQREvResultType::resDate:
        if (type == QMetaType::QDate)
            return Date(DateToNumber(value.toDate()));
        // A time alone is a fraction of day 0: 06:00 is 21600000 ms, which gives 0.25.
        if (type == QMetaType::QTime)
            return Date(value.toTime().msecsSinceStartOfDay() / kMsPerDay);
        return Date(DateTimeToNumber(value.toDateTime()));
    default:
        return String(value.toString());
    }
}

qint64 TQREvResult::AsInt() const
{
    switch (m_kind) {
    case TQREvResultType::resInt:
        return m_int;
    case TQREvResultType::resBool:
        return m_bool ? 1 : 0;
    case TQREvResultType::resDouble:
    case TQREvResultType::resDate: {
        // Cuts towards zero, so 2.9 gives 2 and -2.9 gives -2; a date loses its time part.
        const double t = std::trunc(m_double);
        // Written as a negated range so that NaN, which fails both comparisons, also gives 0. The
        // bounds lie just inside the qint64 range, because casting a double beyond it is
        // undefined.
        if (!(t > -9.2e18 && t < 9.2e18))
            return 0;
        return qint64(t);
    }
    default:
        return 0;
    }
}

double TQREvResult::AsDouble() const
{
    switch (m_kind) {
    case TQREvResultType::resInt:
        return double(m_int);
    case TQREvResultType::resDouble:
    case TQREvResultType::resDate:
        return m_double;
    case TQREvResultType::resBool:
        return m_bool ? 1 : 0;
    default:
        return 0;
    }
}

QString TQREvResult::AsString(const QLocale& locale) const
{
    // Tested first, since a null still holds default payloads and would otherwise print as 0 or
    // False.
    if (m_null)
        return QString();
    switch (m_kind) {
    case TQREvResultType::resBool:
        return m_bool ? QStringLiteral("True") : QStringLiteral("False");
    case TQREvResultType::resInt:
        return QString::number(m_int);
    case TQREvResultType::resDouble:
        if (std::isnan(m_double))
            return QStringLiteral("NAN");
        if (std::isinf(m_double))
            return m_double > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3. The decimal
        // separator is the locale's.
        return plainLocale(locale).toString(m_double, 'g', 15);
    case TQREvResultType::resDate: {
        const QDateTime dt = DateTimeFromNumber(m_double);
        if (!dt.isValid())
            return QString();
        const double days = std::floor(m_double);
        // Day 0 with a fraction counts as a time only, so 0.25 prints 06:00 in the locale's form.
        // Exactly 0 falls through to the next test and prints as the date 30 December 1899.
        if (days == 0 && m_double != 0)
            return locale.toString(dt.time(), QLocale::ShortFormat);
        if (m_double == days)
            return locale.toString(dt.date(), QLocale::ShortFormat);
        return locale.toString(dt, QLocale::ShortFormat);
    }
    case TQREvResultType::resString:
    case TQREvResultType::resError:
        return m_string;
    }
    return QString();
}

QVariant TQREvResult::ToVariant() const
{
    // The kind is lost here: a null of any kind becomes an invalid QVariant.
    if (m_null)
        return QVariant();
    switch (m_kind) {
    case TQREvResultType::resBool:
        return m_bool;
    case TQREvResultType::resInt:
        return m_int;
    case TQREvResultType::resDouble:
        return m_double;
    case TQREvResultType::resDate:
        return DateTimeFromNumber(m_double);
    default:
        return m_string;
    }
}

QString TQREvResult::KindName(TQREvResultType kind)
{
    switch (kind) {
    case TQREvResultType::resBool:
        return QStringLiteral("Boolean");
    case TQREvResultType::resInt:
        return QStringLiteral("Integer");
    case TQREvResultType::resDouble:
        return QStringLiteral("Float");
    case TQREvResultType::resString:
        return QStringLiteral("String");
    case TQREvResultType::resDate:
        return QStringLiteral("Date");
    case TQREvResultType::resError:
        return QStringLiteral("Error");
    }
    return QString();
}

QDateTime DateTimeFromNumber(double value)
{
    // The negated test also turns NaN away before it can reach the integer casts.
    if (!(value >= kMinDate && value < kMaxDate))
        return QDateTime();
    // Floor, not truncation, keeps the time part positive before the base date: -1.25 is day -2
    // plus 0.75, 28 December 1899 18:00, the same split DateTimeToNumber adds up.
    const double days = std::floor(value);
    qint64 ms = qint64(std::llround((value - days) * kMsPerDay));
    qint64 dayOffset = qint64(days);
    // Rounding can reach a full day: 0.999999999999 gives 86400000 ms, which is no valid QTime. It
    // is carried into the next day at 00:00.
    if (ms >= qint64(kMsPerDay)) {
        ms -= qint64(kMsPerDay);
        ++dayOffset;
    }
    return QDateTime(kDateBase.addDays(dayOffset), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

double DateToNumber(QDate value)
{
    // An invalid date gives 0, the same number as 30 December 1899, so a caller that must tell
    // them apart has to check first.
    return value.isValid() ? double(kDateBase.daysTo(value)) : 0.0;
}

double DateTimeToNumber(const QDateTime& value)
{
    if (!value.isValid())
        return 0;
    return DateToNumber(value.date()) + value.time().msecsSinceStartOfDay() / kMsPerDay;
}

// Tries the forms in a fixed order and stops at the first that fits; a date without a time means
// midnight. `result` is written only on success.
bool TextToDateTime(const QString& text, const QLocale& locale, double& result)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    for (auto format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        // Checked at the top of each round, so text already read as ISO, or in the short form, is
        // not read again in another form.
        if (dt.isValid())
            break;
        dt = locale.toDateTime(t, format);
        if (!dt.isValid()) {
            const QDate d = locale.toDate(t, format);
            if (d.isValid())
                dt = QDateTime(d, QTime(0, 0));
        }
    }
    if (!dt.isValid())
        return false;
    result = DateTimeToNumber(dt);
    return true;
}

bool TextToNumber(const QString& text, const QLocale& locale, TQREvResult& result)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    // Whole numbers are tried first and stay exact as Int. One too large for qint64 fails here and
    // is read as a Double below.
    const qint64 i = t.toLongLong(&ok);
    if (ok) {
        result = TQREvResult::Int(i);
        return true;
    }
    // The point form comes before the locale's: "1.234" is 1.234 even where the point groups
    // thousands, while "1,5" fails here and is 1.5 in a locale with a decimal comma.
    double d = t.toDouble(&ok);
    if (!ok)
        d = plainLocale(locale).toDouble(t, &ok);
    // Qt also reads words such as "inf" and "nan" as numbers; they are refused here.
    if (!ok || !std::isfinite(d))
        return false;
    result = TQREvResult::Double(d);
    return true;
}
