// The four panels of the data window: live renaming, databases, tables and indexes, masters,
// the primary report data set, the data-module choice, SQL, the data view and what each edit
// marks modified; with pictures of the window.

#include "datawindowfixture.h"

#include "data/dataviewmodel.h"
#include "data/parameditor.h"
#include "design/kelbasic.h"
#include "platform/db/session.h"
#include "platform/report/qrlabels.h"
#include "platform/report/quickrep.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QListWidget>
#include <QTableView>
#include <QTest>

namespace {

// The module DM with Customers and Query1, made before the report that uses it.
struct TModuleSetup
{
    // This initialiser runs before the constructor body, so the body can already hand DataOwner to
    // the two data sets as their owner. The pointer is a plain one, and the struct frees nothing
    // itself.
    TfrmKelDataBase* module = TDataWindowFixture::ModuleWindow();
    TTable* dmCustomers = nullptr;

    TModuleSetup()
    {
        dmCustomers = DemoTable(module->DataOwner.get(), QStringLiteral("Customers"),
                                QStringLiteral("Customers"));
        // No member keeps this query. The tests meet it only by its listed name, DM.Query1 in the
        // report's window and Query1 in the module's own.
        auto* dmQuery = new TQuery(module->DataOwner.get());
        dmQuery->SetName(QStringLiteral("Query1"));
        // The data sets went straight to DataOwner and not through the window's buttons, so the
        // tree has to be rebuilt before their nodes can be selected.
        module->RefreshTree();
    }
};

// A report whose own data sets are Table1 (Customers), Table2 (Orders) and Query1, using the
// module DM with Customers and Query1.
struct TMasterSetup : TModuleSetup, TReportDataSets
{
    // Bases are built in the order they are declared, so the module and its data sets exist before
    // the report does. The fixture is passed on to the second base only, and it has to outlive
    // this struct.
    explicit TMasterSetup(TDataWindowFixture& fixture) : TReportDataSets(fixture)
    {
        design->SetDataModule(module->DataOwner.get());
        // Cleared as the last step, after the module has been set, so a mark seen later comes from
        // what the test did and not from this preparation.
        design->Modified = false;
    }
};

// Types `text` into the box's edit as a user would, after selecting what was there.
void retype(QComboBox* box, const QString& text)
{
    // The box must be editable, since lineEdit() is null otherwise. With the old text selected,
    // the first key replaces it all, and the box then reports one change for each key, not one for
    // the whole word.
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), text);
}

// Takes the entry with exactly this text, so the list must have been filled first, usually by the
// box's enter handler. Setting an index that is already current emits no change signal. On a
// missing entry QVERIFY2 marks the test failed but leaves only this helper, and the caller runs
// on.
void choose(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
}

// Shows the window as the active one, so that the focus and the popup lists behave as they do
// for a user.
bool makeActive(QWidget* window)
{
    TShellFixture::Activate(window);
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// Opens the box's list with a click on its arrow and clicks the entry `text` in it, as a user
// chooses with the mouse.
void clickEntry(QComboBox* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
    QAbstractItemView* view = box->view();
    QTRY_VERIFY(view->isVisible());
    // The list takes no release while a click may still be the one that opened it.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const int row = box->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    const QPoint at = view->visualRect(box->model()->index(row, 0)).center();
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(!view->isVisible());
}

// Gives 0 both when the session knows no DEMO database and when it does but nobody uses it, so
// callers compare two readings and do not rely on one.
int demoUseCount()
{
    TDatabase* database = Session().FindDatabase(QStringLiteral("DEMO"));
    return database ? database->RefCount() : 0;
}

} // namespace

class TestDataPanels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitializeUnits(); }

    void renamingFollowsEveryKeystroke();
    void aRefusedModuleNameTurnsTheBoxRed();
    void aClearedNameIsRefused_data();
    void aClearedNameIsRefused();
    void databaseListsBeginWithDemo();
    void anotherDatabaseClearsTableAndIndex();
    void indexEntries_data();
    void indexEntries();
    void listsGiveTheirConnectionsBack();
    void masterListsOfferEveryOtherDataSet();
    void masterChoices();
    void mastersChosenWithTheMouse_data();
    void mastersChosenWithTheMouse();
    void aCircularMasterIsRefusedAndTheOldLinkKept_data();
    void aCircularMasterIsRefusedAndTheOldLinkKept();
    void primaryReportDataSet();
    void enteringTheReportPanelBeeps();
    void dataModuleChoiceAndItsReferences();
    void sqlIsWrittenOnLeavingTheMemo();
    void sqlEditsKeepTheParameters();
    void everyEditMarksTheReport_data();
    void everyEditMarksTheReport();
    void dataViewsOpenAndCloseTheirDataSet();
    void theParameterEditorGetsTheQuery();
    void screenshots();
};

