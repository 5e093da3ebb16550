#pragma once

// The master-detail link of a table: the detail's index and which of its fields follow which
// field of the master. The table changes only when the dialog closes with OK, which writes its
// MasterFields and IndexName (and clears IndexFieldNames).

#include "platform/components/form.h"

#include <QPointer>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class TDataSet;
class TLanguage;
class TTable;

// Cuts the text before the first ";" off `text` and gives it; without a ";" the whole text is
// given and `text` becomes empty.
QString NextToken(QString& text);

class TfrmMasterDetail : public TForm
{
    Q_OBJECT

public:
    // How a joined pair is shown: detail field, this, master field.
    static constexpr QLatin1String PairSeparator{" -> "};

    explicit TfrmMasterDetail(TComponent* owner);

    // Runs the whole dialog on `master` (opened while it runs) and `detail`.
    void Execute(TDataSet* master, TTable* detail);
    // The lists filled from the data sets as Execute fills them before showing the dialog.
    void FillLists();
    // What OK writes: the joined master fields into MasterFields, the chosen index.
    void ApplyToDetail();

    void FillDetailFields();
    void FillMasterFields();
    void IndexesChange();
    void DetailClick();
    void MasterClick();
    void btnAddClick();
    void btnDeleteClick();
    void btnClearClick();
    void JoinedFieldsClick();
    void Language1Init();

    QFrame* Panel1 = nullptr;
    QLabel* lbIndexes = nullptr;
    QComboBox* Indexes = nullptr;
    QLabel* lbDetail = nullptr;
    QListWidget* Detail = nullptr;
    QLabel* lbMaster = nullptr;
    QListWidget* Master = nullptr;
    QLabel* lbJoined = nullptr;
    QListWidget* JoinedFields = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
    TLanguage* Language1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Adds `text` to the master list in its sorted place (without regard to case).
    void AddMasterField(const QString& text);

    QPointer<TTable> FDetail;
    QPointer<TDataSet> FMaster;
};
