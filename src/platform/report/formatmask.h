#pragma once

#include <QLocale>
#include <QString>
#include <vector>

// The display masks of printed values, parsed once and applied per value.
//
// Number masks: up to three sections "positive;negative;zero"; 0 a digit always shown, # a
// digit shown when significant, . the decimal separator, , anywhere in the integer part turns
// on thousands grouping, E+00 / E-00 scientific notation, text in single or double quotes and
// any other character copied as it stands. Rounding is decimal (2.675 with "0.00" is 2.68).
class TQRNumberMask
{
public:
    explicit TQRNumberMask(const QString& mask = QString());
    bool IsEmpty() const { return m_sections.empty(); }
    // An empty mask gives the plain 15-digit form.
    QString Format(double value, const QLocale& locale) const;

private:
    enum class ItemKind { Literal, IntDigit, FracDigit, Point, Exponent };
    struct Item
    {
        ItemKind kind;
        QString text;      // the literal
        bool zero = false; // '0' rather than '#'
        bool alwaysSign = false;
        int digits = 0; // exponent digits
    };
    struct Section
    {
        std::vector<Item> items;
        bool grouping = false;
        bool scientific = false;
        int intPlaces = 0;
        int minInt = 0;
        int decimals = 0;
        int minDecimals = 0;
        bool empty = true;
    };
    static Section parseSection(const QString& text);
    QString formatSection(const Section& section, double value, bool withSign,
                          const QLocale& locale) const;

    std::vector<Section> m_sections;
};

// Date and time masks: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes after h), yy yyyy,
// h hh, n nn, s ss, z zzz, t tt, c, am/pm a/p ampm, / and : for the locale's separators,
// quoted text as it stands; letters without regard to case.
class TQRDateMask
{
public:
    explicit TQRDateMask(const QString& mask = QString());
    bool IsEmpty() const { return m_tokens.empty(); }
    // `dateTime` is the class library's date-time number. An empty mask gives the short form.
    QString Format(double dateTime, const QLocale& locale) const;

private:
    enum class TokenKind {
        Literal, Day, DayPadded, DayShortName, DayLongName, ShortDate, LongDate,
        Month, MonthPadded, MonthShortName, MonthLongName, Year2, Year4,
        Hour, HourPadded, Minute, MinutePadded, Second, SecondPadded, Milli, MilliPadded,
        ShortTime, LongTime, DateAndTime, AmPm, AP, LocaleAmPm, DateSeparator, TimeSeparator
    };
    struct Token
    {
        TokenKind kind;
        QString text;
    };
    std::vector<Token> m_tokens;
    bool m_twelveHour = false;
};
