/*
 * Turns numbers and date-time numbers into text under a display mask. The constructors parse: a
 * number mask is cut into sections of items, a date mask becomes a flat list of tokens, and Format
 * walks those lists without reading the mask again. A number goes through DecimalDigits, which
 * keeps decimal digits without a sign, so rounding and padding work on text and the minus is added
 * last or left to the negative section. Separators and the names of days and months come from the
 * locale given to Format, so a parsed mask is not tied to one locale.
 */
#include "formatmask.h"

#include "evresult.h"

#include <cmath>

namespace {

// A decimal number as digits with the decimal point after `point` of them (which may lie
// outside the digits: 0.005 is "5" with point -2).
struct DecimalDigits
{
    // After trim() there are no zeros at either end; zero itself is the empty string with point 0.
    // The sign is not kept here.
    QString digits;
    int point = 0;

    // Needs a finite value, which Format checks first. 1234.5 is written as 1.23450000000000e+03,
    // which gives the digits "12345" with point 4.
    static DecimalDigits From(double value)
    {
        // 15 significant digits drop the binary noise, so that decimal rounding rounds what
        // the user sees: 2.675 stays 2.675, not 2.67499999...
        const QString e = QString::number(std::fabs(value), 'e', 14);
        const int ePos = int(e.indexOf(QLatin1Char('e')));
        DecimalDigits d;
        d.digits = e.left(ePos);
        d.digits.remove(QLatin1Char('.'));
        // The mantissa has one digit before its point, hence the + 1: exponent -3 for 0.005 gives
        // point -2.
        d.point = e.mid(ePos + 1).toInt() + 1;
        d.trim();
        return d;
    }

    bool isZero() const { return digits.isEmpty(); }

    // Restores the normal form that isZero() and round() rely on. A leading zero taken off moves
    // the point left ("0123" with point 2 becomes "123" with point 1); trailing zeros do not,
    // because the point is counted from the left.
    void trim()
    {
        int lead = 0;
        while (lead < digits.size() && digits.at(lead) == QLatin1Char('0'))
            ++lead;
        digits.remove(0, lead);
        point -= lead;
        while (!digits.isEmpty() && digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        if (digits.isEmpty())
            point = 0;
    }

    // Rounds half away from zero to `decimals` places after the point.
    void round(int decimals)
    {
        // The number of digits to keep. 2.675 to 2 places is "2675" with point 1, so cut is 3 and
        // the last 5 decides the rounding.
        int cut = point + decimals;
        if (cut >= digits.size())
            return;
        // The first digit lies at least two places beyond the last one kept, so the value is too
        // small to round up: 0.0004 to 2 places has cut -1 and becomes zero. A cut of 0 must go
        // on, since 0.005 still rounds to 0.01.
        if (cut < 0) {
            digits.clear();
            point = 0;
            return;
        }
        // The extra zero in front gives a carry somewhere to go: 9.99 to 1 place becomes "0999",
        // is cut to "099" and rounds to "100", which trim() turns into "1" with point 2, that is
        // 10. Point and cut both move along by one.
        digits.prepend(QLatin1Char('0'));
        ++point;
        ++cut;
        const bool up = digits.at(cut).unicode() >= '5';
        digits.truncate(cut);
        // Nines turn to zero and pass the carry to the left; the first other digit takes it and
        // ends the loop.
        for (int i = cut - 1; up && i >= 0; --i) {
            if (digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
                break;
            }
        }
        trim();
    }

    // Empty for a value below 1, so that "#.00" can print .50 without a zero; formatSection adds
    // the zeros the mask demands.
    QString integerPart() const
    {
        if (point <= 0)
            return QString();
        // Zeros dropped by trim() come back here: "12" with point 4 is 1200.
        if (point >= digits.size())
            return digits + QString(point - digits.size(), QLatin1Char('0'));
        return digits.left(point);
    }

    // Gives exactly `count` places and puts zeros on both sides of the stored digits: "5" with
    // point -2 and a count of 3 is "005".
    QString fractionPart(int count) const
    {
        QString result;
        result.reserve(count);
        for (int i = 0; i < count; ++i) {
            const int index = point + i;
            result += index >= 0 && index < digits.size() ? digits.at(index) : QLatin1Char('0');
        }
        return result;
    }
};

// Sets a separator wherever the number of digits still to come is a multiple of three, so 1234567
// gets one after the 1 and one after the 4.
QString groupDigits(const QString& digits, const QString& separator)
{
    if (digits.size() <= 3 || separator.isEmpty())
        return digits;
    QString result;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            result += separator;
        result += digits.at(i);
    }
    return result;
}

// Splits at ';' outside quotes.
QStringList splitSections(const QString& mask)
{
    // The quotes stay in the section text because parseSection needs them to tell literals from
    // mask characters. A quote without its partner runs to the end of the mask, semicolons
    // included. The result has at least one section.
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    sections.append(current);
    return sections;
}

} // namespace

