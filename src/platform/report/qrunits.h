#pragma once

#include "qrtypes.h"

#include <QSizeF>
#include <QString>

// Report geometry is kept in tenths of a millimetre; these convert it to the report's units and
// to design pixels (96 per inch at zoom 100).
namespace QRUnits {

constexpr double TenthMMPerInch = 254.0;
constexpr double DesignPixelsPerInch = 96.0;

// `horizontal` matters only for Characters: 10 per inch across, 6 lines per inch down.
double ToTenthMM(double value, TQRUnit unit, bool horizontal = true);
double FromTenthMM(double tenthMM, TQRUnit unit, bool horizontal = true);

// Zoom in percent; a zoom below 1 counts as 1.
double TenthMMToPixels(double tenthMM, int zoom);
double PixelsToTenthMM(double pixels, int zoom);

// The name the status line shows for a unit: "MM", "Inch", "Pixels", "Char", "Native", "??".
QString UnitsName(int unit);
// The identifier ("MM", "Inches", ...); empty for a value that is no unit.
QString UnitIdent(TQRUnit unit);

} // namespace QRUnits

// Paper sizes 0..27: the portrait width and length in tenths of a millimetre (Custom and
// Default give A4) and the display name (string table 36096 + index).
struct TQRPaperDimensions
{
    double width;
    double length;
};
TQRPaperDimensions PaperSizeDimensions(TQRPaperSize size);
QString PaperSizeName(int index);
constexpr int PaperSizeCount = 28;