void TestDataPanels::renamingFollowsEveryKeystroke()
{
    TDataWindowFixture fixture;
    TMasterSetup setup(fixture);
    TfrmKelDataBase* window = setup.window;
    window->Show();
    SelectNode(window, setup.table1);
    window->TblName->setFocus();
    window->TblName->selectAll();
    QStringList seen;
    // Slots of one signal run in the order they were connected. The window connected its own
    // handler when it was built, so this one runs after it and reads the node's text once the
    // rename is done. The connection stays for the rest of the test, but the list is compared
    // before the later edits add to it.
    QObject::connect(window->TblName, &QLineEdit::textChanged, window,
                     [&] { seen.append(window->Files->currentItem()->text(0)); });
    QTest::keyClicks(window->TblName, QStringLiteral("Orders"));
    // Six keys give six names. There is no empty entry at the start, because the "O" replaces the
    // selected old name in a single change.
    QCOMPARE(seen, QStringList({"O", "Or", "Ord", "Orde", "Order", "Orders"}));
    QCOMPARE(setup.table1->Name(), QStringLiteral("Orders"));
    QVERIFY(window->TblName->styleSheet().isEmpty());
    // A blank makes no name: the box turns red, the table and its node keep the last good one.
    window->TblName->setText(QStringLiteral("Table 1"));
    QCOMPARE(setup.table1->Name(), QStringLiteral("Orders"));
    QCOMPARE(window->Files->currentItem()->text(0), QStringLiteral("Orders"));
    QVERIFY(window->TblName->styleSheet().contains(QStringLiteral("red")));
    // The name of another component of the report is refused the same way.
    window->TblName->setText(QStringLiteral("table2"));
    // The other table is called Table2, so names that differ only in case count as the same name.
    QCOMPARE(setup.table1->Name(), QStringLiteral("Orders"));
    QVERIFY(window->TblName->styleSheet().contains(QStringLiteral("red")));
    // The module DM has a Customers too, and the name is still accepted here: a name has to be
    // free among the report's own components, not across the module it uses. A good name also
    // takes the red away.
    window->TblName->setText(QStringLiteral("Customers"));
    QVERIFY(window->TblName->styleSheet().isEmpty());
    // Queries rename the same way.
    SelectNode(window, setup.query1);
    window->SqlName->setText(QStringLiteral("Totals"));
    QCOMPARE(setup.query1->Name(), QStringLiteral("Totals"));
    QCOMPARE(window->Files->currentItem()->text(0), QStringLiteral("Totals"));
    QVERIFY(setup.design->Modified);
}

void TestDataPanels::aRefusedModuleNameTurnsTheBoxRed()
{
    TDataWindowFixture fixture;
    TfrmKelDataBase* first = TDataWindowFixture::ModuleWindow();
    TfrmKelDataBase* second = TDataWindowFixture::ModuleWindow();
    QCOMPARE(second->GetDataModuleName(), QStringLiteral("DM1"));
    // A null data set selects the root node, and in a module window the root shows pnlDM, the
    // panel with the module's name.
    SelectNode(second, nullptr);
    QCOMPARE(second->ActivePanel.data(), second->pnlDM);
    QCOMPARE(second->edDMName->text(), QStringLiteral("DM1"));
    // The first window's module is DM, so this is a clash in another case. The refusal has to come
    // before anything is written: the name stays DM1 and FModified stays false.
    second->edDMName->setText(QStringLiteral("dm"));
    QCOMPARE(second->GetDataModuleName(), QStringLiteral("DM1"));
    QVERIFY(second->edDMName->styleSheet().contains(QStringLiteral("red")));
    QVERIFY(!second->FModified);
    second->edDMName->setText(QStringLiteral("Stock"));
    QCOMPARE(second->GetDataModuleName(), QStringLiteral("Stock"));
    QVERIFY(second->edDMName->styleSheet().isEmpty());
    QVERIFY(second->FModified);
    QCOMPARE(first->GetDataModuleName(), QStringLiteral("DM"));
    // The panel of a module window has no primary check boxes.
    TShellFixture::Activate(second);
    QVERIFY(!second->lbPrimaryTable->isVisibleTo(second));
    QVERIFY(!second->lbPrimaryTableSQL->isVisibleTo(second));
}

void TestDataPanels::aClearedNameIsRefused_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("table") << "TblName";
    QTest::newRow("query") << "SqlName";
    QTest::newRow("data module") << "edDMName";
}

// Emptying the box leaves no unnamed object: the report would lose what points to it.
void TestDataPanels::aClearedNameIsRefused()
{
    QFETCH(QString, box);
    TDataWindowFixture fixture;
    TMasterSetup setup(fixture);
    const bool module = box == QLatin1String("edDMName");
    TfrmKelDataBase* window = module ? setup.module : setup.window;
    TComponent* named = module ? static_cast<TComponent*>(setup.module->DataOwner.get())
                        : box == QLatin1String("TblName") ? static_cast<TComponent*>(setup.table1)
                                                          : setup.query1;
    const QString name = named->Name();
    setup.design->Report->SetDataSet(setup.table1);
    QVERIFY(makeActive(window));
    SelectNode(window, module ? nullptr : dynamic_cast<TDataSet*>(named));
    auto* edit = window->findChild<QLineEdit*>(box);
    QVERIFY(edit && edit->isVisible());
    QCOMPARE(edit->text(), name);
    edit->setFocus();
    edit->selectAll();
    const int beeps = fixture.dialogs.Beeps();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QString());
    QCOMPARE(named->Name(), name);
    QVERIFY(edit->styleSheet().contains(QStringLiteral("red")));
    QCOMPARE(fixture.dialogs.Beeps(), beeps + 1);
    // Leaving the empty box keeps the name, and typing a good one takes it.
    window->Files->setFocus();
    QCOMPARE(named->Name(), name);
    if (!module)
        QCOMPARE(window->Files->currentItem()->text(0), name);
    QCOMPARE(setup.design->Report->DataSet(), setup.table1);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("Stock"));
    QCOMPARE(named->Name(), QStringLiteral("Stock"));
    QVERIFY(edit->styleSheet().isEmpty());
}