TQRNumberMask::TQRNumberMask(const QString& mask)
{
    // Leaving m_sections empty is what makes IsEmpty() true and Format use the plain form.
    if (mask.isEmpty())
        return;
    const QStringList texts = splitSections(mask);
    // Sections after the third are dropped.
    for (int i = 0; i < texts.size() && i < 3; ++i)
        m_sections.push_back(parseSection(texts.at(i)));
}

TQRNumberMask::Section TQRNumberMask::parseSection(const QString& text)
{
    Section section;
    // Tells a section left out, as the middle one in "0;;'zero'", from one that holds just literal
    // text; Format passes over the first kind when it picks the negative or zero section.
    section.empty = text.isEmpty();
    bool afterPoint = false;
    bool seenZero = false;
    int lastFracZero = 0;
    // Neighbouring literal characters are joined into one item, so the item list stays short.
    auto literal = [&](const QString& s) {
        if (!section.items.empty() && section.items.back().kind == ItemKind::Literal)
            section.items.back().text += s;
        else
            section.items.push_back({ItemKind::Literal, s});
    };
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Without a closing quote the literal takes the rest of the section. Setting i to the
            // closing quote lets the loop's own increment step past it.
            const int close = int(text.indexOf(c, i + 1));
            const int end = close < 0 ? n : close;
            literal(text.mid(i + 1, end - i - 1));
            i = end;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            const bool zero = c == QLatin1Char('0');
            // `decimals` is the largest number of places shown and the position of the last 0 the
            // smallest: "0.0##" gives 3 and 1.
            if (afterPoint) {
                ++section.decimals;
                if (zero)
                    lastFracZero = section.decimals;
                section.items.push_back({ItemKind::FracDigit, QString(), zero});
            } else {
                ++section.intPlaces;
                if (zero)
                    seenZero = true;
                // From the first 0 on, # places count as required too: "#,##0" needs one integer
                // digit, "0##" needs three.
                if (seenZero)
                    ++section.minInt;
                section.items.push_back({ItemKind::IntDigit, QString(), zero});
            }
        } else if (c == QLatin1Char('.') && !afterPoint && !section.scientific) {
            afterPoint = true;
            section.items.push_back({ItemKind::Point, QString()});
        } else if (c == QLatin1Char(',') && !afterPoint) {
            // The comma itself prints nothing; it switches grouping on for the whole section,
            // wherever it stands among the integer places.
            section.grouping = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < n &&
                   (text.at(i + 1) == QLatin1Char('+') || text.at(i + 1) == QLatin1Char('-')) &&
                   !section.scientific) {
            // An E counts as an exponent only with a sign behind it; otherwise it is copied as
            // text. The zeros after the sign set the smallest number of exponent digits, so "E+00"
            // asks for two.
            Item item{ItemKind::Exponent, QString(c)};
            item.alwaysSign = text.at(i + 1) == QLatin1Char('+');
            i += 2;
            while (i < n && text.at(i) == QLatin1Char('0')) {
                ++item.digits;
                ++i;
            }
            // The inner loop stopped one character too far for the outer loop's increment.
            --i;
            section.scientific = true;
            afterPoint = true; // digits after the exponent are not decimals
            section.items.push_back(item);
        } else {
            literal(QString(c));
        }
    }
    section.minDecimals = lastFracZero;
    return section;
}

