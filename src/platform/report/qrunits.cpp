/*
 * Converts lengths between tenths of a millimetre, report units and zoomed design pixels, and
 * looks up unit names and paper sizes. The unit conversions share one factor per unit from
 * perUnit, so each direction is the inverse of the other apart from floating-point rounding. Names
 * and paper sizes are found by enumeration value, which ties the tables here to the order of the
 * enumerations.
 */
#include "qrunits.h"

#include "platform/resources/stringtable.h"

#include <QMetaEnum>
#include <algorithm>

namespace QRUnits {

namespace {
double perUnit(TQRUnit unit, bool horizontal)
{
    switch (unit) {
    case QRTypes::MM:
        return 10.0;
    case QRTypes::Inches:
        return TenthMMPerInch;
    case QRTypes::Pixels:
        return TenthMMPerInch / DesignPixelsPerInch;
    case QRTypes::Characters:
        return horizontal ? TenthMMPerInch / 10.0 : TenthMMPerInch / 6.0;
    case QRTypes::Native:
        return 1.0;
    }
    // Reached only by a value that is no unit, which then counts as millimetres.
    return 10.0;
}
} // namespace

double ToTenthMM(double value, TQRUnit unit, bool horizontal)
{
    return value * perUnit(unit, horizontal);
}

double FromTenthMM(double tenthMM, TQRUnit unit, bool horizontal)
{
    return tenthMM / perUnit(unit, horizontal);
}

double TenthMMToPixels(double tenthMM, int zoom)
{
    // 254 tenths are 96 pixels at zoom 100 and 48 at zoom 50. The result is not rounded; callers
    // that need whole pixels do that themselves.
    return tenthMM * DesignPixelsPerInch / TenthMMPerInch * std::max(1, zoom) / 100.0;
}

double PixelsToTenthMM(double pixels, int zoom)
{
    // The lower bound on the zoom keeps this from dividing by zero, and matches TenthMMToPixels so
    // that the two stay inverse.
    return pixels * TenthMMPerInch / DesignPixelsPerInch * 100.0 / std::max(1, zoom);
}

QString UnitsName(int unit)
{
    static const char* const names[] = {"MM", "Inch", "Pixels", "Char", "Native"};
    // Takes an int and checks it, so an unchecked number can be passed. The texts are not the
    // identifiers: Inches shows as "Inch" and Characters as "Char".
    if (unit < 0 || unit >= int(std::size(names)))
        return QStringLiteral("??");
    return QString::fromLatin1(names[unit]);
}

QString UnitIdent(TQRUnit unit)
{
    // valueToKey gives a null pointer for a value without a key, which fromLatin1 turns into a
    // null string.
    return QString::fromLatin1(QMetaEnum::fromType<TQRUnit>().valueToKey(unit));
}

} // namespace QRUnits

// The rows must follow the order of TQRPaperSize. A row too few would still compile and leave the
// last size at 0 x 0.
TQRPaperDimensions PaperSizeDimensions(TQRPaperSize size)
{
    // Portrait width x length in millimetres, in paper-code order.
    static const double mm[PaperSizeCount][2] = {
        {210.0, 297.0},    // Default (A4)
        {215.9, 279.4},    // Letter
        {215.9, 279.4},    // Letter small
        {279.4, 431.8},    // Tabloid
        {431.8, 279.4},    // Ledger
        {215.9, 355.6},    // Legal
        {139.7, 215.9},    // Statement
        {184.15, 266.7},   // Executive
        {297.0, 420.0},    // A3
        {210.0, 297.0},    // A4
        {210.0, 297.0},    // A4 small
        {148.0, 210.0},    // A5
        {250.0, 353.0},    // B4
        {182.0, 257.0},    // B5
        {215.9, 330.2},    // Folio
        {215.0, 275.0},    // Quarto
        {254.0, 355.6},    // 10 x 14
        {279.4, 431.8},    // 11 x 17
        {215.9, 279.4},    // Note
        {98.425, 225.425}, // Envelope #9
        {104.775, 241.3},  // Envelope #10
        {114.3, 263.525},  // Envelope #11
        {120.65, 279.4},   // Envelope #12
        {127.0, 292.1},    // Envelope #14
        {431.8, 558.8},    // C sheet
        {558.8, 863.6},    // D sheet
        {863.6, 1117.6},   // E sheet
        {210.0, 297.0},    // Custom: starts as A4
    };
    // A code below the range takes the first row and one above it the last, and both are A4: 210 x
    // 297 mm, returned as 2100 x 2970.
    const int index = std::clamp(int(size), 0, PaperSizeCount - 1);
    return {mm[index][0] * 10.0, mm[index][1] * 10.0};
}

QString PaperSizeName(int index)
{
    if (index < 0 || index >= PaperSizeCount)
        return QString();
    // A4 has index 9, so its name is string 36105.
    return LoadText(36096 + index);
}
