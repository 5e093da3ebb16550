#pragma once

#include <QList>
#include <QLocale>
#include <QString>

// The class library's number masks, as a field's DisplayFormat uses them:
//   0  a digit, always shown      #  a digit, shown when significant
//   .  the decimal separator      ,  thousands separators (anywhere in the section)
//   E+ E- e+ e-  scientific form, followed by the exponent's digits ("0.00E+00")
//   'x' "x"  literal text; any other character stands for itself
//   ";" separates the sections for positive, negative and zero values ("#,##0.00;(#,##0.00);Zero").
// A negative value without a negative section gets a leading "-". An empty mask, or a value of
// 1E18 or more, gives the general form. Separators come from `locale`.
// Parses each distinct mask once (see TNumberMask) and keeps it in a small per-thread cache.
QString FormatFloat(const QString& format, double value, const QLocale& locale = QLocale());

class TDecimalDigits;

// A number mask taken apart once: its sections, what each asks for and the run of digits,
// separators and literal text it writes, so that formatting a value does not read the mask.
class TNumberMask
{
public:
    explicit TNumberMask(const QString& format);

    QString Format(double value, const QLocale& locale) const;

private:
    struct Token
    {
        enum class Kind : quint8 { Text, Integer, Fraction, Point, Exponent };
        Kind kind = Kind::Text;
        bool alwaysSign = false; // Exponent: "E+" rather than "E-"
        QChar letter;            // Exponent: the 'E' or 'e' as written
        int index = 0;           // Integer, Fraction: the placeholder's place; Exponent: min digits
        QString text;            // Text
    };
    struct Section
    {
        bool empty = true;
        int intPlaceholders = 0;
        int firstIntZero = -1; // index among the integer placeholders of the first '0'
        int decimalPlaceholders = 0;
        int minDecimals = 0; // up to the last '0' after the point
        bool thousands = false;
        bool scientific = false;
        QList<Token> tokens;
        qsizetype textLength = 0;
    };

    static Section Parse(const QString& section);
    static QString Apply(const Section& section, const TDecimalDigits& exact, bool withSign,
                         const QLocale& locale);

    QList<Section> m_sections; // positive, negative, zero; empty for the general form
};

// The general form: up to `precision` significant digits, no trailing zeros, scientific
// ("1.5E-7", "1E20") when fixed notation would need more digits.
QString FloatToStrGeneral(double value, int precision = 15, const QLocale& locale = QLocale());

// The locale's currency form with `decimals` decimals.
QString FloatToStrCurrency(double value, int decimals = 2, const QLocale& locale = QLocale());