void TestDataPanels::databaseListsBeginWithDemo()
{
    // Added before the window is made, so that its two boxes can be expected to list it. The file
    // path may point nowhere, because this test lists the names and connects to none of them.
    Session().AddAlias(QStringLiteral("ALPHA"),
                       {QStringLiteral("QSQLITE"), QStringLiteral("/nonexistent/a.db"), {}, 0, {}});
    TDataWindowFixture fixture;
    TfrmKelDataBase* window = fixture.ReportWindow();
    const QStringList names = Session().GetDatabaseNames();
    // ALPHA would come before DEMO in alphabetical order, so finding DEMO first shows that it is
    // put at the head on purpose. On an empty list value(0) gives an empty string, which fails the
    // comparison without reading out of range.
    QCOMPARE(names.value(0), QStringLiteral("DEMO"));
    QCOMPARE(ItemTexts(window->TblDataBaseName), names);
    QCOMPARE(ItemTexts(window->SqlDataBaseName), names);
    QVERIFY(names.contains(QStringLiteral("ALPHA")));
    // The session outlives this test's fixture, so the alias would otherwise show up in the lists
    // of the tests that follow.
    Session().DeleteAlias(QStringLiteral("ALPHA"));
}

void TestDataPanels::anotherDatabaseClearsTableAndIndex()
{
    TDataWindowFixture fixture;
    TMasterSetup setup(fixture);
    TfrmKelDataBase* window = setup.window;
    // Set before the node is selected, because the panel takes its texts from the table at that
    // moment.
    setup.table1->SetIndexName(QStringLiteral("ByCompany"));
    SelectNode(window, setup.table1);
    QCOMPARE(window->tblTableName->currentText(), QStringLiteral("Customers"));
    QCOMPARE(window->tblIndexName->currentText(), QStringLiteral("ByCompany"));
    window->tblTableNameEnter();
    QVERIFY(ItemTexts(window->tblTableName).contains(QStringLiteral("Orders")));
    // This flag says that the listed tables are those of the current database. A change of
    // database resets it, which makes the next enter handler read the names anew and not show the
    // old ones.
    QVERIFY(window->TableListLoaded);
    // Typing another database name: the table and its index are emptied at once, even when the
    // report had opened the table for its field list.
    setup.table1->Open();
    // The name arrives letter by letter. The first "N" already names another database and empties
    // table and index; the six letters after it find both empty and must leave them so.
    retype(window->TblDataBaseName, QStringLiteral("NOWHERE"));
    QCOMPARE(setup.table1->DatabaseName(), QStringLiteral("NOWHERE"));
    QCOMPARE(setup.table1->TableName(), QString());
    QCOMPARE(setup.table1->IndexName(), QString());
    QCOMPARE(window->tblTableName->currentText(), QString());
    QCOMPARE(window->tblIndexName->currentText(), QString());
    QVERIFY(!window->TableListLoaded);
    // The next list is that of the new database: it cannot be read, and says so.
    fixture.dialogs.AnswerMessage(mrOk, QStringLiteral("NOWHERE"));
    window->tblTableNameEnter();
    QCOMPARE(fixture.dialogs.PendingAnswers(), 0);
    QVERIFY(ItemTexts(window->tblTableName).isEmpty());
    // Back on DEMO the list holds its tables again, sorted.
    choose(window->TblDataBaseName, QStringLiteral("DEMO"));
    // Choosing DEMO was one more change of database, so this call reads the names again and
    // replaces the empty list left by the failed attempt.
    window->tblTableNameEnter();
    QCOMPARE(ItemTexts(window->tblTableName),
             QStringList({"Customers", "OrderLines", "Orders", "Products"}));
}

void TestDataPanels::indexEntries_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("indexName");
    QTest::newRow("an index of the list") << "ByCountryCity"
                                          << "ByCountryCity";
    QTest::newRow("the primary entry") << "[ Primary ]"
                                       << "";
    // Text that matches no entry ends as the empty index name, the same result as the primary
    // entry. It is neither stored as typed nor ignored in favour of the old index.
    QTest::newRow("text that is no entry") << "ByNothing"
                                           << "";
}

void TestDataPanels::indexEntries()
{
    QFETCH(QString, typed);
    QFETCH(QString, indexName);
    TDataWindowFixture fixture;
    TMasterSetup setup(fixture);
    TfrmKelDataBase* window = setup.window;
    // ByCompany differs from the expected result of all three rows, so no row can pass just
    // because the old index name was left in place.
    setup.table1->SetIndexName(QStringLiteral("ByCompany"));
    SelectNode(window, setup.table1);
    // The list has to be filled before the text is set, so that a row's text can be told apart as
    // an entry or as no entry.
    window->tblIndexNameEnter();
    QCOMPARE(ItemTexts(window->tblIndexName),
             QStringList({"[ Primary ]", "ByCompany", "ByCountryCity"}));
    // Replaces the whole text in one change. Key by key, "ByCountryCity" would pass through many
    // texts that are no entry before it became one.
    window->tblIndexName->setEditText(typed);
    QCOMPARE(setup.table1->IndexName(), indexName);
}

void TestDataPanels::listsGiveTheirConnectionsBack()
{
    TDataWindowFixture fixture;
    TMasterSetup setup(fixture);
    TfrmKelDataBase* window = setup.window;
    // Taken before any list is read. The test asks for the same count afterwards and not for 0, so
    // a use held by something else does not disturb it.
    const int before = demoUseCount();
    SelectNode(window, setup.table1);
    window->tblTableNameEnter();
    window->tblIndexNameEnter();
    QVERIFY(window->tblTableName->count() > 0);
    // The primary entry is in this list beside the real indexes, so it takes more than one entry
    // to show that index names were read from the database.
    QVERIFY(window->tblIndexName->count() > 1);
    SelectNode(window, setup.table2);
    // Cleared by hand so that the second table reads the names from the database again. A list
    // taken as already loaded would borrow no connection, and there would be nothing to give back.
    window->TableListLoaded = false;
    window->tblTableNameEnter();
    window->tblIndexNameEnter();
    QCOMPARE(demoUseCount(), before);
}

