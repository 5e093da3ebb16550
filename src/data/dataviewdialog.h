#pragma once

// The data view: the records of an open table or query in a read-only grid. The caller connects
// Ds to the open data set, sets the caption, runs the dialog and closes the data set after.

#include "platform/components/form.h"

class QFrame;
class QPushButton;
class QTableView;
class TDataSet;
class TDataSource;
class TDataViewModel;
class TLanguage;

class TfrmKelData : public TForm
{
    Q_OBJECT

public:
    explicit TfrmKelData(TComponent* owner);
    ~TfrmKelData() override;

    // Shows the records of `dataSet` (null: nothing) through Ds.
    void SetDataSet(TDataSet* dataSet);

    void Language1Init();

    TDataSource* Ds = nullptr;
    TDataViewModel* Model = nullptr;
    QTableView* DBGrid1 = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* btnOk = nullptr;
    TLanguage* Language1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
