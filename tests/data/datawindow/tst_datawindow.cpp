// The data window as a whole: the tree, adding and naming data sets, deleting them, the
// modified marks of both roles and the close rules.

#include "datawindowfixture.h"

#include "platform/db/field.h"
#include "platform/report/qrlabels.h"
#include "platform/report/quickrep.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

// A data set of neither class the tree shows.
class TOtherDataSet : public TDataSet
{
public:
    using TDataSet::TDataSet;

protected:
    // One column and one row are enough to make the set active without a database. The tree test
    // needs it open to see that a refresh closes it too.
    void InternalOpen(TRowBuffer& rows, QStringList& columnNames) override
    {
        columnNames = {QStringLiteral("A")};
        rows.Reset(1);
    }
    void InternalInitFieldDefs() override {}
    void InternalReread(TRowBuffer& rows) override { rows.Reset(1); }
};

// A widget closed for good is freed by a deferred delete, which waits for an event loop that these
// tests do not run. This delivers such deletes for all objects at once, so call it before asking a
// QPointer whether its object is gone.
void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// The tests work the window's buttons and tree, then compare what the owner holds with the nodes
// the tree shows, because an edit has to keep the two in step. Whether a report was marked is read
// from its Modified flag, which they clear just before the edit in question.
class TestDataWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitializeUnits(); }

    void addingNamesTablesQueriesAndSourcesInOrder_data();
    void addingNamesTablesQueriesAndSourcesInOrder();
    void newModulesSkipTakenNames();
    void refreshListsOnlyTablesAndQueriesAndClosesThem_data();
    void refreshListsOnlyTablesAndQueriesAndClosesThem();
    void deleteFreesTheSetItsSourceFieldsAndNode();
    void deleteAsksWhenOthersUseTheSetAndClearsThem_data();
    void deleteAsksWhenOthersUseTheSetAndClearsThem();
    void aSetWithoutItsOwnSourceIsNotDeleted();
    void editsMarkTheReportsConcerned();
    void closeRulesOfBothRoles();
    void aDataSetFreedElsewhereLeavesNoDanglingPanel();
};

void TestDataWindow::addingNamesTablesQueriesAndSourcesInOrder_data()
{
    QTest::addColumn<bool>("module");
    QTest::newRow("report data window") << false;
    QTest::newRow("data-module window") << true;
}

void TestDataWindow::addingNamesTablesQueriesAndSourcesInOrder()
{
    QFETCH(bool, module);
    TDataWindowFixture fixture;
    TfrmKelDataBase* window = module ? fixture.ModuleWindow() : fixture.ReportWindow();
    QVERIFY(window);
    // The owner of the data sets is the report in one role and the data module in the other. The
    // checks below are the same for both.
    TComponent* owner = window->DataOwner.get();
    window->btnTable->click();
    window->btnTable->click();
    window->btnQuery->click();
    QCOMPARE(NamesOf<TDataSet>(owner), QStringList({"Table1", "Table2", "Query1"}));
    // Each added set gets a data source of its own. Sources are numbered across tables and
    // queries, so the third set is Query1 while its source is DataSource3.
    QCOMPARE(NamesOf<TDataSource>(owner),
             QStringList({"DataSource1", "DataSource2", "DataSource3"}));
    QCOMPARE(FindDataSourceOf(dynamic_cast<TDataSet*>(owner->FindComponent("Query1")))->Name(),
             QStringLiteral("DataSource3"));
    QCOMPARE(NodeTexts(window), QStringList({"Table1", "Table2", "Query1"}));
    QCOMPARE(dynamic_cast<TTable*>(owner->FindComponent("Table2"))->SessionName(),
             QStringLiteral("Default"));
    // A name given away earlier is not taken again; the first free number is.
    delete owner->FindComponent("Table1");
    window->btnTable->click();
    QCOMPARE(NamesOf<TTable>(owner), QStringList({"Table2", "Table1"}));
    QVERIFY(window->FModified);
    // The new node is not selected: the root still is.
    QCOMPARE(window->Files->currentItem(), window->Files->topLevelItem(0));
}

void TestDataWindow::newModulesSkipTakenNames()
{
    TDataWindowFixture fixture;
    QPointer<TfrmKelDataBase> first = fixture.ModuleWindow();
    QCOMPARE(first->GetDataModuleName(), QStringLiteral("DM"));
    // Another component of the application holds DM1: the next module skips it.
    TfrmKelDesign* design = fixture.NewDesignWindow();
    // The name is held by a design window and not by a module, and still counts as taken. With DM
    // and DM1 both in use the next module becomes DM2.
    design->SetName(QStringLiteral("DM1"));
    QPointer<TfrmKelDataBase> third = fixture.ModuleWindow();
    QCOMPARE(third->GetDataModuleName(), QStringLiteral("DM2"));
    QVERIFY(third->IsDataModule());
    QVERIFY(!third->isVisible());
}

