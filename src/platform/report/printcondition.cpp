#include "printcondition.h"

#include "evaluator.h"
#include "qrbands.h"
#include "quickrep.h"

void QRApplyPrintCondition(const TQRCustomBand* band, const QList<TDataSet*>& dataSets,
                           bool& printBand)
{
    if (!band || band->Hint().isEmpty())
        return;
    // A fresh evaluator each time: the condition may name any data set of the run.
    TQREvaluator evaluator;
    evaluator.SetDataSets(dataSets);
    // PAGENUMBER and the other run values are those of the run printing the band.
    if (const TQuickRep* report = band->ParentReport())
        evaluator.SetRunInfo(report->RunInfo());
    const TQREvResult result = evaluator.Calculate(band->Hint());
    if (result.Kind() == TQREvResultType::resBool)
        printBand = result.AsBool();
}
