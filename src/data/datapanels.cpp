// The four panels of the data window: table, query, data module and report. Every edit is
// written into the data set, module or report at once and marks its owner modified.

#include "data/datadialogs.h"
#include "data/datasetrefs.h"
#include "data/datawindow.h"
#include "design/designform.h"
#include "design/fieldlist.h"
#include "design/kelbasic.h"
#include "design/keldatamodule.h"
#include "design/reportfile.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/quickrep.h"
#include "platform/resources/stringtable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Everything of a query's parameters that the parameter editor can change.
QString ParamsFingerprint(const TQuery& query)
{
    QStringList parts;
    for (int i = 0; i < query.ParamCount(); ++i) {
        const TParam* param = query.Params().Items(i);
        // The separators keep neighbouring parts apart: without them, name "a1" with type 2 and
        // name "a" with type 12 would both begin "a12". IsNull is written separately because a
        // null value and an empty text can both turn into an empty string.
        parts.append(param->Name() + QLatin1Char('\x1f') + QString::number(int(param->DataType())) +
                     QLatin1Char('\x1f') + QString::number(int(param->ParamType())) +
                     QLatin1Char('\x1f') + QString::number(int(param->Bound())) +
                     QLatin1Char('\x1f') + QString::number(int(param->IsNull())) +
                     QLatin1Char('\x1f') + param->Value().toString());
    }
    return parts.join(QLatin1Char('\x1e'));
}

// A data set the design window opened for its field list is closed before its database or table
// changes, which an open data set refuses.
void CloseForEdit(TDataSet* dataSet)
{
    try {
        if (dataSet->Active())
            dataSet->Close();
    } catch (const std::exception&) {
        // The change that follows reports what is wrong.
    }
}

// Components accept an empty name, but what has none is written unnamed and nothing finds it
// again: the report's links to it would be lost on the next save.
void RefuseEmptyName(const QString& name)
{
    if (name.isEmpty())
        throw std::invalid_argument("empty name");
}

// The sort is not stable, so names that differ just in case may come out in either order.
void SortNoCase(QStringList& names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

} // namespace

// --- showing a data set ---

void TfrmKelDataBase::ShowTable(TDataSetNode* node, TTable* table)
{
    // FTable and FQuery exclude each other, and FDataSet repeats the one that is set. The change
    // handlers return early on a null pointer, so the handlers of the hidden panel do nothing.
    FTable = table;
    FQuery = nullptr;
    FDataSet = table;
    btnDelete->setEnabled(true);
    btnFields->setEnabled(true);
    FNode = node;
    {
        // Without the blockers, filling the boxes would edit the table. An index or master whose
        // text is not in the list yet is looked up as "none", so showing the table would clear
        // both links.
        const QSignalBlocker b1(TblName), b2(TblDataBaseName), b3(tblTableName), b4(tblIndexName),
            b5(tblMasterTable), b6(lbPrimaryTable);
        TblName->setText(table->Name());
        // A refusal mark may remain from the data set shown before; the name just loaded is one
        // the table already has.
        MarkNameRefused(TblName, false);
        TblDataBaseName->setEditText(table->DatabaseName());
        tblTableName->setEditText(table->TableName());
        tblIndexName->setEditText(table->IndexName());
        TQuickRep* report = OwnerReport();
        lbPrimaryTable->setChecked(report && report->DataSet() == table);
        TDataSource* master = table->MasterSource();
        tblMasterTable->setEditText(DataSetCaption(master ? master->DataSet() : nullptr));
    }
    SetActivePanel(pnlTTable);
}