void TestDataWindow::refreshListsOnlyTablesAndQueriesAndClosesThem_data()
{
    QTest::addColumn<bool>("module");
    QTest::newRow("report data window shows the report panel") << false;
    QTest::newRow("data-module window shows the module panel") << true;
}

void TestDataWindow::refreshListsOnlyTablesAndQueriesAndClosesThem()
{
    QFETCH(bool, module);
    TDataWindowFixture fixture;
    TfrmKelDataBase* window = module ? fixture.ModuleWindow() : fixture.ReportWindow();
    TComponent* owner = window->DataOwner.get();
    TTable* table = DemoTable(owner, QStringLiteral("Customers"), QStringLiteral("Customers"));
    auto* query = new TQuery(owner);
    query->SetName(QStringLiteral("Big"));
    query->SetDatabaseName(QStringLiteral("DEMO"));
    query->SetSQL({QStringLiteral("SELECT * FROM Orders")});
    // This set is of a class the tree leaves out. It is opened with the other two to show that the
    // refresh closes data sets by owner and not by node.
    auto* other = new TOtherDataSet(owner);
    other->SetName(QStringLiteral("Other"));
    table->Open();
    query->Open();
    other->Open();
    window->RefreshTree();
    QCOMPARE(NodeTexts(window), QStringList({"Customers", "Big"}));
    QVERIFY(!table->Active());
    QVERIFY(!query->Active());
    QVERIFY(!other->Active());
    QTreeWidgetItem* root = window->Files->topLevelItem(0);
    QCOMPARE(window->Files->topLevelItemCount(), 1);
    QCOMPARE(root->text(0), module ? QStringLiteral("DataModule files") : QStringLiteral("Files"));
    QVERIFY(root->isExpanded());
    QCOMPARE(window->Files->currentItem(), root);
    // After a refresh the root is selected, and the role of the window decides which panel belongs
    // to it.
    QCOMPARE(window->ActivePanel.data(), module ? window->pnlDM : window->pnlReport);
    QCOMPARE(window->Panel2->currentWidget(), window->ActivePanel.data());
    QVERIFY(!window->btnDelete->isEnabled());
    // Selecting a node shows its panel and enables Delete and Fields.
    SelectNode(window, query);
    QCOMPARE(window->ActivePanel.data(), window->pnlTQuery);
    // FDataSet holds the selected set whatever its class, while FTable and FQuery hold it by
    // class. Selecting the table below therefore has to empty FQuery.
    QCOMPARE(window->FDataSet.data(), static_cast<TDataSet*>(query));
    QVERIFY(window->btnDelete->isEnabled() && window->btnFields->isEnabled());
    SelectNode(window, table);
    QCOMPARE(window->ActivePanel.data(), window->pnlTTable);
    QCOMPARE(window->FTable.data(), table);
    QVERIFY(!window->FQuery);
    // A tree rebuilt while a node is selected ends on the root again.
    window->RefreshTree();
    QCOMPARE(window->Files->currentItem(), window->Files->topLevelItem(0));
    // The root has no data set, so the table selected before the refresh must not remain as the
    // target of the panel's edits.
    QVERIFY(!window->FDataSet);
}

