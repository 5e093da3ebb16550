/*
 * Lets the user pair the fields of a detail table's index with fields of a master data set and
 * writes the result to the table's MasterFields and IndexName. Execute opens the master, FillLists
 * loads the indexes, both field lists and the existing pairs, and ApplyToDetail stores the pairs
 * after OK. A field is either in its own list or part of a pair in JoinedFields, and the buttons
 * move it between them. The handlers block list signals while they change several things, then
 * call the click methods themselves to bring selection and buttons up to date.
 */
#include "data/masterdetaildialog.h"

#include "data/dialogkeys.h"
#include "design/language.h"
#include "platform/db/field.h"
#include "platform/db/indexdefs.h"
#include "platform/db/table.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/modalresult.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

// Cuts the first part off `text` and returns it: "A;B" gives "A" and leaves "B", and the next call
// gives "B" and leaves nothing. Two separators in a row give an empty part while text may still
// remain.
QString NextToken(QString& text)
{
    const qsizetype at = text.indexOf(u';');
    if (at < 0) {
        QString result = text;
        text.clear();
        return result;
    }
    QString result = text.left(at);
    text.remove(0, at + 1);
    return result;
}

namespace {

QLabel* AddLabel(QWidget* parent, const char* name, int left, int top, QWidget* buddy)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(left, top, 150, 16);
    label->setBuddy(buddy);
    return label;
}

QListWidget* AddList(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setGeometry(geometry);
    return list;
}

QPushButton* AddButton(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    return button;
}