void TfrmKelDataBase::ShowQuery(TDataSetNode* node, TQuery* query)
{
    FQuery = query;
    FDataSet = query;
    FTable = nullptr;
    btnDelete->setEnabled(true);
    btnFields->setEnabled(true);
    FNode = node;
    {
        // As in ShowTable, the signals must be off: a master caption missing from the list would
        // be read as no master, and the query would lose its data source.
        const QSignalBlocker b1(SqlName), b2(SqlDataBaseName), b3(SQLSQL), b4(SqlMasterTable),
            b5(lbPrimaryTableSQL);
        SqlName->setText(query->Name());
        MarkNameRefused(SqlName, false);
        SqlDataBaseName->setEditText(query->DatabaseName());
        // SQLSQLExit joins the lines with the same character, so a statement that was shown but
        // not edited compares equal and does not mark the owner modified.
        SQLSQL->setPlainText(query->SQL().join(QLatin1Char('\n')));
        TQuickRep* report = OwnerReport();
        lbPrimaryTableSQL->setChecked(report && report->DataSet() == query);
        TDataSource* master = query->DataSource();
        SqlMasterTable->setEditText(DataSetCaption(master ? master->DataSet() : nullptr));
    }
    SetActivePanel(pnlTQuery);
}

// --- renaming ---

void TfrmKelDataBase::RenameFrom(QLineEdit* box)
{
    // Runs at each change of the box. An accepted name is set at once; an empty or refused one
    // leaves the old name in place and marks the box until the text is acceptable again.
    TDataSet* dataSet = FDataSet;
    if (!dataSet)
        return;
    const QString text = box->text();
    if (text != dataSet->Name()) {
        try {
            RefuseEmptyName(text);
            dataSet->SetName(text);
            MarkNameRefused(box, false);
            Modified();
        } catch (const std::exception&) {
            MarkNameRefused(box, true);
            MessageBeep();
        }
    } else {
        // Typing back the name the data set already has clears the mark without a rename, so the
        // owner is not marked modified for it.
        MarkNameRefused(box, false);
    }
    // The node takes the name from the data set, not from the box: if "Table1" is edited to
    // something refused, the tree still shows "Table1".
    if (FNode && FNode->Data)
        FNode->setText(0, dataSet->Name());
}

void TfrmKelDataBase::TblNameExit()
{
    if (FTable)
        RenameFrom(TblName);
}

void TfrmKelDataBase::SQLNameExit()
{
    if (FQuery)
        RenameFrom(SqlName);
}

void TfrmKelDataBase::edDMNameChange()
{
    TKelDataModule* module = Module();
    if (!module)
        return;
    const QString text = edDMName->text();
    // Returning to the current name is no change, but it must still remove the mark an earlier
    // refusal left.
    if (text == module->Name()) {
        MarkNameRefused(edDMName, false);
        return;
    }
    // Another window's module, a report or any other component of the application may not
    // share the name: reports find their module by it.
    TComponent* holder = KelFindGlobalComponent(text);
    try {
        RefuseEmptyName(text);
        // Finding the module itself under the name is no clash. The test throws inside the try
        // block, so a clash, an empty name and a refusal by SetName end in the same mark and beep.
        if (holder && holder != module)
            throw std::runtime_error("name in use");
        module->SetName(text);
        MarkNameRefused(edDMName, false);
        Modified();
    } catch (const std::exception&) {
        MarkNameRefused(edDMName, true);
        MessageBeep();
    }
}

// --- databases, tables, indexes ---

void TfrmKelDataBase::TblDataBaseNameChange()
{
    TTable* table = FTable;
    const QString text = TblDataBaseName->currentText();
    // Database names are compared without case, so changing "data" to "DATA" neither closes the
    // table nor marks the owner modified.
    if (!table || table->DatabaseName().compare(text, Qt::CaseInsensitive) == 0)
        return;
    CloseForEdit(table);
    try {
        table->SetDatabaseName(text);
    } catch (const std::exception& e) {
        MessageBeep();
        return;
    }
    Modified();
    // The list belongs to the old database; clearing the flag makes the next tblTableNameEnter
    // read it again.
    TableListLoaded = false;
    {
        // Clearing and emptying the box could each fire the handler. With the signals blocked, the
        // handler runs once, through the direct call below, which empties the table's own name and
        // with it the index.
        const QSignalBlocker blocker(tblTableName);
        tblTableName->clear();
        tblTableName->setEditText(QString());
    }
    tblTableNameChange();
}