void TestDataPanels::masterListsOfferEveryOtherDataSet()
{
    TDataWindowFixture fixture;
    TMasterSetup setup(fixture);
    TfrmKelDataBase* window = setup.window;
    SelectNode(window, setup.table1);
    // One handler fills all three boxes, and the argument says which. It leaves out the selected
    // data set, so Table1 is missing here and Query1 in the next list. The none entry stands first
    // and the rest is sorted, with the module's sets under the module's name.
    window->tblMasterTableEnter(window->tblMasterTable);
    QCOMPARE(ItemTexts(window->tblMasterTable),
             QStringList({"( None )", "DM.Customers", "DM.Query1", "Query1", "Table2"}));
    SelectNode(window, setup.query1);
    window->tblMasterTableEnter(window->SqlMasterTable);
    QCOMPARE(ItemTexts(window->SqlMasterTable),
             QStringList({"( None )", "DM.Customers", "DM.Query1", "Table1", "Table2"}));
    // The report panel offers every data set; a module window only its own.
    SelectNode(window, nullptr);
    // With the root selected there is no data set to leave out: the none entry, two sets of the
    // module and three of the report make six.
    window->tblMasterTableEnter(window->cbPrimaryReportTable);
    QCOMPARE(ItemTexts(window->cbPrimaryReportTable),
             QStringList({"( None )", "DM.Customers", "DM.Query1", "Query1", "Table1", "Table2"}));
    SelectNode(setup.module, setup.dmCustomers);
    // In the module's window its own sets carry no prefix, and the report's tables are not offered
    // although the report uses this module.
    setup.module->tblMasterTableEnter(setup.module->tblMasterTable);
    QCOMPARE(ItemTexts(setup.module->tblMasterTable), QStringList({"( None )", "Query1"}));
}

void TestDataPanels::masterChoices()
{
    TDataWindowFixture fixture;
    TMasterSetup setup(fixture);
    TfrmKelDataBase* window = setup.window;
    SelectNode(window, setup.table2);
    window->tblMasterTableEnter(window->tblMasterTable);
    choose(window->tblMasterTable, QStringLiteral("Table1"));
    // The link goes to the TDataSource that belongs to the chosen data set, not to the data set
    // itself, so the result is compared with FindDataSourceOf.
    QCOMPARE(setup.table2->MasterSource(), FindDataSourceOf(setup.table1));
    setup.table2->SetMasterFields(QStringLiteral("CustNo"));
    // The same master again keeps the master fields.
    window->tblMasterTableChange();
    QCOMPARE(setup.table2->MasterSource(), FindDataSourceOf(setup.table1));
    QCOMPARE(setup.table2->MasterFields(), QStringLiteral("CustNo"));
    // A master of the data module, shown with the module's name when the table is shown again.
    choose(window->tblMasterTable, QStringLiteral("DM.Customers"));
    QCOMPARE(setup.table2->MasterSource(), FindDataSourceOf(setup.dmCustomers));
    // A different master drops the master fields, since CustNo was set for the link to Table1.
    QCOMPARE(setup.table2->MasterFields(), QString());
    // Going to another node and back makes the panel build the text from the stored link, so it
    // cannot merely be what the last choice left in the box.
    SelectNode(window, setup.table1);
    SelectNode(window, setup.table2);
    QCOMPARE(window->tblMasterTable->currentText(), QStringLiteral("DM.Customers"));
    // A data set without a source of its own clears the link; so does the none entry.
    auto* loose = new TTable(setup.design);
    loose->SetName(QStringLiteral("Loose"));
    // The list was filled before Loose existed, so it is filled again; otherwise choose() would
    // not find the entry.
    window->tblMasterTableEnter(window->tblMasterTable);
    choose(window->tblMasterTable, QStringLiteral("Loose"));
    QCOMPARE(setup.table2->MasterSource(), nullptr);
    // Loose has just cleared the link. Table1 sets it again, so that the null checked next can
    // only come from the none entry.
    choose(window->tblMasterTable, QStringLiteral("Table1"));
    choose(window->tblMasterTable, QStringLiteral("( None )"));
    QCOMPARE(setup.table2->MasterSource(), nullptr);
    // A query's master is its DataSource.
    SelectNode(window, setup.query1);
    window->tblMasterTableEnter(window->SqlMasterTable);
    choose(window->SqlMasterTable, QStringLiteral("Table2"));
    QCOMPARE(setup.query1->DataSource(), FindDataSourceOf(setup.table2));
}

void TestDataPanels::mastersChosenWithTheMouse_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("moduleWindow");
    QTest::newRow("table panel") << "tblMasterTable" << false;
    QTest::newRow("query panel") << "SqlMasterTable" << false;
    QTest::newRow("report panel") << "cbPrimaryReportTable" << false;
    QTest::newRow("table panel of a data-module window") << "tblMasterTable" << true;
}

