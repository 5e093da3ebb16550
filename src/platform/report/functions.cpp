/*
 * Holds the functions an expression can call and the table that describes them. FindQRFunction
 * turns a name into an index in that table, and CallQRFunction uses the index to check and convert
 * the arguments before it runs the entry's implementation. Implementations therefore rely on
 * arguments of the declared kinds, with no errors and, unless the entry takes nulls, no nulls
 * among them. They report trouble by returning an error value. Aggregates and IF are in the table
 * too, but have no implementation to call. What a function knows of the run comes from TQRRunInfo.
 */
#include "functions.h"

#include "platform/db/dateformat.h"
#include "platform/db/numberformat.h"

#include <QHash>
#include <cmath>

namespace {

using R = TQREvResult;
using Kind = TQREvResultType;

// Longest text a function builds, so that no expression can ask for a huge allocation.
constexpr qsizetype kMaxText = 1 << 20;

// Using the run's fixed moment keeps DATE, TIME and NOW in step across the pages; the clock is
// read when that moment is not set.
double nowNumber(const TQRRunInfo& info)
{
    return DateTimeToNumber(info.Now.isValid() ? info.Now : QDateTime::currentDateTime());
}

// Turns infinity and NaN into an error that starts with the function's name, so they do not travel
// on through the expression.
R number(double value, const char* name)
{
    if (!std::isfinite(value))
        return R::Error(QString::fromLatin1(name) + QStringLiteral(": result out of range"));
    return R::Double(value);
}

// An integer result when the whole number fits, else a float.
R wholeNumber(double value)
{
    // The limits lie just inside the 64-bit range of about 9.22e18, because converting a double
    // beyond it is undefined. Callers pass values without a fraction, as the cast would cut it
    // off.
    if (value > -9.2e18 && value < 9.2e18)
        return R::Int(qint64(value));
    return R::Double(value);
}

QDateTime dateOf(const R& value)
{
    return DateTimeFromNumber(value.AsDate());
}

R dateOutOfRange()
{
    return R::Error(QStringLiteral("Date out of range"));
}

// --- Date and time ---

R fnDate(const R*, const TQRRunInfo& info)
{
    // Whole days are the integer part of the number and the time of day is the fraction, so floor
    // leaves midnight.
    return R::Date(std::floor(nowNumber(info)));
}
R fnTime(const R*, const TQRRunInfo& info)
{
    const double now = nowNumber(info);
    // Keeps the fraction alone, with day 0 in front: 0.75 stands for 18:00.
    return R::Date(now - std::floor(now));
}
R fnNow(const R*, const TQRRunInfo& info)
{
    return R::Date(nowNumber(info));
}

// Part is fixed in the table by the entry that uses it: 0 to 6 stand for year, month, day, day of
// the week, hour, minute and second.
template <int Part> R fnDatePart(const R* a, const TQRRunInfo&)
{
    const QDateTime dt = dateOf(a[0]);
    if (!dt.isValid())
        return dateOutOfRange();
    switch (Part) {
    case 0:
        return R::Int(dt.date().year());
    case 1:
        return R::Int(dt.date().month());
    case 2:
        return R::Int(dt.date().day());
    case 3:
        // Qt counts Monday as 1 and Sunday as 7, so 7 % 7 + 1 gives 1 and Saturday's 6 gives 7.
        return R::Int(dt.date().dayOfWeek() % 7 + 1); // Sunday is 1
    case 4:
        return R::Int(dt.time().hour());
    case 5:
        return R::Int(dt.time().minute());
    default:
        return R::Int(dt.time().second());
    }
}

// The format comes first and the date second, in line with "1SD" in the table.
R fnFormatDateTime(const R* a, const TQRRunInfo& info)
{
    const QDateTime value = DateTimeFromNumber(a[1].AsDate());
    if (!value.isValid())
        return dateOutOfRange();
    return R::String(FormatDateTime(a[0].AsString(info.Locale), value, info.Locale));
}

R fnStrToDate(const R* a, const TQRRunInfo& info)
{
    double value = 0;
    // The text is read by the rules of the run's locale; text that cannot be read is quoted in the
    // error.
    if (!TextToDateTime(a[0].AsString(info.Locale), info.Locale, value))
        return R::Error(QStringLiteral("'") + a[0].AsString(info.Locale) +
                        QStringLiteral("' is not a date"));
    return R::Date(value);
}

R fnEncodeDate(const R* a, const TQRRunInfo&)
{
    const qint64 y = a[0].AsInt(), m = a[1].AsInt(), d = a[2].AsInt();
    // The ranges are checked on the 64-bit values, before the casts to int could wrap a huge
    // number into a plausible one. QDate then refuses days a month does not have, such as 30
    // February.
    const QDate date = y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= 31
                           ? QDate(int(y), int(m), int(d))
                           : QDate();
    if (!date.isValid())
        return R::Error(QStringLiteral("ENCODEDATE: %1-%2-%3 is not a date").arg(y).arg(m).arg(d));
    return R::Date(DateToNumber(date));
}

R fnIncMonth(const R* a, const TQRRunInfo&)
{
    const QDateTime dt = dateOf(a[0]);
    const qint64 months = a[1].AsInt();
    // 120000 months are 10000 years, enough to cross the whole range of years 1 to 9999, and small
    // enough for the cast to int.
    if (!dt.isValid() || months < -120000 || months > 120000)
        return dateOutOfRange();
    // Qt moves a day that the new month lacks back to its last day, so 31 January plus one month
    // is the end of February. The time of day is kept.
    const QDate date = dt.date().addMonths(int(months));
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return dateOutOfRange();
    return R::Date(DateTimeToNumber(QDateTime(date, dt.time())));
}

// --- Maths ---

R fnAbs(const R* a, const TQRRunInfo&)
{
    // The smallest 64-bit integer has no positive counterpart, so it goes on to the float branch.
    if (a[0].Kind() == Kind::resInt && a[0].AsInt() != std::numeric_limits<qint64>::min())
        return R::Int(std::abs(a[0].AsInt()));
    return R::Double(std::fabs(a[0].AsDouble()));
}

R fnInt(const R* a, const TQRRunInfo&)
{
    if (a[0].Kind() == Kind::resInt)
        return a[0];
    // Cuts towards zero: -2.7 gives -2.
    return wholeNumber(std::trunc(a[0].AsDouble()));
}

R fnFrac(const R* a, const TQRRunInfo&)
{
    const double v = a[0].AsDouble();
    // The fraction keeps the sign of the number: -2.75 gives -0.75.
    return R::Double(v - std::trunc(v));
}

R fnRound(const R* a, const TQRRunInfo&)
{
    const qint64 digits = std::clamp<qint64>(a[1].AsInt(), -15, 15);
    // An integer has no decimals to round. With a negative count it does go on: ROUND(1250, -2)
    // scales to 12.5, rounds to 13 and returns 1300.
    if (a[0].Kind() == Kind::resInt && digits >= 0)
        return a[0];
    const double scale = std::pow(10.0, double(digits));
    // Rounded on 15 significant digits of the scaled value, so 2.675 gives 2.68.
    const double scaled = QString::number(a[0].AsDouble() * scale, 'g', 15).toDouble();
    // std::round takes halves away from zero, so a scaled 267.5 becomes 268 and -2.5 becomes -3.
    const double rounded = std::round(scaled) / scale;
    // Without decimals the result is an integer where it fits.
    if (digits <= 0)
        return wholeNumber(rounded);
    return number(rounded, "ROUND");
}

// The maths function is a template argument, so each use in the table becomes a plain function of
// its own that fits the entry.
template <double (*F)(double)> R fnMath(const R* a, const TQRRunInfo&)
{
    return number(F(a[0].AsDouble()), "function");
}

R fnSqrt(const R* a, const TQRRunInfo&)
{
    // Tested first, because std::sqrt would return NaN here.
    if (a[0].AsDouble() < 0)
        return R::Error(QStringLiteral("SQRT of a negative number"));
    return R::Double(std::sqrt(a[0].AsDouble()));
}

R fnLn(const R* a, const TQRRunInfo&)
{
    // Zero is refused too: its logarithm is minus infinity.
    if (a[0].AsDouble() <= 0)
        return R::Error(QStringLiteral("LN needs a number above zero"));
    return R::Double(std::log(a[0].AsDouble()));
}

R fnExp(const R* a, const TQRRunInfo&)
{
    // Overflows a double from about 710 upwards, which number() reports as out of range.
    return number(std::exp(a[0].AsDouble()), "EXP");
}

R fnPower(const R* a, const TQRRunInfo&)
{
    const double v = std::pow(a[0].AsDouble(), a[1].AsDouble());
    // NaN comes from cases such as a negative base with a fractional exponent. It has to be caught
    // before number(), which would call it out of range; zero raised to -1 is infinite and does
    // get that message.
    if (std::isnan(v))
        return R::Error(QStringLiteral("POWER: no real result"));
    return number(v, "POWER");
}

R fnPi(const R*, const TQRRunInfo&)
{
    return R::Double(M_PI);
}

R fnMod(const R* a, const TQRRunInfo&)
{
    // Covers both branches below; an integer remainder by zero is undefined.
    if (a[1].AsDouble() == 0)
        return R::Error(QStringLiteral("Division by zero"));
    if (a[0].Kind() == Kind::resInt && a[1].Kind() == Kind::resInt) {
        if (a[1].AsInt() == -1)
            return R::Int(0); // avoids the one overflowing case
        // The remainder takes the sign of the first argument, as fmod's does: -7 and 3 give -1.
        return R::Int(a[0].AsInt() % a[1].AsInt());
    }
    return R::Double(std::fmod(a[0].AsDouble(), a[1].AsDouble()));
}

// --- Database ---

R fnIsNull(const R* a, const TQRRunInfo&)
{
    // Works because its entry is marked as taking nulls; otherwise CallQRFunction would return
    // null before getting here.
    return R::Bool(a[0].IsNull());
}
R fnIfNull(const R* a, const TQRRunInfo&)
{
    // The result has the kind of whichever argument is returned, so the two need not match.
    return a[0].IsNull() ? a[1] : a[0];
}

// --- Logical ---

R fnTrue(const R*, const TQRRunInfo&)
{
    return R::Bool(true);
}
R fnFalse(const R*, const TQRRunInfo&)
{
    return R::Bool(false);
}

// --- Information ---

R fnPageNumber(const R*, const TQRRunInfo& info)
{
    return R::Int(info.PageNumber);
}
R fnPageCount(const R*, const TQRRunInfo& info)
{
    // Until the engine knows the real count, this returns the provisional one it keeps in the run
    // information.
    return R::Int(info.PageCount);
}
R fnColumnNumber(const R*, const TQRRunInfo& info)
{
    return R::Int(info.ColumnNumber);
}
R fnDetailNumber(const R*, const TQRRunInfo& info)
{
    return R::Int(info.DetailNumber);
}
R fnReportTitle(const R*, const TQRRunInfo& info)
{
    return R::String(info.ReportTitle);
}
R fnTypeOf(const R* a, const TQRRunInfo&)
{
    // Its entry takes nulls, so a null is answered with the name of its kind.
    return R::String(R::KindName(a[0].Kind()));
}

R fnIsNumeric(const R* a, const TQRRunInfo& info)
{
    if (a[0].IsNumber())
        return R::Bool(true);
    R converted;
    // Text is tried by actually converting it, and the number is thrown away. Dates and Booleans
    // give false.
    return R::Bool(a[0].Kind() == Kind::resString &&
                   TextToNumber(a[0].AsString(info.Locale), info.Locale, converted));
}

R fnIsDate(const R* a, const TQRRunInfo& info)
{
    if (a[0].Kind() == Kind::resDate)
        return R::Bool(true);
    double value = 0;
    return R::Bool(a[0].Kind() == Kind::resString &&
                   TextToDateTime(a[0].AsString(info.Locale), info.Locale, value));
}

// --- Other ---

R fnStr(const R* a, const TQRRunInfo& info)
{
    return R::String(a[0].AsString(info.Locale));
}
R fnUpper(const R* a, const TQRRunInfo& info)
{
    return R::String(a[0].AsString(info.Locale).toUpper());
}
R fnLower(const R* a, const TQRRunInfo& info)
{
    return R::String(a[0].AsString(info.Locale).toLower());
}
R fnTrim(const R* a, const TQRRunInfo& info)
{
    return R::String(a[0].AsString(info.Locale).trimmed());
}
R fnLength(const R* a, const TQRRunInfo& info)
{
    // Counts UTF-16 units, so a character outside the basic plane counts as two.
    return R::Int(a[0].AsString(info.Locale).size());
}

R fnCopy(const R* a, const TQRRunInfo& info)
{
    const QString s = a[0].AsString(info.Locale);
    // A start below 1 is moved to 1 without shortening the count: COPY('abc', -1, 2) gives 'ab'.
    const qint64 start = std::max<qint64>(a[1].AsInt(), 1);
    const qint64 count = a[2].AsInt();
    // Past this test the start lies within the text, and the count is capped at its length below,
    // so both fit the narrower type; mid() stops at the end of the text.
    if (count <= 0 || start > s.size())
        return R::String(QString());
    return R::String(s.mid(qsizetype(start - 1), qsizetype(std::min<qint64>(count, s.size()))));
}

R fnPos(const R* a, const TQRRunInfo& info)
{
    // The part comes first and the text to search second. indexOf gives -1 when nothing is found,
    // which the + 1 turns into 0. Case matters, and an empty part is found at 1.
    return R::Int(a[1].AsString(info.Locale).indexOf(a[0].AsString(info.Locale)) + 1);
}

R fnPretty(const R* a, const TQRRunInfo& info)
{
    // Small letters first, so that capitals inside a word are lost: "hELLO" becomes "Hello".
    QString s = a[0].AsString(info.Locale).toLower();
    bool start = true;
    for (QChar& c : s) {
        if (c.isLetter()) {
            if (start)
                c = c.toUpper();
            start = false;
        } else {
            // A digit or an apostrophe does not start a new word, so "2nd" stays as it is and
            // "don't" becomes "Don't".
            start = !c.isLetterOrNumber() && c != QLatin1Char('\'');
        }
    }
    return R::String(s);
}

R fnVal(const R* a, const TQRRunInfo& info)
{
    // A number needs no reading and keeps its kind, integer or float.
    if (a[0].IsNumber())
        return a[0];
    R result;
    if (!TextToNumber(a[0].AsString(info.Locale), info.Locale, result))
        return R::Error(QStringLiteral("'") + a[0].AsString(info.Locale) +
                        QStringLiteral("' is not a number"));
    return result;
}

R fnFormatNumeric(const R* a, const TQRRunInfo& info)
{
    return R::String(FormatFloat(a[0].AsString(info.Locale), a[1].AsDouble(), info.Locale));
}

R fnPad(const R* a, const TQRRunInfo& info)
{
    const QString s = a[0].AsString(info.Locale);
    const qint64 width = a[1].AsInt();
    // Tested before the blanks are allocated; the length check in CallQRFunction would come too
    // late for that.
    if (width > kMaxText)
        return R::Error(QStringLiteral("PADLEFT: width too large"));
    // A longer text is returned uncut, and a zero or negative width ends here too.
    if (width <= s.size())
        return R::String(s);
    return R::String(QString(qsizetype(width) - s.size(), QLatin1Char(' ')) + s);
}

// An entry's data string starts with its category digit, followed by one letter per argument:
// "2NN" is category 2 with two numbers. CallQRFunction enforces N, B and D; S and X accept any
// kind. In the description, the part before the bar shows how to write the call and the rest
// explains it.
QList<TQRFunctionEntry> buildLibrary()
{
    using F = TQRFunctionForm;
    using A = TQRAggregateKind;
    auto plain = [](const char* name, const char* description, const char* data,
                    TQRFunctionImpl impl) {
        return TQRFunctionEntry{name, description, data, impl};
    };
    // No implementation: a TQRAggregate collects the values, and the kind says how.
    auto aggregate = [](const char* name, const char* description, const char* data, A kind) {
        return TQRFunctionEntry{name, description, data, nullptr, F::Aggregate, kind};
    };
    // The position in this list is the index that compiled programs hold. In the entries marked
    // true at the end, A::Sum has no meaning and merely fills the place before that flag. IF has
    // no implementation because the chosen branch is reached by jumps.
    QList<TQRFunctionEntry> list = {
        // 1 Date & time
        plain("DATE", "DATE|Today's date", "1", fnDate),
        plain("TIME", "TIME|The time of day", "1", fnTime),
        plain("NOW", "NOW|Today's date and the time of day", "1", fnNow),
        plain("YEAR", "YEAR(<Date>)|The year of Date", "1D", fnDatePart<0>),
        plain("MONTH", "MONTH(<Date>)|The month of Date, 1 to 12", "1D", fnDatePart<1>),
        plain("DAY", "DAY(<Date>)|The day of the month of Date, 1 to 31", "1D", fnDatePart<2>),
        plain("DAYOFWEEK", "DAYOFWEEK(<Date>)|The day of the week of Date, 1 (Sunday) to 7", "1D",
              fnDatePart<3>),
        plain("HOUR", "HOUR(<Date>)|The hour of Date, 0 to 23", "1D", fnDatePart<4>),
        plain("MINUTE", "MINUTE(<Date>)|The minute of Date, 0 to 59", "1D", fnDatePart<5>),
        plain("SECOND", "SECOND(<Date>)|The second of Date, 0 to 59", "1D", fnDatePart<6>),
        plain("FORMATDATETIME",
              "FORMATDATETIME(<Format>, <Date>)|Date as text in Format, for example "
              "'dd/mm/yyyy hh:nn'",
              "1SD", fnFormatDateTime),
        plain("STRTODATE", "STRTODATE(<Text>)|The date written in Text", "1S", fnStrToDate),
        plain("ENCODEDATE", "ENCODEDATE(<Year>, <Month>, <Day>)|The date of Year, Month and Day",
              "1NNN", fnEncodeDate),
        plain("INCMONTH", "INCMONTH(<Date>, <Months>)|Date moved by a number of months", "1DN",
              fnIncMonth),
        // 2 Math & trig
        plain("ABS", "ABS(<X>)|The absolute value of X", "2N", fnAbs),
        plain("INT", "INT(<X>)|The integer part of X", "2N", fnInt),
        plain("FRAC", "FRAC(<X>)|The fractional part of X", "2N", fnFrac),
        plain("ROUND",
              "ROUND(<X>, <Decimals>)|X rounded to a number of decimals, halves away "
              "from zero",
              "2NN", fnRound),
        plain("MOD", "MOD(<X>, <Y>)|The remainder of X divided by Y", "2NN", fnMod),
        plain("SQRT", "SQRT(<X>)|The square root of X", "2N", fnSqrt),
        plain("POWER", "POWER(<X>, <Y>)|X raised to the power Y", "2NN", fnPower),
        plain("EXP", "EXP(<X>)|e raised to the power X", "2N", fnExp),
        plain("LN", "LN(<X>)|The natural logarithm of X", "2N", fnLn),
        plain("SIN", "SIN(<X>)|The sine of X (radians)", "2N", fnMath<std::sin>),
        plain("COS", "COS(<X>)|The cosine of X (radians)", "2N", fnMath<std::cos>),
        plain("TAN", "TAN(<X>)|The tangent of X (radians)", "2N", fnMath<std::tan>),
        plain("ARCTAN", "ARCTAN(<X>)|The arc tangent of X, in radians", "2N", fnMath<std::atan>),
        plain("PI", "PI|The number pi, 3.1415926535897932", "2", fnPi),
        // 3 Statistical
        aggregate("SUM", "SUM(<X>)|The sum of X over the records printed since the last reset",
                  "3N", A::Sum),
        aggregate("COUNT", "COUNT|The number of records printed since the last reset", "3",
                  A::Count),
        aggregate("MIN", "MIN(<X>)|The smallest value of X since the last reset", "3X", A::Min),
        aggregate("MAX", "MAX(<X>)|The largest value of X since the last reset", "3X", A::Max),
        aggregate("AVERAGE", "AVERAGE(<X>)|The average of X since the last reset", "3N",
                  A::Average),
        // 4 Database
        TQRFunctionEntry{"ISNULL", "ISNULL(<Field>)|True when Field is empty (null)", "4X",
                         fnIsNull, F::Plain, A::Sum, true},
        TQRFunctionEntry{"IFNULL", "IFNULL(<Field>, <X>)|X when Field is empty, else Field", "4XX",
                         fnIfNull, F::Plain, A::Sum, true},
        // 5 Logical
        TQRFunctionEntry{"IF", "IF(<Exp>, <X>, <Y>)|X when Exp is true, else Y", "5BXX", nullptr,
                         F::If},
        plain("TRUE", "TRUE|The Boolean value true", "5", fnTrue),
        plain("FALSE", "FALSE|The Boolean value false", "5", fnFalse),
        // 6 Information
        plain("PAGENUMBER", "PAGENUMBER|The number of the page being printed", "6", fnPageNumber),
        plain("PAGECOUNT", "PAGECOUNT|The number of pages of the report", "6", fnPageCount),
        plain("COLUMNNUMBER", "COLUMNNUMBER|The number of the column being printed", "6",
              fnColumnNumber),
        plain("DETAILNUMBER", "DETAILNUMBER|The number of the current detail record", "6",
              fnDetailNumber),
        plain("REPORTTITLE", "REPORTTITLE|The title of the report", "6", fnReportTitle),
        TQRFunctionEntry{"TYPEOF",
                         "TYPEOF(<X>)|The kind of X: Boolean, Integer, Float, String or Date", "6X",
                         fnTypeOf, F::Plain, A::Sum, true},
        plain("ISNUMERIC", "ISNUMERIC(<X>)|True when X is a number or a text holding one", "6X",
              fnIsNumeric),
        plain("ISDATE", "ISDATE(<X>)|True when X is a date or a text holding one", "6X", fnIsDate),
        // 7 Other
        plain("STR", "STR(<X>)|The number X as text", "7N", fnStr),
        plain("UPPER", "UPPER(<Text>)|Text in capitals", "7S", fnUpper),
        plain("LOWER", "LOWER(<Text>)|Text in small letters", "7S", fnLower),
        plain("PRETTY", "PRETTY(<Text>)|Text with the first letter of each word in capitals", "7S",
              fnPretty),
        plain("TRIM", "TRIM(<Text>)|Text without leading and trailing blanks", "7S", fnTrim),
        plain("LENGTH", "LENGTH(<Text>)|The number of characters in Text", "7S", fnLength),
        plain("COPY",
              "COPY(<Text>, <Start>, <Count>)|Count characters of Text from position Start (the "
              "first character is 1)",
              "7SNN", fnCopy),
        plain("POS", "POS(<Part>, <Text>)|The position of Part in Text, 0 when it is not there",
              "7SS", fnPos),
        plain("PADLEFT",
              "PADLEFT(<Text>, <Width>)|Text with blanks in front up to Width "
              "characters",
              "7SN", fnPad),
        plain("VAL", "VAL(<Text>)|The number written in Text", "7S", fnVal),
        plain("FORMATNUMERIC",
              "FORMATNUMERIC(<Format>, <X>)|The number X as text in Format, for example "
              "'#,##0.00'",
              "7SN", fnFormatNumeric),
    };
    return list;
}

QString argumentKindName(char kind)
{
    // S and X fall to the default; they accept anything, so CallQRFunction has no failure to
    // report for them.
    switch (kind) {
    case 'N':
        return QStringLiteral("a number");
    case 'B':
        return QStringLiteral("a Boolean value");
    case 'D':
        return QStringLiteral("a date");
    default:
        return QStringLiteral("a value");
    }
}

} // namespace