void TfrmKelDataBase::tblTableNameEnter()
{
    TTable* table = FTable;
    if (TableListLoaded || !table)
        return;
    // Set before the list is read, so a failed read shows its message once and is not repeated on
    // each entry; a change of database allows another try.
    TableListLoaded = true;
    const QString text = tblTableName->currentText();
    const QSignalBlocker blocker(tblTableName);
    tblTableName->clear();
    if (!table->DatabaseName().isEmpty()) {
        try {
            // The session lends the connection for the list and takes it back.
            QStringList names =
                Session().GetTableNames(table->DatabaseName(), QStringLiteral("*.*"), true, false);
            SortNoCase(names);
            tblTableName->addItems(names);
        } catch (const std::exception& e) {
            ShowMessage(QString::fromUtf8(e.what()));
        }
    }
    // A name missing from the list gives index -1, which empties the edit text. The saved text
    // therefore has to be put back after the index is set, not before.
    tblTableName->setCurrentIndex(tblTableName->findText(text));
    tblTableName->setEditText(text);
}

void TfrmKelDataBase::tblTableNameChange()
{
    TTable* table = FTable;
    const QString text = tblTableName->currentText();
    if (!table || table->TableName().compare(text, Qt::CaseInsensitive) == 0)
        return;
    CloseForEdit(table);
    try {
        table->SetTableName(text);
    } catch (const std::exception&) {
        MessageBeep();
        return;
    }
    Modified();
    // Indexes belong to the table, so a new table name makes the list stale and drops the chosen
    // index. The index box is blocked, so the table's own index name is cleared directly below.
    IndexListLoaded = false;
    const QSignalBlocker blocker(tblIndexName);
    tblIndexName->clear();
    tblIndexName->setEditText(QString());
    if (!table->IndexName().isEmpty())
        table->SetIndexName(QString());
}

void TfrmKelDataBase::tblIndexNameEnter()
{
    TTable* table = FTable;
    if (IndexListLoaded || !table)
        return;
    IndexListLoaded = true;
    const QString text = tblIndexName->currentText();
    const QSignalBlocker blocker(tblIndexName);
    tblIndexName->clear();
    if (!table->TableName().trimmed().isEmpty()) {
        try {
            tblIndexName->addItems(table->GetIndexNames());
        } catch (const std::exception& e) {
            ShowMessage(QString::fromUtf8(e.what()));
        }
    }
    // The primary entry goes in at position 0, even when reading the names failed, and the real
    // indexes follow from 1. tblIndexNameChange depends on this order.
    tblIndexName->insertItem(0, QStringLiteral("[ ") + PrimaryText + QStringLiteral(" ]"));
    tblIndexName->setCurrentIndex(tblIndexName->findText(text));
    tblIndexName->setEditText(text);
}

void TfrmKelDataBase::tblIndexNameChange()
{
    TTable* table = FTable;
    if (!table)
        return;
    const QString text = tblIndexName->currentText();
    // The whole text must match an entry, with case. With "ByName" at row 1, typing it in full
    // sets that index; "ByNam" gives -1 and, like the primary entry at 0, sets an empty index
    // name. The index is thus off while its name is half typed.
    const int index = tblIndexName->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    const QString indexName = index >= 1 ? text : QString();
    if (indexName == table->IndexName())
        return;
    try {
        table->SetIndexName(indexName);
    } catch (const std::exception&) {
        MessageBeep();
        return;
    }
    Modified();
}

void TfrmKelDataBase::SqlDataBaseNameChange()
{
    TQuery* query = FQuery;
    const QString text = SqlDataBaseName->currentText();
    if (!query || query->DatabaseName().compare(text, Qt::CaseInsensitive) == 0)
        return;
    // The data set has to be closed before the new name is set; if the set fails, it stays closed
    // with its old database name.
    CloseForEdit(query);
    try {
        query->SetDatabaseName(text);
    } catch (const std::exception&) {
        MessageBeep();
        return;
    }
    Modified();
}

