/*
 * Collects data sets by walking the report's bands, the objects on them and the component lists of
 * owners. Both functions fill their lists through one helper that drops nulls and repeats, so the
 * order of the calls is the order of the result. The wider search starts from the driving data
 * sets and adds what the printables read. A null report gives an empty list.
 */
#include "reportdatasets.h"

#include "qrbands.h"
#include "qrimage.h"
#include "qrlabels.h"
#include "qrrichtext.h"
#include "quickrep.h"

#include "platform/components/application.h"
#include "platform/components/datamodule.h"
#include "platform/db/dataset.h"

namespace {

void addDataSet(QList<TDataSet*>& list, TDataSet* dataSet)
{
    // A data set met again keeps the place where it was first added.
    if (dataSet && !list.contains(dataSet))
        list.append(dataSet);
}

void addOwned(QList<TDataSet*>& list, const TComponent* owner)
{
    if (!owner)
        return;
    for (TComponent* component : owner->ComponentList())
        addDataSet(list, qobject_cast<TDataSet*>(component->object()));
}

// The data set a printable reads, if any.
TDataSet* printableDataSet(QObject* object)
{
    if (auto* text = qobject_cast<TQRDBText*>(object))
        return text->DataSet();
    if (auto* rich = qobject_cast<TQRDBRichText*>(object))
        return rich->DataSet();
    if (auto* image = qobject_cast<TQRDBImage*>(object))
        return image->DataSet();
    return nullptr;
}

} // namespace

QList<TDataSet*> QRDrivingDataSets(const TQuickRep* report)
{
    QList<TDataSet*> list;
    if (!report)
        return list;
    addDataSet(list, report->DataSet());
    for (TQRCustomBand* band : report->BandList())
        if (auto* subDetail = qobject_cast<TQRSubDetail*>(band))
            addDataSet(list, subDetail->DataSet());
    return list;
}

QList<TDataSet*> QRReportDataSets(const TQuickRep* report)
{
    QList<TDataSet*> list;
    if (!report)
        return list;
    addOwned(list, report->Owner());

    QList<TDataSet*> used = QRDrivingDataSets(report);
    // Bands with a cleared link count here, unlike in QRDrivingDataSets. Only direct children of a
    // band are looked at.
    for (TQRCustomBand* band : report->BandList(false))
        for (QObject* child : band->children())
            addDataSet(used, printableDataSet(child));
    // A data module in use contributes all its data sets, so Module.DataSet.Field resolves
    // for any of them.
    for (TDataSet* dataSet : used) {
        TComponent* owner = dataSet->Owner();
        if (owner && qobject_cast<TDataModule*>(owner->object()))
            addOwned(list, owner);
        // Adds nothing when the module has just contributed it; needed for a data set with another
        // owner or none.
        addDataSet(list, dataSet);
    }
    // Modules handled above add nothing new here, so only the remaining ones land at the end.
    if (Application) {
        for (TComponent* component : Application->ComponentList())
            if (qobject_cast<TDataModule*>(component->object()))
                addOwned(list, component);
    }
    return list;
}
