/*
 * Writes numbers as text from decimal digits instead of binary arithmetic. A value is cut to at
 * most 15 significant digits, and rounding, padding and grouping work on those characters. A mask
 * is parsed into sections, each a list of tokens plus the digit counts it asks for; formatting
 * picks a section by the rounded value, rounds the digits to its places and walks its tokens.
 * Parsed masks hold no separators, so a cached one serves different locales. The currency form
 * leaves the work to QLocale.
 */
#include "numberformat.h"

#include "maskcache.h"

#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

// A non-negative number as decimal digits: value = 0.digits x 10^point. Made from 15
// significant digits, so 1.005 rounds to 1.01 as a person expects, not as binary says.
class TDecimalDigits
{
public:
    using Text = QVarLengthArray<char, 40>;

    // Zero, NaN and infinity come back with no digits, and the sign is dropped, so callers test
    // for these on the original value.
    static TDecimalDigits From(double value)
    {
        TDecimalDigits d;
        value = std::fabs(value);
        if (value == 0 || !std::isfinite(value))
            return d;
        // 17 correctly rounded digits taken to 15 by their 16th give what one rounding of the
        // exact value gives, except when the 17 end in "50": the value may then lie halfway,
        // and halves go up, as Qt's own conversion takes them.
        char text[40];
        const char* end =
            std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 16).ptr;
        // The decimal point takes text[1], so the 16th digit is text[16] and the 17th is text[17].
        if (text[16] == '5' && text[17] == '0')
            return FromQt(value);
        d.m_digits[0] = text[0];
        std::memcpy(d.m_digits + 1, text + 2, 16); // "d.dddddddddddddddde+XX"
        d.m_size = 17;
        // Scientific form has one digit before the point and this class has none, hence the + 1:
        // 1234 is 1.234e+03 and is kept as 1234 with point 4.
        d.point = ExponentOf(text + 19, end) + 1;
        d.Trim();
        d.RoundDigits(15);
        return d;
    }

    // Where the decimal point lies, counted from the first digit: 12.5 has digits 125 and point 2,
    // 0.005 has digit 5 and point -2.
    int point = 0;

    bool IsZero() const { return m_size == 0; }
    int Size() const { return m_size; }
    char Digit(int index) const { return m_digits[index]; }

    // Keeps `keep` leading digits, rounding half away from zero.
    void RoundDigits(int keep)
    {
        if (keep >= m_size)
            return;
        // The first digit lies below the place that decides the rounding, so the value is less
        // than half a unit: 0.04 at no decimals has point -1, which makes keep -1.
        if (keep < 0) {
            m_size = 0;
            point = 0;
            return;
        }
        const bool up = m_digits[keep] >= '5';
        m_size = keep;
        if (up) {
            int i = keep - 1;
            while (i >= 0 && m_digits[i] == '9') {
                m_digits[i] = '0';
                --i;
            }
            // The carry ran through all kept digits: 9.96 at one decimal keeps 99, which turns to
            // 00 and gains a leading 1 with the point moved to 2, giving 10.0. There is room for
            // it because keep was less than the old size.
            if (i < 0) {
                std::memmove(m_digits + 1, m_digits, std::size_t(m_size));
                m_digits[0] = '1';
                ++m_size;
                ++point;
            } else {
                ++m_digits[i];
            }
        }
        Trim();
    }

    // Turns a number of decimals into a number of leading digits: 1.005 has digits 1005 and point
    // 1, so two decimals keep 3 digits and give 1.01.
    void RoundDecimals(int decimals) { RoundDigits(point + decimals); }

    Text IntegerDigits() const
    {
        Text s;
        if (point <= 0)
            return s;
        s.append(m_digits, std::min(point, m_size));
        // Places between the last digit and the point are zeros that Trim removed: digits 12 with
        // point 4 give 1200.
        while (s.size() < point)
            s.append('0');
        return s;
    }

    Text FractionDigits() const
    {
        Text s;
        if (m_size <= point)
            return s;
        if (point >= 0) {
            s.append(m_digits + point, m_size - point);
            return s;
        }
        s.resize(-point, '0');
        s.append(m_digits, m_size);
        return s;
    }