void TfrmKelDataBase::SQLSQLExit()
{
    TQuery* query = FQuery;
    if (!query)
        return;
    const QString text = SQLSQL->toPlainText();
    if (text == query->SQL().join(QLatin1Char('\n')))
        return;
    // Splitting an empty text would give a list with one empty line, so an empty editor is turned
    // into an empty list instead.
    query->SetSQL(text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
    Modified();
}

// --- masters ---

void TfrmKelDataBase::FillMasterList(QComboBox* box)
{
    // Fills the box with the possible masters, leaving out the data set being edited in the branch
    // built here. Callers block the box's signals, since clearing it would look like an edit.
    box->clear();
    TDataSetList list;
    if (TCustomKelDesignForm* design = DesignOwner()) {
        // The sort below starts at the second entry, so the list must not be empty and must begin
        // with the none entry, just as the other branch builds it.
        list = ListDataSets(design, FDataSet);
    } else {
        list.append({QStringLiteral("( ") + NoneEntryText + QStringLiteral(" )"), nullptr});
        for (const TDataSetEntry& entry : GetDataSetList(DataOwner.get(), false))
            if (entry.DataSet != FDataSet)
                list.append(entry);
    }
    // The none entry stays first; the data sets follow in name order.
    std::stable_sort(list.begin() + 1, list.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.Name, b.Name, Qt::CaseInsensitive) < 0;
    });
    // Each entry carries its data set as a QObject pointer, null for the none entry; ChosenDataSet
    // reads it back in that same type.
    for (const TDataSetEntry& entry : std::as_const(list))
        box->addItem(entry.Name, QVariant::fromValue(static_cast<QObject*>(entry.DataSet.data())));
}

void TfrmKelDataBase::tblMasterTableEnter(QComboBox* box)
{
    if (!box || !MainForm || !DataOwner)
        return;
    // With signals on, clearing the box would reach the change handler with an empty text, and the
    // data set would lose its master just because the list was refreshed.
    const QSignalBlocker blocker(box);
    const QString text = box->currentText();
    FillMasterList(box);
    const int index = box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    box->setCurrentIndex(index);
    box->setEditText(text);
}

TDataSet* TfrmKelDataBase::ChosenDataSet(QComboBox* box) const
{
    const int index =
        box->findText(box->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // Covers both -1, a text that matches no entry, and 0, the none entry. With "Orders" at row 1,
    // the half-typed "Order" means no data set until the last letter is there.
    if (index < 1)
        return nullptr;
    return qobject_cast<TDataSet*>(box->itemData(index).value<QObject*>());
}

void TfrmKelDataBase::tblMasterTableChange()
{
    TTable* table = FTable;
    if (!table)
        return;
    TDataSet* master = ChosenDataSet(tblMasterTable);
    TDataSource* source = master ? FindDataSourceOf(master) : nullptr;
    // Also ends the common case where nothing is chosen and the table has no master: both sides
    // are null.
    if (source == table->MasterSource())
        return;
    // Checked before anything is cleared: a refused link keeps the old one whole.
    if (source && table->WouldLinkCircularly(source)) {
        MessageBeep();
        const QSignalBlocker blocker(tblMasterTable);
        TDataSource* old = table->MasterSource();
        tblMasterTable->setEditText(DataSetCaption(old ? old->DataSet() : nullptr));
        return;
    }
    try {
        // The field links were made for the old master, so they are cleared before the new source
        // is set.
        table->SetMasterFields(QString());
        table->SetIndexFieldNames(QString());
        table->SetMasterSource(source);
    } catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
    }
    // Reached after an exception as well, because the field links may already have been cleared by
    // then.
    Modified();
}

