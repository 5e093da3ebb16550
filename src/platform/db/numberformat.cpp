#include "numberformat.h"

#include <QList>
#include <cmath>

namespace {

// A non-negative number as decimal digits: value = 0.digits x 10^point. Made from 15
// significant digits, so 1.005 rounds to 1.01 as a person expects, not as binary says.
struct Decimal
{
    QString digits; // no leading or trailing zeros; empty for zero
    int point = 0;

    static Decimal From(double value)
    {
        Decimal d;
        value = std::fabs(value);
        if (value == 0 || !std::isfinite(value))
            return d;
        const QString e = QString::number(value, 'e', 14); // "1.23400000000000e+03"
        const qsizetype ePos = e.indexOf(u'e');
        d.digits = e.left(ePos).remove(u'.');
        d.point = e.mid(ePos + 1).toInt() + 1;
        d.Trim();
        return d;
    }

    void Trim()
    {
        int start = 0;
        while (start < digits.size() && digits.at(start) == u'0') {
            ++start;
            --point;
        }
        digits.remove(0, start);
        while (!digits.isEmpty() && digits.back() == u'0')
            digits.chop(1);
        if (digits.isEmpty())
            point = 0;
    }

    bool IsZero() const { return digits.isEmpty(); }

    // Keeps `keep` leading digits, rounding half away from zero.
    void RoundDigits(int keep)
    {
        if (keep >= digits.size())
            return;
        if (keep < 0) {
            digits.clear();
            point = 0;
            return;
        }
        const bool up = digits.at(keep) >= u'5';
        digits.truncate(keep);
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits.at(i) == u'9') {
                digits[i] = u'0';
                --i;
            }
            if (i < 0) {
                digits.prepend(u'1');
                ++point;
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
            }
        }
        Trim();
    }

    void RoundDecimals(int decimals) { RoundDigits(point + decimals); }

    QString IntegerDigits() const
    {
        if (point <= 0)
            return QString();
        QString s = digits.left(point);
        if (s.size() < point)
            s += QString(point - s.size(), u'0');
        return s;
    }

    QString FractionDigits() const
    {
        if (digits.size() <= point)
            return QString();
        if (point >= 0)
            return digits.mid(point);
        return QString(-point, u'0') + digits;
    }
};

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

// What a section asks for.
struct SectionInfo
{
    int intPlaceholders = 0;
    int firstIntZero = -1; // index among the integer placeholders of the first '0'
    int decimalPlaceholders = 0;
    int minDecimals = 0; // up to the last '0' after the point
    bool thousands = false;
    bool scientific = false;
};

SectionInfo Analyse(const QString& section)
{
    SectionInfo info;
    bool afterPoint = false;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if ((c == u'E' || c == u'e') && i + 1 < section.size() &&
                   (section.at(i + 1) == u'+' || section.at(i + 1) == u'-')) {
            info.scientific = true;
            break; // the rest is the exponent
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++info.decimalPlaceholders;
                if (c == u'0')
                    info.minDecimals = info.decimalPlaceholders;
            } else {
                if (c == u'0' && info.firstIntZero < 0)
                    info.firstIntZero = info.intPlaceholders;
                ++info.intPlaceholders;
            }
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
        } else if (c == u',') {
            info.thousands = true;
        }
    }
    return info;
}

