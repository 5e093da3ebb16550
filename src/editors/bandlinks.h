#pragma once

// Creating and freeing the bands that hang off another band: the child band of a band, and
// the header and footer bands of a sub-detail. New bands are owned by the band's owner (the
// design window), stand on the same report and are designing controls.

#include <QString>

class TQRBand;
class TQRChildBand;
class TQRCustomBand;
class TQRSubDetail;

// Gives `band` a new child band, named by the naming rule; the child it has when it has one.
TQRChildBand* AddChildBand(TQRCustomBand* band);
// Frees the child band of `band` with the controls on it; its own child band, if any, becomes
// the child of `band`. Refused with a beep (false) when the child band or a control on it is
// locked against deletion. True when `band` has no child band afterwards.
bool FreeChildBand(TQRCustomBand* band);

// The name of a new header ("Header") or footer ("Footer") band of `subDetail`: its name from
// the second character on, the suffix, and the first number from 1 that its owner does not
// have: QRSubDetail1 gets RSubDetail1Header1. When that gives no valid name (S1 would give
// 1Header1), the naming rule's: QRBand1, ...
QString SubDetailBandName(const TQRSubDetail* subDetail, const QString& suffix);
// Gives `subDetail` a new group-header (`header` true) or group-footer band; the band it has
// when it has one.
TQRBand* AddSubDetailBand(TQRSubDetail* subDetail, bool header);
// Unlinks and frees the header or footer band, refused with a beep (false) when that band or a
// control on it is locked against deletion. True when the sub-detail has no such band after.
bool FreeSubDetailBand(TQRSubDetail* subDetail, bool header);