int TQRFunctionEntry::ArgumentCount() const
{
    // The first character is the category: "1SD" has two arguments. Empty data counts as none
    // rather than -1.
    return Data[0] ? int(qstrlen(Data)) - 1 : 0;
}

QStringList QRFunctionCategories()
{
    // The order must match the category digits of the table: 1 is Date & time and 7 is Other, with
    // 0 left for the whole list.
    return {QStringLiteral("All"),         QStringLiteral("Date & time"),
            QStringLiteral("Math & trig"), QStringLiteral("Statistical"),
            QStringLiteral("Database"),    QStringLiteral("Logical"),
            QStringLiteral("Information"), QStringLiteral("Other")};
}

const QList<TQRFunctionEntry>& QRFunctionLibrary()
{
    // Built at the first call and kept until the program ends, so indexes and references to
    // entries stay valid.
    static const QList<TQRFunctionEntry> library = buildLibrary();
    return library;
}

int FindQRFunction(const QString& name)
{
    // Built once from the table. Names are capitals there, so raising the name looked up makes the
    // search ignore case. An unknown name gives -1.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const QList<TQRFunctionEntry>& library = QRFunctionLibrary();
        for (int i = 0; i < library.size(); ++i)
            h.insert(library.at(i).NameText(), i);
        return h;
    }();
    return index.value(name.toUpper(), -1);
}