private:
    // Qt's conversion to 15 significant digits; slower, and kept for the halfway cases.
    static TDecimalDigits FromQt(double value)
    {
        TDecimalDigits d;
        const QString e = QString::number(value, 'e', 14); // "1.23400000000000e+03"
        const qsizetype ePos = e.indexOf(u'e');
        const QString digits = e.left(ePos).remove(u'.');
        for (const QChar c : digits)
            if (d.m_size < MaxDigits)
                d.m_digits[d.m_size++] = char(c.unicode());
        d.point = e.mid(ePos + 1).toInt() + 1;
        d.Trim();
        return d;
    }

    static int ExponentOf(const char* text, const char* end) // "+XX", "-XXX"
    {
        int exponent = 0;
        // from_chars does not accept a plus sign, so the number is read past the sign and the sign
        // applied afterwards.
        std::from_chars(text + 1, end, exponent);
        return text[0] == '-' ? -exponent : exponent;
    }

    // Dropping a leading zero moves the point one place left to keep the value the same; a
    // trailing zero can go without that. IsZero relies on zero having no digits left.
    void Trim()
    {
        int start = 0;
        while (start < m_size && m_digits[start] == '0') {
            ++start;
            --point;
        }
        if (start > 0) {
            std::memmove(m_digits, m_digits + start, std::size_t(m_size - start));
            m_size -= start;
        }
        while (m_size > 0 && m_digits[m_size - 1] == '0')
            --m_size;
        if (m_size == 0)
            point = 0;
    }

    static constexpr int MaxDigits = 17;
    char m_digits[MaxDigits] = {}; // no leading or trailing zeros
    int m_size = 0;                // 0 for zero
};

namespace {

// Splits at semicolons outside quotes. The quotes stay in the text because Parse reads them again,
// and an unclosed quote runs to the end of the mask. Two semicolons in a row give an empty
// section, which Format passes over in the negative and zero places.
QList<QString> SplitSections(const QString& format)
{
    QList<QString> sections;
    QString current;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    sections.append(current);
    return sections;
}

bool IsExponent(const QString& section, int i)
{
    const QChar c = section.at(i);
    return (c == u'E' || c == u'e') && i + 1 < section.size() &&
           (section.at(i + 1) == u'+' || section.at(i + 1) == u'-');
}

} // namespace

TNumberMask::TNumberMask(const QString& format)
{
    // Splitting an empty mask would give one empty section; leaving m_sections empty is what sends
    // Format to the general form.
    if (format.isEmpty())
        return;
    // Only the positive, negative and zero sections are ever used.
    const QList<QString> sections = SplitSections(format);
    for (qsizetype i = 0; i < std::min<qsizetype>(sections.size(), 3); ++i)
        m_sections.append(Parse(sections.at(i)));
}

// Reads the section twice: the first pass counts placeholders and finds the exponent, the second
// builds the tokens. "#,##0.00" gives 4 integer placeholders, firstIntZero 3, 2 decimals that are
// both required, and thousands.
TNumberMask::Section TNumberMask::Parse(const QString& text)
{
    Section section;
    section.empty = text.isEmpty();
    // What the section asks for.
    bool afterPoint = false;
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (IsExponent(text, i)) {
            section.scientific = true;
            break; // the rest is the exponent
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++section.decimalPlaceholders;
                if (c == u'0')
                    section.minDecimals = section.decimalPlaceholders;
            } else {
                if (c == u'0' && section.firstIntZero < 0)
                    section.firstIntZero = section.intPlaceholders;
                ++section.intPlaceholders;
            }
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
        } else if (c == u',') {
            section.thousands = true;
        }
    }

    // What it writes, in order.
    auto add = [&](Token::Kind kind, int index = 0) {
        Token token;
        token.kind = kind;
        token.index = index;
        section.tokens.append(token);
    };
    auto addText = [&](QChar c) {
        if (section.tokens.isEmpty() || section.tokens.constLast().kind != Token::Kind::Text)
            add(Token::Kind::Text);
        section.tokens.last().text += c;
        ++section.textLength;
    };
    int intSeen = 0;
    int decSeen = 0;
    bool afterExponent = false;
    afterPoint = false;
    quote = QChar();
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                addText(c);
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (afterExponent && (c == u'0' || c == u'#')) {
            // No placeholder past the exponent is counted, so no digit is left for these.
        } else if (section.scientific && IsExponent(text, i)) {
            int j = i + 2;
            int minDigits = 0;
            // At most four zeros count as minimum exponent digits, and further ones write nothing.
            // "E+00" gives 2.
            while (j < text.size() && text.at(j) == u'0' && minDigits < 4) {
                ++minDigits;
                ++j;
            }
            add(Token::Kind::Exponent, minDigits);
            section.tokens.last().letter = c;
            section.tokens.last().alwaysSign = text.at(i + 1) == u'+';
            i = j - 1;
            afterExponent = true;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint)
                add(Token::Kind::Fraction, decSeen++);
            else
                add(Token::Kind::Integer, intSeen++);
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
            add(Token::Kind::Point);
        } else if (c == u',') {
            // only switches thousands separators on
        } else {
            addText(c);
        }
    }
    return section;
}

