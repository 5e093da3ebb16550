#include "printcondition.h"

#include "engine.h"
#include "evaluator.h"
#include "qrbands.h"
#include "quickrep.h"

void QRApplyPrintCondition(const TQRCustomBand* band, const QList<TDataSet*>& dataSets,
                           bool& printBand)
{
    if (!band || band->Hint().isEmpty())
        return;
    // While the report runs, the engine works the condition out with the run's values.
    if (const TQuickRep* report = band->ParentReport(); report && report->RunningEngine()) {
        report->RunningEngine()->ApplyPrintCondition(band, printBand);
        return;
    }
    // Without a running engine: a fresh evaluator, the condition may name any data set.
    TQREvaluator evaluator;
    evaluator.SetDataSets(dataSets);
    const TQREvResult result = evaluator.Calculate(band->Hint());
    if (result.Kind() == TQREvResultType::resBool)
        printBand = result.AsBool();
}