QString ApplySection(const QString& section, double value, bool withSign, const QLocale& locale)
{
    const SectionInfo info = Analyse(section);
    Decimal d = Decimal::From(value);
    int exponent = 0;
    if (info.scientific) {
        d.RoundDigits(1 + info.decimalPlaceholders);
        if (!d.IsZero()) {
            exponent = d.point - 1;
            d.point = 1;
        }
    } else {
        d.RoundDecimals(info.decimalPlaceholders);
    }

    QString intDigits = d.IntegerDigits();
    const int mandatory = info.firstIntZero < 0 ? 0 : info.intPlaceholders - info.firstIntZero;
    if (info.scientific && intDigits.isEmpty())
        intDigits = QStringLiteral("0");
    if (intDigits.size() < mandatory)
        intDigits.prepend(QString(mandatory - intDigits.size(), u'0'));
    QString fraction = d.FractionDigits().left(info.decimalPlaceholders);
    if (fraction.size() < info.minDecimals)
        fraction += QString(info.minDecimals - fraction.size(), u'0');

    const QString group = locale.groupSeparator();
    const int nDigits = int(intDigits.size());
    QString out;
    if (withSign)
        out += u'-';
    auto emitIntDigit = [&](int index) {
        if (index < 0 || index >= nDigits)
            return;
        out += intDigits.at(index);
        const int remaining = nDigits - 1 - index;
        if (info.thousands && remaining > 0 && remaining % 3 == 0)
            out += group;
    };

    int intSeen = 0;
    int decSeen = 0;
    bool afterPoint = false;
    bool afterExponent = false;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (afterExponent && (c == u'0' || c == u'#')) {
            // Analyse counts no placeholder past the exponent, so no digit is left for these.
        } else if (info.scientific && (c == u'E' || c == u'e') && i + 1 < section.size() &&
                   (section.at(i + 1) == u'+' || section.at(i + 1) == u'-')) {
            const bool alwaysSign = section.at(i + 1) == u'+';
            int j = i + 2;
            int minDigits = 0;
            while (j < section.size() && section.at(j) == u'0' && minDigits < 4) {
                ++minDigits;
                ++j;
            }
            out += c;
            if (exponent < 0)
                out += u'-';
            else if (alwaysSign)
                out += u'+';
            QString digits = QString::number(std::abs(exponent));
            if (digits.size() < minDigits)
                digits.prepend(QString(minDigits - digits.size(), u'0'));
            out += digits;
            i = j - 1;
            afterExponent = true;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                if (decSeen < fraction.size())
                    out += fraction.at(decSeen);
                ++decSeen;
            } else {
                // Placeholders take digits right-aligned; the first one also takes any
                // digits more than there are placeholders.
                const int fromRight = info.intPlaceholders - 1 - intSeen;
                if (intSeen == 0)
                    for (int k = 0; k < nDigits - info.intPlaceholders; ++k)
                        emitIntDigit(k);
                if (fromRight < nDigits)
                    emitIntDigit(nDigits - 1 - fromRight);
                ++intSeen;
            }
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
            // A mask with no integer placeholder (".00") still shows the integer part.
            if (info.intPlaceholders == 0 && !info.scientific)
                for (int k = 0; k < nDigits; ++k)
                    emitIntDigit(k);
            if (!fraction.isEmpty())
                out += locale.decimalPoint();
        } else if (c == u',') {
            // only switches thousands separators on
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString FormatFloat(const QString& format, double value, const QLocale& locale)
{
    if (format.isEmpty() || !std::isfinite(value) || std::fabs(value) >= 1e18)
        return FloatToStrGeneral(value, 15, locale);
    const QList<QString> sections = SplitSections(format);
    const SectionInfo first = Analyse(sections.at(0));
    Decimal rounded = Decimal::From(value);
    if (first.scientific)
        rounded.RoundDigits(1 + first.decimalPlaceholders);
    else
        rounded.RoundDecimals(first.decimalPlaceholders);

    if (rounded.IsZero()) {
        if (sections.size() > 2 && !sections.at(2).isEmpty())
            return ApplySection(sections.at(2), 0, false, locale);
        return ApplySection(sections.at(0), 0, false, locale);
    }
    if (value < 0) {
        if (sections.size() > 1 && !sections.at(1).isEmpty())
            return ApplySection(sections.at(1), -value, false, locale);
        return ApplySection(sections.at(0), -value, true, locale);
    }
    return ApplySection(sections.at(0), value, false, locale);
}

QString FloatToStrGeneral(double value, int precision, const QLocale& locale)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    precision = std::clamp(precision, 1, 15);
    Decimal d = Decimal::From(value);
    d.RoundDigits(precision);
    if (d.IsZero())
        return QStringLiteral("0");
    QString out = value < 0 ? QStringLiteral("-") : QString();
    if (d.point > precision || d.point < -4) {
        out += d.digits.at(0);
        if (d.digits.size() > 1)
            out += locale.decimalPoint() + d.digits.mid(1);
        out += u'E' + QString::number(d.point - 1);
        return out;
    }
    const QString intDigits = d.IntegerDigits();
    out += intDigits.isEmpty() ? QStringLiteral("0") : intDigits;
    const QString fraction = d.FractionDigits();
    if (!fraction.isEmpty())
        out += locale.decimalPoint() + fraction;
    return out;
}

QString FloatToStrCurrency(double value, int decimals, const QLocale& locale)
{
    return locale.toCurrencyString(value, locale.currencySymbol(), decimals);
}