void TestDataPanels::mastersChosenWithTheMouse()
{
    QFETCH(QString, box);
    QFETCH(bool, moduleWindow);
    TDataWindowFixture fixture;
    TMasterSetup setup(fixture);
    TfrmKelDataBase* window = moduleWindow ? setup.module : setup.window;
    // In the module its Orders follows its Customers; in the report, everything follows Table1.
    TDataSet* detail = nullptr;
    TDataSet* master = setup.table1;
    QString entry = QStringLiteral("Table1");
    if (moduleWindow) {
        detail = DemoTable(setup.module->DataOwner.get(), QStringLiteral("Orders"),
                           QStringLiteral("Orders"));
        setup.module->RefreshTree();
        master = setup.dmCustomers;
        entry = QStringLiteral("Customers");
    } else if (box == QLatin1String("SqlMasterTable")) {
        detail = setup.query1;
    } else if (box == QLatin1String("tblMasterTable")) {
        detail = setup.table2;
    }
    QVERIFY(makeActive(window));
    SelectNode(window, detail);
    auto* combo = window->findChild<QComboBox*>(box);
    QVERIFY(combo && combo->isVisible());
    clickEntry(combo, entry);
    QCOMPARE(combo->currentText(), entry);
    if (box == QLatin1String("cbPrimaryReportTable"))
        QCOMPARE(setup.design->Report->DataSet(), master);
    else if (auto* table = dynamic_cast<TTable*>(detail))
        QCOMPARE(table->MasterSource(), FindDataSourceOf(master));
    else
        QCOMPARE(static_cast<TQuery*>(detail)->DataSource(), FindDataSourceOf(master));
    // Shown again, the box names the link made.
    SelectNode(window, moduleWindow ? nullptr : setup.table1);
    SelectNode(window, detail);
    QCOMPARE(combo->currentText(), entry);
}

void TestDataPanels::aCircularMasterIsRefusedAndTheOldLinkKept_data()
{
    QTest::addColumn<bool>("query");
    QTest::newRow("table following its own detail") << false;
    QTest::newRow("query following its own detail") << true;
}

void TestDataPanels::aCircularMasterIsRefusedAndTheOldLinkKept()
{
    QFETCH(bool, query);
    TDataWindowFixture fixture;
    TMasterSetup setup(fixture);
    TfrmKelDataBase* window = setup.window;
    // Table2 follows the chosen data set, which first follows DM.Customers.
    TDataSet* chosen = query ? static_cast<TDataSet*>(setup.query1) : setup.table1;
    TDataSource* oldMaster = FindDataSourceOf(setup.dmCustomers);
    if (query)
        setup.query1->SetDataSource(oldMaster);
    else
        setup.table1->SetMasterSource(oldMaster);
    // Only the table row has master fields. That they survive shows the old link was never cleared
    // and set again, because a change of master empties them.
    if (!query)
        setup.table1->SetMasterFields(QStringLiteral("CustNo"));
    setup.table2->SetMasterSource(FindDataSourceOf(chosen));
    // The links were prepared with the setters and not in the window. Clearing the mark here lets
    // the last check show that a refused choice leaves none.
    setup.design->Modified = false;
    SelectNode(window, chosen);
    QComboBox* box = query ? window->SqlMasterTable : window->tblMasterTable;
    window->tblMasterTableEnter(box);
    choose(box, QStringLiteral("Table2"));
    if (query) {
        QCOMPARE(setup.query1->DataSource(), oldMaster);
    } else {
        QCOMPARE(setup.table1->MasterSource(), oldMaster);
        QCOMPARE(setup.table1->MasterFields(), QStringLiteral("CustNo"));
    }
    // choose() had put Table2 into the box, so the refusal must also bring back the text of the
    // link that still holds.
    QCOMPARE(box->currentText(), QStringLiteral("DM.Customers"));
    QVERIFY(!setup.design->Modified);
}

void TestDataPanels::primaryReportDataSet()
{
    TDataWindowFixture fixture;
    TMasterSetup setup(fixture);
    TfrmKelDataBase* window = setup.window;
    TQuickRep* report = setup.design->Report;
    SelectNode(window, setup.table1);
    QVERIFY(!window->lbPrimaryTable->isChecked());
    window->lbPrimaryTable->click();
    QCOMPARE(report->DataSet(), setup.table1);
    // Unchecking for a table that is not the report's data set changes nothing.
    SelectNode(window, setup.query1);
    // setChecked() emits no clicked signal, so this only prepares the state. The click after it
    // then unchecks the box for Query1, which is not the report's data set, and Table1 must stay.
    window->lbPrimaryTableSQL->setChecked(true);
    window->lbPrimaryTableSQL->click();
    QCOMPARE(report->DataSet(), setup.table1);
    SelectNode(window, setup.table1);
    QVERIFY(window->lbPrimaryTable->isChecked());
    // The box is checked because Table1 is the report's data set, so this click unchecks it and
    // clears the report's data set.
    window->lbPrimaryTable->click();
    QCOMPARE(report->DataSet(), nullptr);
    // The report panel shows and sets it, with the module's name for a module's data set.
    report->SetDataSet(setup.dmCustomers);
    SelectNode(window, nullptr);
    QCOMPARE(window->cbPrimaryReportTable->currentText(), QStringLiteral("DM.Customers"));
    window->tblMasterTableEnter(window->cbPrimaryReportTable);
    choose(window->cbPrimaryReportTable, QStringLiteral("Table2"));
    QCOMPARE(report->DataSet(), setup.table2);
    choose(window->cbPrimaryReportTable, QStringLiteral("( None )"));
    QCOMPARE(report->DataSet(), nullptr);
}

