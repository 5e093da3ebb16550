/*
 * Runs each data dialog as a local object, so leaving the function destroys it. The data is handed
 * over before the modal loop starts; the master-detail dialog takes both data sets through Execute
 * instead.
 */
#include "data/datadialogs.h"

#include "data/dataviewdialog.h"
#include "data/fielddefdialog.h"
#include "data/masterdetaildialog.h"
#include "data/parameditor.h"
#include "design/formbase.h"

void ExecuteQueryParams(TQuery* query)
{
    TfrmSQLParams form(ApplicationOwner());
    form.SetQuery(query);
    form.ShowModal();
}

void ExecuteMasterDetail(TDataSet* master, TTable* detail)
{
    TfrmMasterDetail form(ApplicationOwner());
    form.Execute(master, detail);
}

void ExecuteFieldDefs(TDataSet* dataSet)
{
    TfrmFieldDef form(ApplicationOwner());
    form.SetDataSet(dataSet);
    form.ShowModal();
}

void ExecuteDataView(TDataSet* dataSet, const QString& caption)
{
    // Without a data set no window is created.
    if (!dataSet)
        return;
    TfrmKelData form(ApplicationOwner());
    form.SetDataSet(dataSet);
    form.SetCaption(caption);
    form.ShowModal();
}