QString TQRNumberMask::Format(double value, const QLocale& locale) const
{
    if (!std::isfinite(value) || m_sections.empty())
        return TQREvResult::Double(value).AsString(locale);
    const Section& positive = m_sections.front();
    const bool negative = value < 0;
    // The section is chosen on the value as it will show, so -0.001 with "0.00" is zero.
    DecimalDigits check = DecimalDigits::From(value);
    // Scientific masks skip this rounding, since 0.0004 under "0.00E+00" is 4.00E-04 and not zero.
    if (!positive.scientific)
        check.round(positive.decimals);
    // The zero section is given 0 rather than the tiny value, so digit places in it print zeros.
    // Without such a section zero goes to the positive one.
    if (check.isZero() && m_sections.size() > 2 && !m_sections[2].empty)
        return formatSection(m_sections[2], 0, false, locale);
    // A negative value that rounds to zero falls through to the last line and prints without a
    // minus.
    if (negative && !check.isZero()) {
        // The negative section supplies its own marks: -5 under "0.00;(0.00)" gives (5.00), so no
        // minus is added.
        if (m_sections.size() > 1 && !m_sections[1].empty)
            return formatSection(m_sections[1], value, false, locale);
        return formatSection(positive, value, true, locale);
    }
    return formatSection(positive, value, false, locale);
}