// An empty result stands for no selection, which btnAddClick relies on.
QString SelectedText(const QListWidget* list)
{
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

int RowOf(const QListWidget* list, const QString& text)
{
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text().compare(text, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

} // namespace

TfrmMasterDetail::TfrmMasterDetail(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmMasterDetail"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(347, 289);
    SetPosition(poScreenCenter);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setGeometry(8, 8, 331, 241);

    Indexes = new QComboBox(Panel1);
    Indexes->setObjectName(QStringLiteral("Indexes"));
    Indexes->setEditable(true);
    // Text typed into the box must not become an entry, because a row number here is also the
    // position in the table's index definitions.
    Indexes->setInsertPolicy(QComboBox::NoInsert);
    Indexes->setGeometry(8, 24, 200, 24);
    lbIndexes = AddLabel(Panel1, "lbIndexes", 8, 6, Indexes);

    Detail = AddList(Panel1, "Detail", QRect(8, 72, 118, 80));
    lbDetail = AddLabel(Panel1, "lbDetail", 8, 54, Detail);
    btnAdd = AddButton(Panel1, "btnAdd", QRect(132, 98, 67, 25));
    Master = AddList(Panel1, "Master", QRect(205, 72, 118, 80));
    lbMaster = AddLabel(Panel1, "lbMaster", 205, 54, Master);

    JoinedFields = AddList(Panel1, "JoinedFields", QRect(8, 176, 242, 57));
    lbJoined = AddLabel(Panel1, "lbJoined", 8, 158, JoinedFields);
    btnDelete = AddButton(Panel1, "btnDelete", QRect(256, 176, 67, 25));
    btnClear = AddButton(Panel1, "btnClear", QRect(256, 208, 67, 25));
    for (QPushButton* button : {btnAdd, btnDelete, btnClear})
        button->setEnabled(false);

    btnOk = AddButton(this, "btnOk", QRect(104, 257, 75, 25));
    btnOk->setDefault(true);
    btnCancel = AddButton(this, "btnCancel", QRect(184, 257, 75, 25));
    btnHelp = AddButton(this, "btnHelp", QRect(264, 257, 75, 25));
    connect(btnOk, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });

    connect(Indexes, &QComboBox::currentIndexChanged, this, [this] { IndexesChange(); });
    // Both signals are needed: a click on the row that is already current changes no row, and
    // moving with the keys makes no click.
    connect(Detail, &QListWidget::itemClicked, this, [this] { DetailClick(); });
    connect(Detail, &QListWidget::currentRowChanged, this, [this] { DetailClick(); });
    connect(Master, &QListWidget::itemSelectionChanged, this, [this] { MasterClick(); });
    connect(JoinedFields, &QListWidget::itemSelectionChanged, this,
            [this] { JoinedFieldsClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });

    Language1 = new TLanguage(this);
    Language1->SetName(QStringLiteral("Language1"));
    Language1->OnInit = [this](TComponent*) { Language1Init(); };
    Language1->Loaded();
}

void TfrmMasterDetail::Language1Init()
{
    SetCaption(LoadText(32220));
    SetCaptionText(lbIndexes, 32221);
    SetCaptionText(lbDetail, 32222);
    SetCaptionText(lbMaster, 32223);
    SetCaptionText(lbJoined, 32224);
    SetCaptionText(btnAdd, 32225);
    SetCaptionText(btnDelete, 32226);
    SetCaptionText(btnClear, 32228);
    SetCaptionText(btnOk, 32229);
    SetCaptionText(btnCancel, 32231);
    SetCaptionText(btnHelp, 32233);
}

void TfrmMasterDetail::Execute(TDataSet* master, TTable* detail)
{
    FDetail = detail;
    FMaster = master;
    if (!master || !detail) {
        ShowMessage(QStringLiteral("Master not assigned"));
        return;
    }
    try {
        master->Open();
    } catch (const std::exception& e) {
        // The dialog goes on with the master's persistent fields, if it has any.
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
    }
    // The master is open only while the dialog runs, whatever happens.
    struct CloseMaster
    {
        QPointer<TDataSet> master;
        ~CloseMaster()
        {
            // The master may have been destroyed while the dialog ran, which leaves the QPointer
            // null. Errors from Close are dropped, since an exception leaving a destructor would
            // end the program.
            if (master)
                try {
                    master->Close();
                } catch (...) {
                }
        }
    } closeMaster{master};
    FillLists();
    // Until OK, the pairs and the chosen index exist only in the dialog's lists, so leaving it any
    // other way keeps the table's MasterFields and IndexName as they were.
    if (ShowModal() != mrOk)
        return;
    try {
        ApplyToDetail();
    } catch (const std::exception& e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
    }
}

void TfrmMasterDetail::FillLists()
{
    // What cannot be read is left out: the dialog shows what was filled before.
    try {
        {
            // Without the blocker, the first entry added would become current and run
            // IndexesChange in the middle of filling.
            const QSignalBlocker blocker(Indexes);
            Indexes->clear();
            Indexes->addItem(QStringLiteral("Primary"));
        }
        TTable* detail = FDetail;
        if (!detail)
            return;
        detail->IndexDefs().Update();
        const TIndexDefs& defs = detail->IndexDefs();
        {
            const QSignalBlocker blocker(Indexes);
            // Definition 0 is represented by "Primary", so row i of the box stays definition i:
            // three definitions give "Primary" and the names of 1 and 2. FillDetailFields and
            // ApplyToDetail count on this.
            for (int i = 1; i < defs.Count(); ++i)
                Indexes->addItem(defs[i].Name());
            // The search ignores case. A name that is not found gives -1 and falls back to row 0.
            const int chosen = Indexes->findText(detail->IndexName(), Qt::MatchFixedString);
            Indexes->setCurrentIndex(chosen > 0 ? chosen : 0);
        }
        FillDetailFields();
        FillMasterFields();
        QString masterFields = detail->MasterFields();
        // Rebuilds the pairs from the stored names: each name found in Master is joined to the
        // index field now at the top of Detail. With index fields A and B and the stored text
        // "X;Y", A is paired with X and B with Y.
        while (!masterFields.isEmpty()) {
            const QString name = NextToken(masterFields);
            if (name.isEmpty())
                break;
            const int row = RowOf(Master, name);
            if (row < 0 || Detail->count() == 0)
                continue;
            JoinedFields->addItem(Detail->item(0)->text() + PairSeparator +
                                  Master->item(row)->text());
            // takeItem hands the item over to the caller, so it has to be deleted here, after its
            // text has gone into the pair.
            delete Detail->takeItem(0);
            delete Master->takeItem(row);
        }
    } catch (...) {
    }
    // Stands outside the try block so that Delete and Clear match the list even when reading broke
    // off.
    JoinedFieldsClick();
}

void TfrmMasterDetail::FillDetailFields()
{
    const QSignalBlocker blocker(Detail);
    Detail->clear();
    TTable* detail = FDetail;
    const int index = Indexes->currentIndex();
    if (!detail || index < 0 || index >= detail->IndexDefs().Count())
        return;
    // An index over an expression has no field list.
    for (const QString& field : detail->IndexDefs()[index].FieldList())
        if (!field.isEmpty())
            Detail->addItem(field);
}

void TfrmMasterDetail::FillMasterFields()
{
    {
        const QSignalBlocker blocker(Master);
        Master->clear();
        if (TDataSet* master = FMaster)
            for (TField* field : master->FieldList())
                AddMasterField(field->FieldName());
    }
    // Called after the blocker is gone, because the blocked signals could not tell the Add button
    // that the selection was lost.
    MasterClick();
}

// Keeps Master sorted without regard to case, with equal texts in order of arrival: "Name" goes
// between "City" and "Phone". A field given back by Delete therefore returns to its sorted place.
void TfrmMasterDetail::AddMasterField(const QString& text)
{
    int row = 0;
    while (row < Master->count() &&
           Master->item(row)->text().compare(text, Qt::CaseInsensitive) <= 0)
        ++row;
    Master->insertItem(row, text);
}

// The pairs belong to the fields of the index chosen before, so they are dropped, and both lists
// are refilled to bring back the fields used in them.
void TfrmMasterDetail::IndexesChange()
{
    JoinedFields->clear();
    FillDetailFields();
    FillMasterFields();
    JoinedFieldsClick();
}

void TfrmMasterDetail::DetailClick()
{
    {
        // The index fields are paired in index order: the first is always the one to pair.
        const QSignalBlocker blocker(Detail);
        // Whatever row was clicked, the selection returns to the top. The blocker is needed
        // because setCurrentRow would otherwise emit currentRowChanged and call this method again.
        Detail->clearSelection();
        if (Detail->count() > 0)
            Detail->setCurrentRow(0);
    }
    MasterClick();
}

void TfrmMasterDetail::MasterClick()
{
    btnAdd->setEnabled(!Master->selectedItems().isEmpty() && !Detail->selectedItems().isEmpty());
}

void TfrmMasterDetail::btnAddClick()
{
    const QString detail = SelectedText(Detail);
    const QString master = SelectedText(Master);
    if (detail.isEmpty() || master.isEmpty())
        return;
    // The entry's text is the only record of the pair; btnDeleteClick and ApplyToDetail split it
    // again at PairSeparator.
    JoinedFields->addItem(detail + PairSeparator + master);
    {
        // Taking items out can move the current row, and its signals would run the handlers while
        // only one of the two lists is up to date.
        const QSignalBlocker detailBlocker(Detail);
        const QSignalBlocker masterBlocker(Master);
        delete Detail->takeItem(Detail->row(Detail->selectedItems().first()));
        delete Master->takeItem(Master->row(Master->selectedItems().first()));
        Master->clearSelection();
    }
    btnAdd->setEnabled(false);
    // Selects the next index field, so the user only has to pick its master field.
    DetailClick();
    JoinedFieldsClick();
}

void TfrmMasterDetail::btnDeleteClick()
{
    const QList<QListWidgetItem*> selected = JoinedFields->selectedItems();
    if (!selected.isEmpty()) {
        // The text is copied before its item is deleted below. The part before the separator goes
        // back to Detail, and the part after it to Master.
        const QString pair = selected.first()->text();
        const qsizetype at = pair.indexOf(PairSeparator);
        if (at >= 0) {
            const QSignalBlocker detailBlocker(Detail);
            const QSignalBlocker masterBlocker(Master);
            Detail->insertItem(0, pair.left(at));
            AddMasterField(pair.mid(at + PairSeparator.size()));
        }
        const QSignalBlocker blocker(JoinedFields);
        delete JoinedFields->takeItem(JoinedFields->row(selected.first()));
        JoinedFields->clearSelection();
    }
    DetailClick();
    JoinedFieldsClick();
}

void TfrmMasterDetail::btnClearClick()
{
    // Each round selects the top pair and has btnDeleteClick remove it. That method takes the
    // entry out even when it holds no separator, so the loop comes to an end.
    while (JoinedFields->count() > 0) {
        {
            const QSignalBlocker blocker(JoinedFields);
            JoinedFields->setCurrentRow(0);
        }
        btnDeleteClick();
    }
    JoinedFieldsClick();
}

void TfrmMasterDetail::JoinedFieldsClick()
{
    if (JoinedFields->count() == 0) {
        const QSignalBlocker blocker(JoinedFields);
        JoinedFields->clearSelection();
    }
    // Delete needs a selected pair, Clear just one in the list. Changes made under a blocker emit
    // no signal, so the methods that make them call this themselves.
    btnDelete->setEnabled(!JoinedFields->selectedItems().isEmpty());
    btnClear->setEnabled(JoinedFields->count() > 0);
}

// Only the master names are stored, so their order alone ties them to the index fields: pairs of A
// with X and B with Y become "X;Y". The list is emptied on the way, and no pairs at all give an
// empty MasterFields.
void TfrmMasterDetail::ApplyToDetail()
{
    TTable* detail = FDetail;
    QStringList masterFields;
    while (JoinedFields->count() > 0) {
        const QString pair = JoinedFields->item(0)->text();
        const qsizetype at = pair.indexOf(PairSeparator);
        if (at >= 0)
            masterFields.append(pair.mid(at + PairSeparator.size()));
        delete JoinedFields->takeItem(0);
    }
    JoinedFieldsClick();
    if (!detail)
        return;
    detail->SetMasterFields(masterFields.join(u';'));
    // Emptied so that the index is given by its name alone.
    detail->SetIndexFieldNames(QString());
    const int index = Indexes->currentIndex();
    // "Primary" is only a display text: row 0, or no row, stores an empty index name.
    detail->SetIndexName(index >= 1 ? Indexes->itemText(index) : QString());
}

void TfrmMasterDetail::keyPressEvent(QKeyEvent* event)
{
    if (!HandleDialogKey(event, btnOk, btnCancel))
        TForm::keyPressEvent(event);
}