// `args` must hold as many values as the entry declares, and may be changed here. The index must
// belong to an entry with an implementation, so not to IF or an aggregate.
TQREvResult CallQRFunction(int index, TQREvResult* args, const TQRRunInfo& info)
{
    const TQRFunctionEntry& entry = QRFunctionLibrary().at(index);
    const int count = entry.ArgumentCount();
    for (int i = 0; i < count; ++i) {
        TQREvResult& arg = args[i];
        // Arguments are checked from left to right, and the first error or unaccepted null settles
        // the result. An error is passed on unchanged, even to functions that take nulls.
        if (arg.IsError())
            return arg;
        // The null has the text kind, whatever kind the function normally returns.
        if (arg.IsNull() && !entry.TakesNull)
            return R::Null(Kind::resString);
        // The + 1 skips the category digit.
        const char kind = entry.Data[i + 1];
        bool ok = true;
        switch (kind) {
        case 'N':
            ok = arg.IsNumber();
            break;
        case 'B':
            ok = arg.Kind() == Kind::resBool;
            break;
        case 'D':
            // Text is accepted where a date is wanted. The converted date replaces the argument,
            // so the implementation can read it as a date.
            if (arg.Kind() == Kind::resString) {
                double value = 0;
                ok = TextToDateTime(arg.AsString(info.Locale), info.Locale, value);
                if (ok)
                    arg = R::Date(value);
            } else {
                ok = arg.Kind() == Kind::resDate;
            }
            break;
        default:
            break;
        }
        // Numbers the arguments from 1 and names both the kind wanted and the kind given.
        if (!ok)
            return R::Error(entry.NameText() + QStringLiteral(": argument %1 must be ").arg(i + 1) +
                            argumentKindName(kind) + QStringLiteral(", not ") +
                            R::KindName(arg.Kind()));
    }
    TQREvResult result = entry.Impl(args, info);
    // Catches long text from functions that set no limit of their own, such as a format that
    // yields more than 1,048,576 characters.
    if (result.Kind() == Kind::resString && result.AsString().size() > kMaxText)
        return R::Error(entry.NameText() + QStringLiteral(": result too long"));
    return result;
}