void TestDataWindow::deleteFreesTheSetItsSourceFieldsAndNode()
{
    TDataWindowFixture fixture;
    TfrmKelDesign* design = nullptr;
    TfrmKelDataBase* window = fixture.ReportWindow(&design);
    window->btnTable->click();
    window->btnTable->click();
    auto* table = dynamic_cast<TTable*>(design->FindComponent("Table1"));
    // The design owns the field, not the table, so freeing the table alone would leave it behind.
    // Deleting the set has to look for its fields and free them as well.
    auto* field = new TStringField(design);
    field->SetName(QStringLiteral("Table1_Company"));
    field->SetFieldName(QStringLiteral("Company"));
    field->SetDataSet(table);
    // Adding the two tables has set both marks, so they are cleared to leave only the deletion to
    // set them again.
    design->Modified = false;
    window->FModified = false;
    SelectNode(window, table);
    window->btnDelete->click();
    QCOMPARE(NamesOf<TDataSet>(design), QStringList({"Table2"}));
    QCOMPARE(NamesOf<TDataSource>(design), QStringList({"DataSource2"}));
    QVERIFY(!design->FindComponent("Table1_Company"));
    QCOMPARE(NodeTexts(window), QStringList({"Table2"}));
    // The selection moves on to the next node, whose panel shows.
    auto* next = dynamic_cast<TTable*>(design->FindComponent("Table2"));
    QCOMPARE(window->FDataSet.data(), static_cast<TDataSet*>(next));
    QCOMPARE(window->TblName->text(), QStringLiteral("Table2"));
    QVERIFY(design->Modified && window->FModified);
    // Nothing else referred to Table1, so it was deleted without a question.
    QVERIFY(fixture.dialogs.Requests().isEmpty());
    // The Delete key in the tree deletes the same way, and marks the report as well.
    design->Modified = false;
    SelectNode(window, next);
    // The key is sent straight to the tree, so the window needs neither to be active nor to have
    // the focus.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(window->Files, &press);
    QVERIFY(NamesOf<TDataSet>(design).isEmpty());
    QVERIFY(NamesOf<TDataSource>(design).isEmpty());
    QVERIFY(NodeTexts(window).isEmpty());
    // Table2 was the last node. With nothing left to move on to, the selection is empty and the
    // Delete button is disabled.
    QVERIFY(!window->FDataSet && !window->FNode);
    QVERIFY(!window->btnDelete->isEnabled());
    QVERIFY(design->Modified);
}

void TestDataWindow::deleteAsksWhenOthersUseTheSetAndClearsThem_data()
{
    QTest::addColumn<TModalResult>("answer");
    // The values are converted to TModalResult because QTest wants the exact type of the column,
    // and the test fetches that type.
    QTest::newRow("No keeps everything") << TModalResult(mrNo);
    QTest::newRow("Yes deletes and clears the references") << TModalResult(mrYes);
}

void TestDataWindow::deleteAsksWhenOthersUseTheSetAndClearsThem()
{
    QFETCH(TModalResult, answer);
    TDataWindowFixture fixture;
    TfrmKelDesign* design = nullptr;
    TfrmKelDataBase* window = fixture.ReportWindow(&design);
    window->btnTable->click();
    window->btnTable->click();
    auto* table = dynamic_cast<TTable*>(design->FindComponent("Table1"));
    auto* detail = dynamic_cast<TTable*>(design->FindComponent("Table2"));
    // Three kinds of use are prepared: Table2 follows Table1 as its master, the report prints it,
    // and a text on a band reads from it.
    detail->SetMasterSource(FindDataSourceOf(table));
    detail->SetMasterFields(QStringLiteral("CustNo"));
    design->Report->SetDataSet(table);
    TQRBand* band = TShellFixture::AddBand(design);
    auto* text = new TQRDBText(design);
    text->SetName(QStringLiteral("QRDBText1"));
    text->SetParentComponent(band);
    text->SetDataSet(table);
    SelectNode(window, table);
    // The reply is tied to the beginning of the question, so a different message would not use it
    // up.
    fixture.dialogs.AnswerMessage(answer, QStringLiteral("Table1 is used by"));
    window->btnDelete->click();
    QCOMPARE(fixture.dialogs.PendingAnswers(), 0);
    const QString question = fixture.dialogs.MessageTexts().value(0);
    // One question names all three users; it is not asked once for each of them.
    QVERIFY2(question.contains(QStringLiteral("QuickRep")) &&
                 question.contains(QStringLiteral("QRDBText1")) &&
                 question.contains(QStringLiteral("Table2")),
             qPrintable(question));
    if (answer == mrNo) {
        // With No, nothing may have been touched before the answer was known: the component, the
        // three references and the selection are as before.
        QVERIFY(design->FindComponent("Table1"));
        QCOMPARE(design->Report->DataSet(), table);
        QCOMPARE(text->DataSet(), table);
        QCOMPARE(detail->MasterSource(), FindDataSourceOf(table));
        QCOMPARE(window->FDataSet.data(), static_cast<TDataSet*>(table));
        return;
    }
    QVERIFY(!design->FindComponent("Table1"));
    // With Yes, the users themselves stay and only their references become null, so none of them
    // points to the freed table.
    QCOMPARE(design->Report->DataSet(), nullptr);
    QCOMPARE(text->DataSet(), nullptr);
    QCOMPARE(detail->MasterSource(), nullptr);
    QCOMPARE(NodeTexts(window), QStringList({"Table2"}));
}

