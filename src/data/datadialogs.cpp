#include "data/datadialogs.h"

#include "data/dataviewmodel.h"
#include "design/formbase.h"
#include "design/language.h"
#include "platform/components/form.h"
#include "platform/db/datasource.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The parameter, master-detail and field dialogs are not part of the program yet: their buttons
// only beep.
void ExecuteQueryParams(TQuery*)
{
    QApplication::beep();
}

void ExecuteMasterDetail(TDataSet*, TTable*)
{
    QApplication::beep();
}

void ExecuteFieldDefs(TDataSet*)
{
    QApplication::beep();
}

void ExecuteDataView(TDataSet* dataSet, const QString& caption)
{
    if (!dataSet)
        return;
    TForm form(ApplicationOwner());
    form.setObjectName(QStringLiteral("frmKelData"));
    form.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    form.resize(499, 352);
    form.SetCaption(caption);
    auto* ds = new TDataSource(&form);
    ds->SetName(QStringLiteral("Ds"));
    auto* model = new TDataViewModel(&form);
    auto* grid = new QTableView(&form);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setModel(model);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    auto* ok = new QPushButton(&form);
    ok->setObjectName(QStringLiteral("btnOk"));
    SetCaptionText(ok, 32229);
    QObject::connect(ok, &QPushButton::clicked, &form, [&form] { form.SetModalResult(1); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(grid);
    layout->addLayout(buttons);
    ds->SetDataSet(dataSet);
    model->SetDataSource(ds);
    FollowFieldWidths(*grid, *model);
    form.ShowModal();
    // The model lets go of the source before either goes with the form.
    model->SetDataSource(nullptr);
}