void TestDataPanels::enteringTheReportPanelBeeps()
{
    TDataWindowFixture fixture;
    TMasterSetup setup(fixture);
    TfrmKelDataBase* window = setup.window;
    QVERIFY(makeActive(window));
    SelectNode(window, nullptr);
    window->Files->setFocus();
    QCOMPARE(fixture.dialogs.Beeps(), 0);
    // In from the tree: one beep; moving on inside the panel, none.
    QLineEdit* primary = window->cbPrimaryReportTable->lineEdit();
    QTest::mouseClick(primary, Qt::LeftButton, {}, QPoint(4, primary->height() / 2));
    QCOMPARE(QApplication::focusWidget(), window->cbPrimaryReportTable);
    QCOMPARE(fixture.dialogs.Beeps(), 1);
    window->cbDataModules->setFocus(Qt::TabFocusReason);
    QCOMPARE(fixture.dialogs.Beeps(), 1);
    // The focus coming back from a list or another window is no entry.
    clickEntry(window->cbPrimaryReportTable, QStringLiteral("Table2"));
    QCOMPARE(setup.design->Report->DataSet(), setup.table2);
    QCOMPARE(fixture.dialogs.Beeps(), 1);
    // Out to the tree and in again.
    window->Files->setFocus(Qt::BacktabFocusReason);
    window->cbDataModules->setFocus(Qt::TabFocusReason);
    QCOMPARE(fixture.dialogs.Beeps(), 2);
    // The table panel does not beep.
    SelectNode(window, setup.table1);
    window->Files->setFocus();
    window->TblName->setFocus(Qt::TabFocusReason);
    QCOMPARE(fixture.dialogs.Beeps(), 2);
}

void TestDataPanels::dataModuleChoiceAndItsReferences()
{
    TDataWindowFixture fixture;
    TMasterSetup setup(fixture);
    TfrmKelDataBase* window = setup.window;
    TfrmKelDataBase* other = TDataWindowFixture::ModuleWindow();
    other->DataOwner->object()->setProperty("dummy", 0);
    // DM1 was made after the report's window, so the window is activated before its list of
    // modules is compared.
    TShellFixture::Activate(window);
    QCOMPARE(ItemTexts(window->cbDataModules),
             QStringList({"[ None ]", "DM  :  [ ???? ]", "DM1  :  [ ???? ]"}));
    // Entry 0 is none, 1 is DM and 2 is DM1. The setup gave the report DM, hence 1; the steps
    // below use the same numbers.
    QCOMPARE(window->cbDataModules->currentIndex(), 1);
    // The report points into DM: the report's data set, a printable and a table's master.
    TQuickRep* report = setup.design->Report;
    report->SetDataSet(setup.dmCustomers);
    setup.table2->SetMasterSource(FindDataSourceOf(setup.dmCustomers));
    auto* text = new TQRDBText(setup.design);
    text->SetName(QStringLiteral("QRDBText1"));
    text->SetParentComponent(TShellFixture::AddBand(setup.design));
    text->SetDataSet(setup.dmCustomers);
    // Moving from DM to DM1 must clear the three references made above, since each points to a
    // data set of the module the report no longer uses.
    window->cbDataModules->setCurrentIndex(2);
    QCOMPARE(setup.design->DataModule.get(), other->DataOwner.get());
    QCOMPARE(report->DataSet(), nullptr);
    QCOMPARE(setup.table2->MasterSource(), nullptr);
    QCOMPARE(text->DataSet(), nullptr);
    QVERIFY(setup.design->Modified);
    // Activated again, the window shows the module the report now uses.
    window->cbDataModules->blockSignals(true);
    window->cbDataModules->setCurrentIndex(0);
    window->cbDataModules->blockSignals(false);
    TShellFixture::Activate(window);
    QCOMPARE(window->cbDataModules->currentIndex(), 2);
}

void TestDataPanels::sqlIsWrittenOnLeavingTheMemo()
{
    TDataWindowFixture fixture;
    TMasterSetup setup(fixture);
    TfrmKelDataBase* window = setup.window;
    QVERIFY(makeActive(window));
    SelectNode(window, setup.query1);
    // The memo shows the system's fixed font, whose letters all take the same width; some
    // monospaced fonts do not say so of themselves, so their pitch flag is not asked.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QCOMPARE(QFontInfo(window->SQLSQL->font()).family(), QFontInfo(fixed).family());
    const QFontMetricsF metrics(window->SQLSQL->font());
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiii")),
             metrics.horizontalAdvance(QStringLiteral("WWWW")));
    window->SQLSQL->setFocus();
    window->SQLSQL->setPlainText(QStringLiteral("SELECT * FROM Orders\nWHERE CustNo = :CustNo"));
    QVERIFY(setup.query1->SQL().isEmpty());
    window->SqlName->setFocus();
    QCOMPARE(setup.query1->SQL(), QStringList({"SELECT * FROM Orders", "WHERE CustNo = :CustNo"}));
    QCOMPARE(setup.query1->ParamCount(), 1);
    // Another node taken while the memo is still being edited keeps the text too.
    window->SQLSQL->setFocus();
    window->SQLSQL->setPlainText(QStringLiteral("SELECT * FROM Products"));
    SelectNode(window, setup.table1);
    QCOMPARE(setup.query1->SQL(), QStringList({"SELECT * FROM Products"}));
}

