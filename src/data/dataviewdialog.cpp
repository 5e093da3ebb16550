/*
 * Shows a data set's records in a grid above a button strip. SetDataSet passes the data set to Ds,
 * Model hears of it through its link to Ds, and the model's reset makes the grid refill and its
 * columns take new widths. The constructor wires this chain with no data set connected, so the
 * window starts empty.
 */
#include "data/dataviewdialog.h"

#include "data/buttonpanel.h"
#include "data/dataviewmodel.h"
#include "data/dialogkeys.h"
#include "design/language.h"
#include "platform/db/datasource.h"
#include "platform/dialogs/modalresult.h"

#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

TfrmKelData::TfrmKelData(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmKelData"));
    SetPosition(poScreenCenter);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    Ds = new TDataSource(this);
    Ds->SetName(QStringLiteral("Ds"));
    Model = new TDataViewModel(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(Model);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    Model->SetDataSource(Ds);
    // Called after setModel, so the grid and its header handle a model reset before the widths are
    // applied to the new columns.
    FollowFieldWidths(*DBGrid1, *Model);

    Panel1 = CreateButtonPanel(this);
    btnOk = CreatePanelButton(Panel1, "btnOk");
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });

    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    // The handler and the button come first, because Language1Init writes the button's caption.
    Language1->Loaded();
    resize(499, 352);
}

TfrmKelData::~TfrmKelData()
{
    // The model lets go of the source before either goes with the form.
    Model->SetDataSource(nullptr);
}

void TfrmKelData::Language1Init()
{
    SetCaption(LoadText(32267));
    SetCaptionText(btnOk, 32229);
}

void TfrmKelData::SetDataSet(TDataSet* dataSet)
{
    Ds->SetDataSet(dataSet);
}

void TfrmKelData::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    // PlaceButtonPanel returns the height left for the grid.
    DBGrid1->setGeometry(0, 0, width(), PlaceButtonPanel(this, Panel1));
}

void TfrmKelData::keyPressEvent(QKeyEvent* event)
{
    if (!HandleDialogKey(event, btnOk, nullptr))
        TForm::keyPressEvent(event);
}