void TestDataWindow::aSetWithoutItsOwnSourceIsNotDeleted()
{
    TDataWindowFixture fixture;
    TfrmKelDesign* design = nullptr;
    TfrmKelDataBase* window = fixture.ReportWindow(&design);
    // Made directly and not with the button, so the table has no data source. RefreshTree then
    // gives it the node that a click would have added.
    auto* table = new TTable(design);
    table->SetName(QStringLiteral("Dropped"));
    window->RefreshTree();
    design->Modified = false;
    SelectNode(window, table);
    // Called directly to see its result. The refusal returns false and leaves component, node and
    // mark as they were.
    QVERIFY(!window->DeleteDataSet());
    QVERIFY(design->FindComponent("Dropped"));
    QCOMPARE(NodeTexts(window), QStringList({"Dropped"}));
    QVERIFY(!design->Modified);
}

void TestDataWindow::editsMarkTheReportsConcerned()
{
    TDataWindowFixture fixture;
    // Two reports use the module, a third does not and is the active one.
    TfrmKelDataBase* module = fixture.ModuleWindow();
    TfrmKelDesign* user1 = fixture.NewDesignWindow();
    TfrmKelDesign* user2 = fixture.NewDesignWindow();
    user1->SetDataModule(module->DataOwner.get());
    user2->SetDataModule(module->DataOwner.get());
    TfrmKelDesign* bystander = nullptr;
    // The report made last is the active one, which the next line confirms. It does not use the
    // module, so it must stay unmarked when the module changes.
    TfrmKelDataBase* own = fixture.ReportWindow(&bystander);
    QCOMPARE(fixture.main->ActiveDesignForm.data(), static_cast<TCustomKelDesignForm*>(bystander));
    for (TfrmKelDesign* form : {user1, user2, bystander})
        form->Modified = false;
    // A change in a module marks every report that uses it, here two, and the window itself; which
    // report is active plays no part.
    module->btnTable->click();
    QVERIFY(user1->Modified && user2->Modified && module->FModified);
    QVERIFY(!bystander->Modified);
    // The report's own window marks its own report, whichever is active.
    user1->Modified = false;
    // Another report is made the active one before the edit, so marking the active report and
    // marking the window's own report would give different results.
    fixture.main->SetActiveDesignForm(user1);
    own->btnQuery->click();
    QVERIFY(bystander->Modified);
    QVERIFY(!user1->Modified);
    delete module;
}

void TestDataWindow::closeRulesOfBothRoles()
{
    TDataWindowFixture fixture;
    TfrmKelDesign* design = nullptr;
    // A QPointer becomes null when its object is freed, so it can tell a hidden window from one
    // that is gone.
    QPointer<TfrmKelDataBase> own = fixture.ReportWindow(&design);
    own->Show();
    own->btnOk->click();
    // Runs any pending delete first; otherwise a window about to be freed would still look alive
    // here.
    processDeletes();
    // A report's window only hides; it goes with its design window.
    QVERIFY(own && !own->isVisible());
    // A module window that a report uses hides and keeps its module; once unused it goes.
    QPointer<TfrmKelDataBase> module = fixture.ModuleWindow();
    // The module is watched apart from its window, since both have to stay while a report uses it
    // and both have to go afterwards.
    QPointer<QObject> data = module->DataOwner->object();
    design->SetDataModule(module->DataOwner.get());
    module->Show();
    // Close() gives false when the window was only hidden, and true once no report uses the module
    // and the window really goes.
    QVERIFY(!module->Close());
    processDeletes();
    QVERIFY(module && data && !module->isVisible());
    design->SetDataModule(nullptr);
    module->Show();
    QVERIFY(module->Close());
    processDeletes();
    QVERIFY(!module && !data);
    delete design;
    QVERIFY(!own);
}

void TestDataWindow::aDataSetFreedElsewhereLeavesNoDanglingPanel()
{
    TDataWindowFixture fixture;
    TfrmKelDesign* design = nullptr;
    TfrmKelDataBase* window = fixture.ReportWindow(&design);
    window->btnTable->click();
    auto* table = dynamic_cast<TTable*>(design->FindComponent("Table1"));
    SelectNode(window, table);
    QCOMPARE(window->FTable.data(), table);
    delete table;
    // The table was freed behind the window's back. The window's pointers to it clear themselves,
    // so no call to the window is needed between the delete and this check.
    QVERIFY(!window->FTable && !window->FDataSet);
    // The panel's edits reach nothing; the next selection change hides the panel.
    window->TblName->setText(QStringLiteral("Other"));
    window->FilesChange();
    QCOMPARE(window->ActivePanel.data(), nullptr);
}

QTEST_MAIN(TestDataWindow)
#include "tst_datawindow.moc"
