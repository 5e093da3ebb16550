/*
 * Spells floating-point values as decimal text and parses such text back, choosing the spelling by
 * trial. Both formatters take correctly rounded digits and a decimal exponent from one helper, lay
 * them out in fixed or exponent form and hand the text to ParseNumberText; if the parsed value
 * differs, they try more digits up to a limit. Writing therefore depends on parsing: a change to
 * what the parser accepts can change what is written.
 */
#include "numbertext.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {
struct Digits
{
    QByteArray digits; // significant digits, no point
    int exponent = 0;  // of the first digit
    bool negative = false;
};

// `count` significant digits of `value`, correctly rounded.
Digits significant(long double value, int count)
{
    char buffer[64];
    // Scientific form has one digit before the point, so count - 1 decimals give `count` digits:
    // 1899.7083 with a count of 6 becomes 1.89971e+03, that is digits 189971 and exponent 3.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, count - 1);
    const QByteArray text(buffer, result.ptr - buffer);
    Digits d;
    qsizetype pos = 0;
    if (text.startsWith('-')) {
        d.negative = true;
        pos = 1;
    }
    const qsizetype e = text.indexOf('e');
    for (qsizetype i = pos; i < e; ++i)
        if (text[i] != '.')
            d.digits.append(text[i]);
    d.exponent = text.mid(e + 1).toInt();
    return d;
}

// `decimals` is a minimum: zeros are added, but digits are never cut. Digits 25 with 4 decimals
// give 0.0250 at exponent -2 and 2500.0000 at exponent 3.
QByteArray fixedSpelling(const Digits& d, int decimals)
{
    QByteArray integer;
    QByteArray fraction;
    if (d.exponent >= 0) {
        integer = d.digits.left(d.exponent + 1);
        while (integer.size() < d.exponent + 1)
            integer.append('0');
        fraction = d.digits.mid(d.exponent + 1);
    } else {
        integer = "0";
        fraction = QByteArray(-d.exponent - 1, '0') + d.digits;
    }
    while (fraction.size() < decimals)
        fraction.append('0');
    return (d.negative ? "-" : "") + integer + '.' + fraction;
}

QByteArray exponentSpelling(Digits d)
{
    while (d.digits.size() > 1 && d.digits.endsWith('0'))
        d.digits.chop(1);
    QByteArray text = d.negative ? "-" : "";
    text += d.digits.left(1);
    if (d.digits.size() > 1)
        text += '.' + d.digits.mid(1);
    text += 'E';
    text += d.exponent < 0 ? '-' : '+';
    text += QByteArray::number(std::abs(d.exponent));
    return text;
}

bool readsBack(const QByteArray& text, long double value)
{
    const auto parsed = ParseNumberText(text);
    return parsed && *parsed == value;
}
} // namespace

QByteArray FormatExtendedText(long double value)
{
    // Negative zero also equals 0, so the sign bit has to be asked to keep its minus sign.
    if (value == 0)
        return std::signbit(value) ? "-0.000000000000000000" : "0.000000000000000000";
    constexpr int decimals = 18;
    const Digits sixteen = significant(value, 16);
    if (sixteen.exponent < 16) {
        // The class library's spelling: 16 significant digits, but never more than 18 decimals.
        QByteArray text;
        // At exponent -2 the sixteen digits end at the 17th decimal, so none is lost. Smaller
        // values are rounded at the 18th decimal instead, which can drop digits and make the check
        // below fail.
        if (sixteen.exponent >= -2) {
            text = fixedSpelling(sixteen, decimals);
        } else {
            char buffer[64];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                              std::chars_format::fixed, decimals);
            text = QByteArray(buffer, result.ptr - buffer);
        }
        if (readsBack(text, value))
            return text;
    }
    // Reached when sixteen digits do not read back or the value rounds to 1E16 or more: 1E20
    // leaves as 1E+20 in the first pass. The last pass returns its text without needing the check
    // to succeed.
    for (int count = 17; count <= 21; ++count) {
        const Digits d = significant(value, count);
        const QByteArray text = d.exponent >= -5 && d.exponent < 18
                                    ? fixedSpelling(d, std::max(decimals, count - 1 - d.exponent))
                                    : exponentSpelling(d);
        if (readsBack(text, value) || count == 21)
            return text;
    }
    return {};
}

template <class T> QByteArray FormatGeneralText(T value, int digits, int maxDigits)
{
    QByteArray text;
    for (int count = digits; count <= maxDigits; ++count) {
        if (value == 0)
            return std::signbit(value) ? "-0" : "0";
        Digits d = significant(static_cast<long double>(value), count);
        while (d.digits.size() > 1 && d.digits.endsWith('0'))
            d.digits.chop(1);
        if (d.exponent >= count || d.exponent < -5) {
            text = exponentSpelling(d);
        } else {
            // Asking for no decimals still leaves the point, so 12 arrives as "12." and is
            // trimmed.
            text = fixedSpelling(d, 0);
            if (text.endsWith('.'))
                text.chop(1);
        }
        // The comparison is made in T, not in long double: 0.1f can be spelled 0.1 because that
        // rounds to the same float, although the widened float is not exactly 0.1. If no count
        // passes, the spelling with maxDigits stands.
        const auto parsed = ParseNumberText(text);
        if (parsed && static_cast<T>(*parsed) == value)
            break;
    }
    return text;
}

// The template body is in this source file, so a further value type needs its own instantiation
// here.
template QByteArray FormatGeneralText<float>(float, int, int);
template QByteArray FormatGeneralText<double>(double, int, int);

std::optional<long double> ParseNumberText(const QByteArray& text)
{
    const char* first = text.constData();
    const char* last = first + text.size();
    // std::from_chars accepts no leading plus sign, so one is stepped over first.
    if (first != last && *first == '+')
        ++first;
    long double value = 0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range && result.ptr == last) {
        // Below the smallest normal extended value the conversion reports a range error and
        // gives nothing, although the value is one the stream holds (and the writer spells): it
        // is read as the nearest subnormal, in the C locale so the point stays the separator.
        // One too small for any, or too large, stays refused.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        if (!c)
            return std::nullopt;
        const long double tiny = strtold_l(std::string(first, last).c_str(), nullptr, c);
        if (std::isfinite(tiny) && tiny != 0)
            return tiny;
        return std::nullopt;
    }
    // The whole text must be used up: "12x", a trailing blank or an empty text gives nothing.
    if (result.ec != std::errc() || result.ptr != last)
        return std::nullopt;
    return value;
}