void TfrmKelDataBase::SqlMasterTableChange()
{
    TQuery* query = FQuery;
    if (!query)
        return;
    TDataSet* master = ChosenDataSet(SqlMasterTable);
    TDataSource* source = master ? FindDataSourceOf(master) : nullptr;
    if (source == query->DataSource())
        return;
    // A null source, meaning no master, skips the test. On a circular link the query is left as it
    // was and the box goes back to the caption of its present master, with signals off so that
    // this is not taken for an edit.
    if (source && query->WouldLinkCircularly(source)) {
        MessageBeep();
        const QSignalBlocker blocker(SqlMasterTable);
        TDataSource* old = query->DataSource();
        SqlMasterTable->setEditText(DataSetCaption(old ? old->DataSet() : nullptr));
        return;
    }
    try {
        query->SetDataSource(source);
    } catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
    }
    Modified();
}

void TfrmKelDataBase::Button2Click()
{
    TTable* table = FTable;
    TDataSource* master = table ? table->MasterSource() : nullptr;
    if (!master || !master->DataSet())
        return;
    // The dialog works on the table itself, so its effect is found by comparing the master fields
    // and index name before and after. Closing it without a change leaves the owner unmarked.
    const QString before = table->MasterFields() + QLatin1Char('|') + table->IndexName();
    ExecuteMasterDetail(master->DataSet(), table);
    if (table && before != table->MasterFields() + QLatin1Char('|') + table->IndexName())
        Modified();
}

// --- primary report data set ---

void TfrmKelDataBase::SetPrimary(TDataSet* dataSet, bool primary)
{
    TQuickRep* report = OwnerReport();
    if (!report || !dataSet)
        return;
    // Unticking clears the report's data set just when it is this one. If the report uses
    // "Orders", unticking "Items" changes nothing, and ticking "Items" replaces "Orders".
    if (primary && report->DataSet() != dataSet) {
        report->SetDataSet(dataSet);
        Modified();
    } else if (!primary && report->DataSet() == dataSet) {
        report->SetDataSet(nullptr);
        Modified();
    }
}

void TfrmKelDataBase::lbPrimaryTableClick()
{
    // A data module has no report to be primary for, so the click counts in a report's window
    // alone.
    if (!IsDataModule() && FTable)
        SetPrimary(FTable, lbPrimaryTable->isChecked());
}

void TfrmKelDataBase::lbPrimaryTableSQLClick()
{
    if (!IsDataModule() && FQuery)
        SetPrimary(FQuery, lbPrimaryTableSQL->isChecked());
}

void TfrmKelDataBase::cbPrimaryReportTableChange()
{
    TQuickRep* report = OwnerReport();
    if (!report)
        return;
    // A text that matches no entry gives null here, so a half-typed name takes the data set away
    // from the report until the name is complete.
    TDataSet* dataSet = ChosenDataSet(cbPrimaryReportTable);
    if (report->DataSet() == dataSet)
        return;
    report->SetDataSet(dataSet);
    Modified();
}

// --- data modules ---

void FillDataModuleList(QComboBox* box)
{
    // Clears the box first, so a caller that wants a none entry has to insert it afterwards, as
    // FormActivate does. Signals should be blocked by the caller.
    box->clear();
    for (TDataModule* dataModule : ApplicationDataModules()) {
        auto* module = qobject_cast<TKelDataModule*>(dataModule);
        if (!module)
            continue;
        const QString file = module->FileName.isEmpty() ? QStringLiteral("[ ???? ]")
                                                        : QFileInfo(module->FileName).fileName();
        // A module DM1 stored in a file sales.dat appears as "DM1  :  sales.dat", without the
        // folder.
        box->addItem(module->Name() + QStringLiteral("  :  ") + file,
                     QVariant::fromValue(static_cast<QObject*>(module)));
    }
}

void TfrmKelDataBase::cbDataModulesChange()
{
    TCustomKelDesignForm* design = DesignOwner();
    const int index = cbDataModules->currentIndex();
    // The index is -1 while the box has no current entry, which is not a choice of "none"; that
    // choice is the entry at 0.
    if (!design || index < 0)
        return;
    TComponent* module = AsComponent(cbDataModules->itemData(index).value<QObject*>());
    TComponent* previous = design->DataModule.get();
    if (module == previous)
        return;
    // What the report took from the old module would point into a module it no longer names.
    ClearReferencesInto(design, previous);
    design->SetDataModule(module);
    Modified();
}