QString TQRNumberMask::formatSection(const Section& section, double value, bool withSign,
                                     const QLocale& locale) const
{
    // An empty section has no text to show either, so it ends in the plain form of the value.
    if (section.empty || (section.intPlaces == 0 && section.decimals == 0)) {
        // No digit places: the literal text alone (a section such as "'none'").
        QString text;
        for (const Item& item : section.items)
            if (item.kind == ItemKind::Literal)
                text += item.text;
        if (!section.empty && !text.isEmpty())
            return text;
        return TQREvResult::Double(value).AsString(locale);
    }
    DecimalDigits digits = DecimalDigits::From(value);
    int exponent = 0;
    if (section.scientific && !digits.isZero()) {
        const int intDigits = std::max(1, section.intPlaces);
        // Moves the point so that the integer places are filled and puts the difference in the
        // exponent: 12345 under "0.00E+00" has point 5, which becomes 1 with exponent 4, giving
        // 1.23E+04. Zero has no digits to shift and keeps exponent 0.
        exponent = digits.point - intDigits;
        digits.point = intDigits;
        digits.round(section.decimals);
        // 9.996 under "0.00E+00" rounds to 10, so the exponent goes up by one and the result is
        // 1.00E+01.
        if (digits.point > intDigits) { // rounding carried into a new digit
            ++exponent;
            digits.point = intDigits;
        }
    } else {
        digits.round(section.decimals);
    }
    QString integer = digits.integerPart();
    if (integer.size() < section.minInt)
        integer.prepend(QString(section.minInt - integer.size(), QLatin1Char('0')));
    QString fraction = digits.fractionPart(section.decimals);
    // Drops zeros that stand under # places: 1.5 under "0.0##" has the fraction "500", which
    // shrinks to "5".
    while (fraction.size() > section.minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Grouping comes after the zero padding so that padded zeros are grouped too: 5 under "0,000"
    // is 0,005.
    if (section.grouping)
        integer = groupDigits(integer, locale.groupSeparator());

    // Integer digits are dealt out right-aligned over the integer places; the leftmost place
    // takes whatever does not fit.
    QString result;
    int intSlot = 0;
    // Positive when there are more digits than places, negative when there are fewer. 12345 under
    // "00-00" gives offset 1 and prints 123-45; 5 under "###" gives -2, so the first two places
    // stay blank.
    const int offset = int(integer.size()) - section.intPlaces;
    bool pointWritten = false;
    for (const Item& item : section.items) {
        switch (item.kind) {
        case ItemKind::Literal:
            result += item.text;
            break;
        case ItemKind::IntDigit: {
            const int slot = intSlot++;
            // Grouped text no longer matches the places one to one, so the first place writes it
            // whole and the others write nothing.
            if (section.grouping) {
                if (slot == 0)
                    result += integer;
            } else if (slot == 0 && offset > 0) {
                // The first place's own digit plus the `offset` digits that have no place.
                result += integer.left(offset + 1);
            } else if (slot + offset >= 0) {
                result += integer.at(slot + offset);
            }
            break;
        }
        case ItemKind::Point:
            // With no fraction left the decimal point is dropped as well: 5 under "0.##" prints 5.
            if (!fraction.isEmpty()) {
                result += locale.decimalPoint();
                pointWritten = true;
            }
            break;
        case ItemKind::FracDigit:
            break; // written with the point
        case ItemKind::Exponent: {
            // The mask sets a minimum width; a longer exponent is written in full, so "E+00" can
            // print E+100.
            QString digitsText = QString::number(std::abs(exponent));
            if (digitsText.size() < item.digits)
                digitsText.prepend(QString(item.digits - digitsText.size(), QLatin1Char('0')));
            result += item.text;
            if (exponent < 0)
                result += QLatin1Char('-');
            else if (item.alwaysSign)
                result += QLatin1Char('+');
            result += digitsText;
            break;
        }
        }
        // The fraction goes out in one piece right behind the point, so literals placed among the
        // decimal places come after it.
        if (pointWritten) {
            result += fraction;
            pointWritten = false;
            fraction.clear();
        }
    }
    // The minus goes before literals too: -5 under "$0.00" is -$5.00.
    if (withSign)
        result.prepend(QLatin1Char('-'));
    return result;
}

// ---------------------------------------------------------------------------------------

TQRDateMask::TQRDateMask(const QString& mask)
{
    const int n = int(mask.size());
    // Decides whether m means month or minutes. Punctuation and quoted text leave it alone, so
    // "hh:mm" and "hh'h'mm" both give minutes.
    bool lastWasHour = false;
    auto add = [&](TokenKind kind, const QString& text = QString()) {
        if (kind == TokenKind::Literal && !m_tokens.empty() &&
            m_tokens.back().kind == TokenKind::Literal) {
            m_tokens.back().text += text;
            return;
        }
        m_tokens.push_back({kind, text});
    };
    for (int i = 0; i < n;) {
        const QChar c = mask.at(i);
        const QChar lower = c.toLower();
        // Counts the repeats of a letter in either case; the length picks the form, as d, dd or
        // ddd.
        int run = 1;
        while (i + run < n && mask.at(i + run).toLower() == lower)
            ++run;
        auto startsWith = [&](const char* word) {
            return mask.mid(i).startsWith(QLatin1String(word), Qt::CaseInsensitive);
        };
        bool hour = false;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int close = int(mask.indexOf(c, i + 1));
            const int end = close < 0 ? n : close;
            add(TokenKind::Literal, mask.mid(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        // These markers must be tried before the single letters, or the m in them would be read as
        // a month. One marker switches the whole mask to the 12-hour clock, hours written before
        // it included.
        if (startsWith("am/pm")) {
            add(TokenKind::AmPm);
            m_twelveHour = true;
            i += 5;
            continue;
        }
        if (startsWith("a/p")) {
            add(TokenKind::AP);
            m_twelveHour = true;
            i += 3;
            continue;
        }
        if (startsWith("ampm")) {
            add(TokenKind::LocaleAmPm);
            m_twelveHour = true;
            i += 4;
            continue;
        }
        switch (lower.unicode()) {
        case 'd': {
            static const TokenKind kinds[] = {TokenKind::Day,         TokenKind::DayPadded,
                                              TokenKind::DayShortName, TokenKind::DayLongName,
                                              TokenKind::ShortDate,    TokenKind::LongDate};
            // More than six d's count as six.
            add(kinds[std::min(run, 6) - 1]);
            break;
        }
        case 'm':
            // The m itself is a letter and clears the flag below, so in "hh:mm mm" the second pair
            // is the month.
            if (lastWasHour)
                add(run >= 2 ? TokenKind::MinutePadded : TokenKind::Minute);
            else
                add(run == 1   ? TokenKind::Month
                    : run == 2 ? TokenKind::MonthPadded
                    : run == 3 ? TokenKind::MonthShortName
                               : TokenKind::MonthLongName);
            break;
        case 'y':
            add(run <= 2 ? TokenKind::Year2 : TokenKind::Year4);
            break;
        case 'h':
            add(run >= 2 ? TokenKind::HourPadded : TokenKind::Hour);
            hour = true;
            break;
        case 'n':
            add(run >= 2 ? TokenKind::MinutePadded : TokenKind::Minute);
            break;
        case 's':
            add(run >= 2 ? TokenKind::SecondPadded : TokenKind::Second);
            break;
        case 'z':
            add(run >= 3 ? TokenKind::MilliPadded : TokenKind::Milli);
            break;
        case 't':
            add(run >= 2 ? TokenKind::LongTime : TokenKind::ShortTime);
            break;
        case 'c':
            add(TokenKind::DateAndTime);
            // A run of c, separators or unknown characters is taken one character at a time, so
            // repeats are written repeatedly.
            run = 1;
            break;
        case '/':
            add(TokenKind::DateSeparator);
            run = 1;
            break;
        case ':':
            add(TokenKind::TimeSeparator);
            run = 1;
            break;
        default:
            add(TokenKind::Literal, QString(c));
            run = 1;
            break;
        }
        // Letters between an hour and a following m (a separator) keep m as minutes.
        if (hour)
            lastWasHour = true;
        else if (lower.isLetter())
            lastWasHour = false;
        i += run;
    }
}

namespace {

// Takes the first character of the locale's format that is not a letter, a blank or a quote:
// "dd.MM.yyyy" gives a full stop. The fallback serves a format that has none.
QString separatorOf(const QString& format, const char* fallback)
{
    for (const QChar c : format)
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return QString(c);
    return QString::fromLatin1(fallback);
}

// The width is a minimum; a longer number is not cut.
QString padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

QString TQRDateMask::Format(double dateTime, const QLocale& locale) const
{
    // A number that gives no valid date prints as nothing.
    const QDateTime dt = DateTimeFromNumber(dateTime);
    if (!dt.isValid())
        return QString();
    if (m_tokens.empty())
        return TQREvResult::Date(dateTime).AsString(locale);
    const QDate date = dt.date();
    const QTime time = dt.time();
    int hour = time.hour();
    if (m_twelveHour) {
        // Hour 0 becomes 12 and hour 13 becomes 1.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    // Taken from the time itself, because `hour` may already have been folded to 12 hours.
    const bool pm = time.hour() >= 12;
    QString result;
    for (const Token& token : m_tokens) {
        switch (token.kind) {
        case TokenKind::Literal:
            result += token.text;
            break;
        case TokenKind::Day:
            result += QString::number(date.day());
            break;
        case TokenKind::DayPadded:
            result += padded(date.day(), 2);
            break;
        case TokenKind::DayShortName:
            result += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            break;
        case TokenKind::DayLongName:
            result += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            break;
        case TokenKind::ShortDate:
            result += locale.toString(date, QLocale::ShortFormat);
            break;
        case TokenKind::LongDate:
            result += locale.toString(date, QLocale::LongFormat);
            break;
        case TokenKind::Month:
            result += QString::number(date.month());
            break;
        case TokenKind::MonthPadded:
            result += padded(date.month(), 2);
            break;
        case TokenKind::MonthShortName:
            result += locale.monthName(date.month(), QLocale::ShortFormat);
            break;
        case TokenKind::MonthLongName:
            result += locale.monthName(date.month(), QLocale::LongFormat);
            break;
        case TokenKind::Year2:
            result += padded(date.year() % 100, 2);
            break;
        case TokenKind::Year4:
            result += padded(date.year(), 4);
            break;
        case TokenKind::Hour:
            result += QString::number(hour);
            break;
        case TokenKind::HourPadded:
            result += padded(hour, 2);
            break;
        case TokenKind::Minute:
            result += QString::number(time.minute());
            break;
        case TokenKind::MinutePadded:
            result += padded(time.minute(), 2);
            break;
        case TokenKind::Second:
            result += QString::number(time.second());
            break;
        case TokenKind::SecondPadded:
            result += padded(time.second(), 2);
            break;
        case TokenKind::Milli:
            result += QString::number(time.msec());
            break;
        case TokenKind::MilliPadded:
            result += padded(time.msec(), 3);
            break;
        case TokenKind::ShortTime:
            result += locale.toString(time, QLocale::ShortFormat);
            break;
        case TokenKind::LongTime:
            result += locale.toString(time, QLocale::LongFormat);
            break;
        case TokenKind::DateAndTime:
            result += locale.toString(date, QLocale::ShortFormat);
            // At midnight the date stands alone.
            if (time.msecsSinceStartOfDay() != 0)
                result += QLatin1Char(' ') + locale.toString(time, QLocale::LongFormat);
            break;
        case TokenKind::AmPm:
            // Written in small letters whatever the case in the mask; ampm uses the locale's own
            // texts instead.
            result += pm ? QStringLiteral("pm") : QStringLiteral("am");
            break;
        case TokenKind::AP:
            result += pm ? QStringLiteral("p") : QStringLiteral("a");
            break;
        case TokenKind::LocaleAmPm:
            result += pm ? locale.pmText() : locale.amText();
            break;
        case TokenKind::DateSeparator:
            result += separatorOf(locale.dateFormat(QLocale::ShortFormat), "/");
            break;
        case TokenKind::TimeSeparator:
            result += separatorOf(locale.timeFormat(QLocale::ShortFormat), ":");
            break;
        }
    }
    return result;
}