void TestDataPanels::sqlEditsKeepTheParameters()
{
    TDataWindowFixture fixture;
    TMasterSetup setup(fixture);
    TfrmKelDataBase* window = setup.window;
    TQuery* query = setup.query1;
    query->SetSQL({"SELECT * FROM Orders WHERE CustNo = :CustNo", "AND OrderNo > :OrderNo"});
    query->Params().FindParam("CustNo")->SetAsInteger(1221);
    TParam* orderNo = query->Params().FindParam("OrderNo");
    orderNo->SetDataType(ftSmallint);
    orderNo->SetBound(false);
    QVERIFY(makeActive(window));
    SelectNode(window, query);
    // Typed over in the memo: the parameters swap places, one goes, one comes.
    window->SQLSQL->setFocus();
    window->SQLSQL->selectAll();
    QTest::keyClicks(window->SQLSQL,
                     QStringLiteral("SELECT * FROM Orders WHERE OrderNo > :ORDERNO AND CustNo = "
                                    ":CustNo AND SaleDate > :Since"));
    window->SqlName->setFocus();
    QCOMPARE(query->ParamCount(), 3);
    const TParam* custNo = query->Params().FindParam("CustNo");
    QVERIFY(custNo);
    QCOMPARE(custNo->DataType(), ftInteger);
    QCOMPARE(custNo->AsInteger(), 1221);
    QVERIFY(custNo->Bound());
    orderNo = query->Params().FindParam("OrderNo");
    QVERIFY(orderNo);
    QCOMPARE(orderNo->DataType(), ftSmallint);
    QVERIFY(!orderNo->Bound());
    QVERIFY(orderNo->IsNull());
    const TParam* since = query->Params().FindParam("Since");
    QVERIFY(since);
    QCOMPARE(since->DataType(), ftUnknown);
    QVERIFY(!since->Bound());
    // Gone from the text, gone from the query.
    window->SQLSQL->setFocus();
    window->SQLSQL->setPlainText(QStringLiteral("SELECT * FROM Orders WHERE CustNo = :CustNo"));
    window->SqlName->setFocus();
    QCOMPARE(query->ParamCount(), 1);
    QCOMPARE(query->Params().Items(0)->AsInteger(), 1221);
}

void TestDataPanels::everyEditMarksTheReport_data()
{
    QTest::addColumn<QString>("edit");
    // The row's name is also its data, and the test picks its branch by that text. A name added
    // here without a branch there makes no edit, so its row fails on the check for the mark.
    for (const char* edit : {"rename", "database", "table", "index", "master", "primary", "sql",
                             "query database", "query master", "report data set", "data module"})
        QTest::newRow(edit) << QString::fromLatin1(edit);
}

void TestDataPanels::everyEditMarksTheReport()
{
    QFETCH(QString, edit);
    TDataWindowFixture fixture;
    TMasterSetup setup(fixture);
    TfrmKelDataBase* window = setup.window;
    window->Show();
    // Another report is the active one: only the window's own report may be marked.
    TfrmKelDesign* active = fixture.NewDesignWindow();
    active->Modified = false;
    // "sql" and the names beginning with "query" need the query's panel, the others start on
    // Table1. The two rows about the report itself then move on to the root.
    SelectNode(window, edit.startsWith("query") || edit == "sql"
                           ? static_cast<TDataSet*>(setup.query1)
                           : setup.table1);
    if (edit == "report data set" || edit == "data module")
        SelectNode(window, nullptr);
    // Cleared after the selection, so that neither the setup nor the change of node can account
    // for the mark.
    setup.design->Modified = false;
    if (edit == "rename") {
        window->TblName->setText(QStringLiteral("Renamed"));
    } else if (edit == "database") {
        window->TblDataBaseName->setEditText(QStringLiteral("OTHER"));
    } else if (edit == "table") {
        window->tblTableName->setEditText(QStringLiteral("Orders"));
    } else if (edit == "index") {
        window->tblIndexNameEnter();
        choose(window->tblIndexName, QStringLiteral("ByCompany"));
    } else if (edit == "master") {
        window->tblMasterTableEnter(window->tblMasterTable);
        choose(window->tblMasterTable, QStringLiteral("Table2"));
    } else if (edit == "primary") {
        window->lbPrimaryTable->click();
    } else if (edit == "sql") {
        window->SQLSQL->setPlainText(QStringLiteral("SELECT 1"));
        // Stands for leaving the memo; called directly, it needs no active window and no change of
        // focus.
        window->SQLSQLExit();
    } else if (edit == "query database") {
        window->SqlDataBaseName->setEditText(QStringLiteral("OTHER"));
    } else if (edit == "query master") {
        window->tblMasterTableEnter(window->SqlMasterTable);
        choose(window->SqlMasterTable, QStringLiteral("Table2"));
    } else if (edit == "report data set") {
        window->tblMasterTableEnter(window->cbPrimaryReportTable);
        choose(window->cbPrimaryReportTable, QStringLiteral("Table2"));
    } else if (edit == "data module") {
        TShellFixture::Activate(window);
        // The report starts with the module DM, so the none entry is a real change and must mark
        // it.
        window->cbDataModules->setCurrentIndex(0);
    }
    QVERIFY(setup.design->Modified);
    QVERIFY(!active->Modified);
    // Edits that change nothing mark nothing.
    setup.design->Modified = false;
    // Runs the selection handler again for the node already selected. This refills the panel's
    // boxes, and texts set by the window itself must not be taken for edits by the user.
    window->FilesChange();
    QVERIFY(!setup.design->Modified);
}