QString TNumberMask::Format(double value, const QLocale& locale) const
{
    if (m_sections.isEmpty() || !std::isfinite(value) || std::fabs(value) >= 1e18)
        return FloatToStrGeneral(value, 15, locale);
    const TDecimalDigits exact = TDecimalDigits::From(value);
    const Section& first = m_sections.at(0);
    // The value is rounded as the first section would do it, to see whether it shows as zero:
    // -0.004 under "0.00;(0.00);Zero" gives Zero, not (0.00).
    TDecimalDigits rounded = exact;
    if (first.scientific)
        rounded.RoundDigits(1 + first.decimalPlaceholders);
    else
        rounded.RoundDecimals(first.decimalPlaceholders);

    if (rounded.IsZero()) {
        if (m_sections.size() > 2 && !m_sections.at(2).empty)
            return Apply(m_sections.at(2), TDecimalDigits(), false, locale);
        return Apply(first, TDecimalDigits(), false, locale);
    }
    if (value < 0) {
        // The exact digits are passed on, not the rounded ones, so a section with its own number
        // of decimals rounds just once: -1.25 under "0.0;(0.00)" gives (1.25).
        if (m_sections.size() > 1 && !m_sections.at(1).empty)
            return Apply(m_sections.at(1), exact, false, locale);
        return Apply(first, exact, true, locale);
    }
    return Apply(first, exact, false, locale);
}

