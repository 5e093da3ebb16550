/*
 * Opens and closes the data sets among an owner's components and collects the bound query
 * parameters to ask the user for. Opening recurses up the master links first, so a detail is
 * opened only once its master is active, and failures are remembered for one run to keep messages
 * from repeating. EditQueryParams closes the owner's data sets before the prompt runs and does not
 * reopen them, so opening comes after it.
 */
#include "design/datahelpers.h"

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/dialogs/dialogs.h"

#include <QSet>

std::function<bool(const TParamList& list)> ParamPrompt;

namespace {

QString OpenFailureText(TDataSet* dataSet)
{
    if (qobject_cast<TTable*>(dataSet))
        return QStringLiteral("Can't open table %1").arg(dataSet->Name());
    if (qobject_cast<TQuery*>(dataSet))
        return QStringLiteral("Can't open query %1").arg(dataSet->Name());
    return QStringLiteral("Can't open a dataset %1").arg(dataSet->Name());
}

// `chain` holds the details waiting for this master: a link back to one of them would recurse
// for ever, so it ends the walk. `failed` holds the data sets that said so already in this run:
// a master shared by several details is reported once.
bool OpenDataSetAfterMasters(TDataSet* dataSet, QSet<TDataSet*>& chain, QSet<TDataSet*>& failed)
{
    if (!dataSet)
        return false;
    if (dataSet->Active())
        return true;
    if (failed.contains(dataSet))
        return false;
    // With A linked to B and B back to A, opening A reaches A again with both in the chain: A is
    // reported and marked failed, and a later turn for B in the same run ends quietly at A.
    if (chain.contains(dataSet)) {
        failed.insert(dataSet);
        ShowMessage(OpenFailureText(dataSet) +
                    QStringLiteral("\nCircular datalinks are not allowed"));
        return false;
    }
    chain.insert(dataSet);
    const TDataSource* source = dataSet->MasterDataSource();
    // A detail stopped here is not entered in `failed`; its master is, which is enough to stop it
    // quietly next time.
    if (source && source->DataSet() && !OpenDataSetAfterMasters(source->DataSet(), chain, failed))
        return false;
    // Marked before the attempt and unmarked on success, so both catch branches leave the data set
    // marked.
    failed.insert(dataSet);
    try {
        dataSet->Open();
        failed.remove(dataSet);
        return true;
    } catch (const std::exception& e) {
        // The reason goes below the data set's name, so the user knows what to mend.
        ShowMessage(OpenFailureText(dataSet) + QLatin1Char('\n') + QString::fromUtf8(e.what()));
    } catch (...) {
        ShowMessage(OpenFailureText(dataSet));
    }
    return false;
}

QList<TDataSet*> OwnedDataSets(TComponent* owner)
{
    QList<TDataSet*> result;
    for (TComponent* component : owner->ComponentList())
        if (auto* dataSet = qobject_cast<TDataSet*>(component->object()))
            result.append(dataSet);
    return result;
}

} // namespace

bool OpenDataSet(TDataSet* dataSet)
{
    QSet<TDataSet*> chain;
    QSet<TDataSet*> failed;
    return OpenDataSetAfterMasters(dataSet, chain, failed);
}

bool OpenDataSets(TComponent* owner)
{
    if (!owner)
        return false;
    bool result = true;
    // Guarded: a message box runs events, and a data set may go meanwhile.
    QList<QPointer<TDataSet>> dataSets;
    for (TDataSet* dataSet : OwnedDataSets(owner))
        dataSets.append(dataSet);
    QSet<TDataSet*> failed;
    for (const QPointer<TDataSet>& dataSet : dataSets) {
        // The chain must be new for each data set. A detail closed by its master's failure stays
        // in its chain, so a shared one would report it as circular when a detail of its own came
        // up later.
        QSet<TDataSet*> chain;
        // A data set deleted meanwhile is skipped and does not count as a failure.
        if (dataSet && !OpenDataSetAfterMasters(dataSet, chain, failed))
            result = false;
    }
    return result;
}

bool CloseDataSets(TComponent* owner)
{
    if (!owner)
        return false;
    bool result = true;
    for (TDataSet* dataSet : OwnedDataSets(owner)) {
        if (!dataSet->Active())
            continue;
        try {
            dataSet->Close();
        } catch (...) {
            MessageBeep();
            result = false;
        }
    }
    return result;
}

namespace {

bool RunParamPrompt(const TParamList& list)
{
    return ParamPrompt ? ParamPrompt(list) : true;
}

} // namespace

bool EditQueryParams(TComponent* owner, TParamList& paramList)
{
    if (!owner)
        return true;
    // An earlier call that found no bound parameters leaves such a created but empty list; it is
    // cleared before the next test chooses between showing and gathering.
    if (paramList.Assigned() && paramList.IsEmpty())
        paramList.clear();
    if (paramList.Assigned()) {
        CloseDataSets(owner);
        return RunParamPrompt(paramList);
    }
    paramList.Create();
    bool closed = false;
    for (TComponent* component : owner->ComponentList()) {
        auto* query = qobject_cast<TQuery*>(component->object());
        if (!query || query->ParamCount() == 0)
            continue;
        // Closing waits for the first query with parameters, so an owner without one keeps its
        // data sets open.
        if (!closed) {
            CloseDataSets(owner);
            closed = true;
        }
        try {
            for (int i = 0; i < query->ParamCount(); ++i) {
                TParam* param = query->Params().Items(i);
                if (!param->Bound())
                    continue;
                if (query->Prepared())
                    query->UnPrepare();
                // The query name keeps equal parameter names apart: City in Query1 is listed as
                // "Query1 City".
                paramList.Add(query->Name() + QLatin1Char(' ') + param->Name(), param);
            }
        } catch (...) {
            // Entries already added stay in the list, and the remaining queries are still
            // gathered.
            MessageBeep();
        }
    }
    if (paramList.IsEmpty())
        return true;
    if (!closed)
        CloseDataSets(owner);
    return RunParamPrompt(paramList);
}
