#pragma once

#include <cmath>

// RTF measures indents in twips (1/1440 inch) and sizes in half points; documents measure
// indents in pixels at 96 per inch, the unit of both the editor's ruler and the design surface.
constexpr double RtfPixelsPerPoint = 96.0 / 72.0;

constexpr double TwipsToRtfPixels(int twips)
{
    return twips / 15.0;
}
inline int RtfPixelsToTwips(double pixels)
{
    return int(std::lround(pixels * 15.0));
}
