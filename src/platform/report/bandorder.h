#pragma once

#include <QList>

class TQuickRep;
class TQRCustomBand;

// The order in which a report shows and prints its bands: page header, title, column header,
// the report's group headers, detail, each sub-detail with its header, groups and footer, the
// group footers innermost first, summary, page footer, overlay; every child band right after
// its parent, other bands of a kind in the order they stand on the report; anything left over
// (a footer no group names, a band of an unknown kind) at the end.
QList<TQRCustomBand*> ArrangeBands(const TQuickRep* report, const QList<TQRCustomBand*>& bands);
