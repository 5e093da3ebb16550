/*
 * Takes stored comma-separated entries apart: ParseButtonEntry cuts three items off the text with
 * SplitFirstItem and reads the last two as numbers with LeadingNumber.
 */
#include "settingsentries.h"

#include <limits>

void SplitFirstItem(QString& s, QString& first)
{
    const qsizetype comma = s.indexOf(QLatin1Char(','));
    if (comma < 0) {
        first = s;
        s.clear();
        return;
    }
    first = s.left(comma);
    s = s.mid(comma + 1);
}

int LeadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    // isDigit() also accepts digits of other scripts, for which subtracting '0' would give
    // nonsense; the limit of 128 keeps to ASCII.
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        value = value * 10 + (text.at(i).unicode() - '0');
        // A stored position never needs more: stop before the arithmetic can overflow.
        if (value > std::numeric_limits<int>::max()) {
            value = std::numeric_limits<int>::max();
            break;
        }
    }
    return int(negative ? -value : value);
}

void ParseButtonEntry(QString& s, int& x, int& y)
{
    QString name;
    QString xText;
    QString yText;
    SplitFirstItem(s, name);
    SplitFirstItem(s, xText);
    SplitFirstItem(s, yText);
    x = LeadingNumber(xText);
    y = LeadingNumber(yText);
    // Whatever follows the third item is dropped: "sbPrint,35,28,x" gives "sbPrint", 35 and 28.
    s = name;
}