void TestDataPanels::dataViewsOpenAndCloseTheirDataSet()
{
    TDataWindowFixture fixture;
    TMasterSetup setup(fixture);
    TfrmKelDataBase* window = setup.window;
    SelectNode(window, setup.table1);
    int rows = 0;
    bool openWhileShown = false;
    QString caption;
    // The answer is registered before the click, because the click returns only after the form is
    // done. The callback runs while the form is up, the one moment when the open table and the
    // grid can be looked at.
    fixture.dialogs.AnswerModal(
        mrOk,
        [&](QWidget* form) {
            caption = form->windowTitle();
            openWhileShown = setup.table1->Active();
            // If the form has no grid of this name, rows stays 0 and the comparison with 40 below
            // fails.
            if (auto* grid = form->findChild<QTableView*>(QStringLiteral("DBGrid1")))
                rows = grid->model()->rowCount();
        },
        QStringLiteral("frmKelData"));
    window->TblExecute->click();
    QCOMPARE(caption, QStringLiteral("Table information Table1 [DEMO]"));
    QVERIFY(openWhileShown);
    QCOMPARE(rows, 40);
    QVERIFY(!setup.table1->Active());
    // A query that cannot run says why and shows nothing.
    SelectNode(window, setup.query1);
    window->SqlDataBaseName->setEditText(QStringLiteral("DEMO"));
    window->SQLSQL->setPlainText(QStringLiteral("DELETE FROM Orders"));
    fixture.dialogs.AnswerMessage(mrOk);
    window->SqlExecute->click();
    QCOMPARE(fixture.dialogs.PendingAnswers(), 0);
    // The last request was a message, so no data form was opened after it.
    QCOMPARE(fixture.dialogs.Requests().last().kind, TScriptedDialogHandler::TKind::Message);
    QVERIFY(!setup.query1->Active());
    // A query that runs is captioned with the query text.
    window->SQLSQL->setPlainText(QStringLiteral("SELECT * FROM Orders"));
    fixture.dialogs.AnswerModal(
        mrOk, [&](QWidget* form) { caption = form->windowTitle(); }, QStringLiteral("frmKelData"));
    // A click made in code moves no focus, so the memo is not left here. The button's own handler
    // has to bring the new text to the query before opening it.
    window->SqlExecute->click();
    QCOMPARE(caption, QStringLiteral("S.Q.L data from Query1 [DEMO]"));
    QVERIFY(!setup.query1->Active());
}

void TestDataPanels::theParameterEditorGetsTheQuery()
{
    TDataWindowFixture fixture;
    TMasterSetup setup(fixture);
    TfrmKelDataBase* window = setup.window;
    SelectNode(window, setup.query1);
    window->SQLSQL->setPlainText(QStringLiteral("SELECT * FROM Orders WHERE CustNo = :CustNo"));
    setup.design->Modified = false;
    // The memo's text reaches the query first, so the editor lists its parameter.
    QStringList listed;
    fixture.dialogs.AnswerModal(
        mrOk,
        [&](QWidget* form) {
            // The cast relies on the form name given with the answer: this callback is meant for
            // the frmSQLParams form alone.
            auto* dialog = static_cast<TfrmSQLParams*>(form);
            QCOMPARE(dialog->Query(), setup.query1);
            for (int i = 0; i < dialog->Param->count(); ++i)
                listed.append(dialog->Param->item(i)->text());
        },
        QStringLiteral("frmSQLParams"));
    window->SQLParams->click();
    QCOMPARE(listed, QStringList({"CustNo"}));
    QVERIFY(setup.design->Modified);
    // A visit that changes no parameter marks nothing; one that does, marks the report.
    setup.design->Modified = false;
    // The empty callback accepts the form with nothing changed. Closing with OK is therefore not
    // enough to mark the report.
    fixture.dialogs.AnswerModal(mrOk, {}, QStringLiteral("frmSQLParams"));
    window->SQLParams->click();
    QVERIFY(!setup.design->Modified);
    fixture.dialogs.AnswerModal(
        mrOk,
        [&](QWidget*) { setup.query1->ParamByName(QStringLiteral("CustNo"))->SetAsInteger(7); },
        QStringLiteral("frmSQLParams"));
    window->SQLParams->click();
    QVERIFY(setup.design->Modified);
    QCOMPARE(fixture.dialogs.Problems(), QStringList());
}

void TestDataPanels::screenshots()
{
    TDataWindowFixture fixture;
    TfrmKelDesign* design = nullptr;
    TfrmKelDataBase* window = fixture.ReportWindow(&design);
    window->btnTable->click();
    window->btnQuery->click();
    auto* table = dynamic_cast<TTable*>(design->FindComponent("Table1"));
    auto* query = dynamic_cast<TQuery*>(design->FindComponent("Query1"));
    table->SetName(QStringLiteral("Customers"));
    table->SetDatabaseName(QStringLiteral("DEMO"));
    table->SetTableName(QStringLiteral("Customers"));
    table->SetIndexName(QStringLiteral("ByCompany"));
    design->Report->SetDataSet(table);
    query->SetName(QStringLiteral("Orders"));
    query->SetDatabaseName(QStringLiteral("DEMO"));
    query->SetSQL({QStringLiteral("SELECT OrderNo, SaleDate, Freight"),
                   QStringLiteral("FROM Orders"), QStringLiteral("WHERE CustNo = :CustNo"),
                   QStringLiteral("ORDER BY SaleDate")});
    query->SetDataSource(FindDataSourceOf(table));
    // The names were changed with the setters and not in the panel, so the nodes still need to be
    // brought up to date.
    window->RefreshTree();
    window->Show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    SelectNode(window, table);
    window->grab().save(ShellScreenshotPath(QStringLiteral("datawindow-table.png")));
    SelectNode(window, query);
    window->grab().save(ShellScreenshotPath(QStringLiteral("datawindow-query.png")));
    SelectNode(window, nullptr);
    window->grab().save(ShellScreenshotPath(QStringLiteral("datawindow-report.png")));
    // The last picture left the root selected, and TblExecute shows the data of the selected
    // table.
    SelectNode(window, table);
    fixture.dialogs.AnswerModal(
        mrOk,
        [](QWidget* form) {
            // The form is shown and waited for inside the callback, since the picture has to be
            // taken before the answer ends the form.
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            form->grab().save(ShellScreenshotPath(QStringLiteral("dataview-customers.png")));
        },
        QStringLiteral("frmKelData"));
    window->TblExecute->click();
    TfrmKelDataBase* module = TDataWindowFixture::ModuleWindow();
    module->Show();
    QVERIFY(QTest::qWaitForWindowExposed(module));
    module->grab().save(ShellScreenshotPath(QStringLiteral("datawindow-module.png")));
}

QTEST_MAIN(TestDataPanels)
#include "tst_datapanels.moc"
