#include "data/datawindow.h"

#include "design/designform.h"

TfrmKelDataBase::TfrmKelDataBase(TComponent* owner) : TCustomKelDBForm(owner)
{
    setObjectName(QStringLiteral("frmKelDataBase"));
    SetCaption(QStringLiteral("Tables"));
}

TfrmKelDataBase::~TfrmKelDataBase()
{
    BeforeDestruction();
}

void TfrmKelDataBase::AddDataSet(TDataSet* dataSet)
{
    if (dataSet)
        ++AddedDataSetCount;
}

bool TfrmKelDataBase::IsDataModule()
{
    const TComponent* owner = DataOwner.get();
    return owner && owner->InheritsFrom("TKelDataModule");
}

void InitDataWindows()
{
    CreateReportDataForm = [](TCustomKelDesignForm* owner) -> TCustomKelDBForm* {
        return new TfrmKelDataBase(owner);
    };
}