void TfrmKelDataBase::pnlReportEnter()
{
    MessageBeep();
}

void TfrmKelDataBase::FormActivate()
{
    if (IsDataModule()) {
        lbPrimaryTable->hide();
        lbPrimaryTableSQL->hide();
        // The name is shown here, not edited, so the rename handler must not run.
        const QSignalBlocker blocker(edDMName);
        edDMName->setText(GetDataModuleName());
        MarkNameRefused(edDMName, false);
        return;
    }
    TCustomKelDesignForm* design = DesignOwner();
    const QSignalBlocker blocker(cbDataModules);
    FillDataModuleList(cbDataModules);
    cbDataModules->insertItem(0, QStringLiteral("[ ") + NoneEntryText + QStringLiteral(" ]"),
                              QVariant::fromValue(static_cast<QObject*>(nullptr)));
    // Stays in force when the loop finds no entry for the module, for instance because the list
    // does not contain it.
    cbDataModules->setCurrentIndex(0);
    TComponent* module = design ? design->DataModule.get() : nullptr;
    for (int i = 0; i < cbDataModules->count(); ++i) {
        QObject* entry = cbDataModules->itemData(i).value<QObject*>();
        // Without a module, the first pass picks row 0, the none entry. With one, the entry
        // holding the same object is picked and the loop ends.
        if ((module && entry == module->object()) || (!module && i == 0)) {
            cbDataModules->setCurrentIndex(i);
            break;
        }
    }
}

// --- dialogs and data views ---

void TfrmKelDataBase::ShowDataView(TDataSet* dataSet, const QString& caption)
{
    if (!dataSet)
        return;
    try {
        dataSet->Open();
    } catch (const std::exception& e) {
        // A failed open may leave the data set half open, so it is closed; an error from that is
        // dropped so that the first one is the message shown.
        try {
            dataSet->Close();
        } catch (const std::exception&) {
        }
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
        return;
    }
    // The data set could be destroyed while the view is up; the guard then turns null and the
    // close is skipped. Otherwise it ends up closed, even if it was open before the call.
    QPointer<TDataSet> guard(dataSet);
    try {
        ExecuteDataView(dataSet, caption);
    } catch (const std::exception& e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
    }
    if (guard)
        guard->Close();
}

void TfrmKelDataBase::TblExecuteClick()
{
    TTable* table = FTable;
    if (!table)
        return;
    TblName->setFocus();
    ShowDataView(table, LoadText(32267) + QLatin1Char(' ') + table->Name() + QStringLiteral(" [") +
                            table->DatabaseName() + QLatin1Char(']'));
}

void TfrmKelDataBase::SqlExecuteClick()
{
    TQuery* query = FQuery;
    if (!query)
        return;
    // The editor's text is not written while typing, so it is stored first; otherwise the view
    // would open the previous statement.
    SQLSQLExit();
    SqlName->setFocus();
    ShowDataView(query, QStringLiteral("S.Q.L data from ") + query->Name() + QStringLiteral(" [") +
                            query->DatabaseName() + QLatin1Char(']'));
}

void TfrmKelDataBase::SQLParamsClick()
{
    TQuery* query = FQuery;
    if (!query)
        return;
    // Stores the text on screen before the fingerprint is taken, so a changed statement is marked
    // here and not mistaken for a change of parameters.
    SQLSQLExit();
    const QString before = ParamsFingerprint(*query);
    ExecuteQueryParams(query);
    // The parameter editor writes at once, so what it changed is compared afterwards.
    if (query && ParamsFingerprint(*query) != before)
        Modified();
}

void TfrmKelDataBase::btnFieldsClick()
{
    // Marks the owner before the dialog opens and compares nothing afterwards, unlike
    // SQLParamsClick, so closing the dialog without a change still counts as an edit.
    Modified();
    if (TDataSet* dataSet = FDataSet)
        ExecuteFieldDefs(dataSet);
}