QString TNumberMask::Apply(const Section& section, const TDecimalDigits& exact, bool withSign,
                           const QLocale& locale)
{
    TDecimalDigits d = exact;
    int exponent = 0;
    if (section.scientific) {
        d.RoundDigits(1 + section.decimalPlaceholders);
        if (!d.IsZero()) {
            // The exponent is read after rounding, which may add a digit: 9.996 under "0.00E+00"
            // rounds to 10, so it gives 1.00E+01.
            exponent = d.point - 1;
            d.point = 1;
        }
    } else {
        d.RoundDecimals(section.decimalPlaceholders);
    }

    TDecimalDigits::Text intDigits = d.IntegerDigits();
    // From the first 0 on, each integer placeholder must show a digit: "#000" has 4 placeholders
    // and firstIntZero 1, so 7 becomes 007.
    const int mandatory =
        section.firstIntZero < 0 ? 0 : section.intPlaceholders - section.firstIntZero;
    if (section.scientific && intDigits.isEmpty())
        intDigits.append('0');
    if (intDigits.size() < mandatory)
        intDigits.insert(intDigits.cbegin(), mandatory - intDigits.size(), '0');
    TDecimalDigits::Text fraction = d.FractionDigits();
    if (fraction.size() > section.decimalPlaceholders)
        fraction.resize(section.decimalPlaceholders);
    if (fraction.size() < section.minDecimals)
        fraction.resize(section.minDecimals, '0');

    std::optional<QString> group;
    const int nDigits = int(intDigits.size());
    QString out;
    out.reserve(section.textLength + 2 * nDigits + fraction.size() + 8);
    if (withSign)
        out += u'-';
    auto emitIntDigit = [&](int index) {
        if (index < 0 || index >= nDigits)
            return;
        out += QLatin1Char(intDigits.at(index));
        // A separator follows a digit when the digits after it form whole groups of three: in
        // 1234567 after the 1, with 6 left, and after the 4, with 3 left.
        const int remaining = nDigits - 1 - index;
        if (section.thousands && remaining > 0 && remaining % 3 == 0) {
            if (!group)
                group = locale.groupSeparator();
            out += *group;
        }
    };

    for (const Token& token : section.tokens) {
        switch (token.kind) {
        case Token::Kind::Text:
            out += token.text;
            break;
        case Token::Kind::Exponent: {
            out += token.letter;
            if (exponent < 0)
                out += u'-';
            else if (token.alwaysSign)
                out += u'+';
            const QString digits = QString::number(std::abs(exponent));
            if (digits.size() < token.index)
                out += QString(token.index - digits.size(), u'0');
            out += digits;
            break;
        }
        case Token::Kind::Fraction:
            if (token.index < fraction.size())
                out += QLatin1Char(fraction.at(token.index));
            break;
        case Token::Kind::Integer: {
            // Placeholders take digits right-aligned; the first one also takes any digits more
            // than there are placeholders.
            const int fromRight = section.intPlaceholders - 1 - token.index;
            // 1234567 under "#,##0" has three digits more than placeholders, so the first
            // placeholder writes 1, 2 and 3 before its own 4.
            if (token.index == 0)
                for (int k = 0; k < nDigits - section.intPlaceholders; ++k)
                    emitIntDigit(k);
            // Placeholders left of the number write nothing, yet text between them stays: 12 under
            // "##-##" gives -12.
            if (fromRight < nDigits)
                emitIntDigit(nDigits - 1 - fromRight);
            break;
        }
        case Token::Kind::Point:
            // A mask with no integer placeholder (".00") still shows the integer part.
            if (section.intPlaceholders == 0 && !section.scientific)
                for (int k = 0; k < nDigits; ++k)
                    emitIntDigit(k);
            // With no decimals to show, the separator is dropped too, so 5 under "0.##" gives 5.
            if (!fraction.isEmpty())
                out += locale.decimalPoint();
            break;
        }
    }
    return out;
}

QString FormatFloat(const QString& format, double value, const QLocale& locale)
{
    thread_local TMaskCache<TNumberMask> cache;
    if (const TNumberMask* mask = cache.Find(format))
        return mask->Format(value, locale);
    return TNumberMask(format).Format(value, locale);
}

QString FloatToStrGeneral(double value, int precision, const QLocale& locale)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    precision = std::clamp(precision, 1, 15);
    TDecimalDigits d = TDecimalDigits::From(value);
    d.RoundDigits(precision);
    // Negative zero ends here too, so it shows without a sign.
    if (d.IsZero())
        return QStringLiteral("0");
    QString out = value < 0 ? QStringLiteral("-") : QString();
    // Fixed notation covers points from -4 up to the precision: 0.00001 has point -4 and stays
    // fixed, 0.000001 has point -5 and gives 1E-6. At precision 15, 1E15 has point 16 and is
    // scientific.
    if (d.point > precision || d.point < -4) {
        out += QLatin1Char(d.Digit(0));
        if (d.Size() > 1) {
            out += locale.decimalPoint();
            for (int i = 1; i < d.Size(); ++i)
                out += QLatin1Char(d.Digit(i));
        }
        out += u'E' + QString::number(d.point - 1);
        return out;
    }
    const TDecimalDigits::Text intDigits = d.IntegerDigits();
    if (intDigits.isEmpty())
        out += u'0';
    else
        out += QLatin1StringView(intDigits.constData(), intDigits.size());
    const TDecimalDigits::Text fraction = d.FractionDigits();
    if (!fraction.isEmpty())
        out += locale.decimalPoint() + QLatin1StringView(fraction.constData(), fraction.size());
    return out;
}

// Rounding, the place of the symbol and the look of negative amounts come from QLocale, not from
// the digit class above.
QString FloatToStrCurrency(double value, int decimals, const QLocale& locale)
{
    return locale.toCurrencyString(value, locale.currencySymbol(), decimals);
}
