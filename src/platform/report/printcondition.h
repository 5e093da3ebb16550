#pragma once

#include <QList>

class TDataSet;
class TQRCustomBand;

// A band's print condition, the expression in its Hint, worked out as the band is about to
// print: a Boolean result decides; a number, a text or an expression that does not compile
// leaves `printBand` as it was, so the band prints as it would without a condition. A band
// without a Hint is left alone. While its report runs, the running engine works the condition
// out, compiled once per run, with the run's values (TQRReportEngine::ApplyPrintCondition).
// `dataSets` are the report's data sets for the run (QRReportDataSets).
void QRApplyPrintCondition(const TQRCustomBand* band, const QList<TDataSet*>& dataSets,
                           bool& printBand);
