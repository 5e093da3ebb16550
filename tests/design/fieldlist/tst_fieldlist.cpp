// Field entries and data-set names: the design window's cached field list in its order, paths
// resolved back to a data set and a field, and the data-set lists of the panels and the
// expression builder.

#include "../../shell/shellfixture.h"

#include "design/fieldlist.h"
#include "design/keldatamodule.h"
#include "editors/expressionbuilder.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

#include <QComboBox>

namespace {

// A report with its own Table1 (Customers: Company, City) and Table2, a data source, and the
// data module DM holding Query1 (OrderNo, Total).
struct TDataFixture : TShellFixture
{
    // Plain pointers that own nothing: the tables belong to the form, the query to the module, and
    // the module to the application.
    TfrmKelDesign* form = nullptr;
    TTable* table1 = nullptr;
    TTable* table2 = nullptr;
    TKelDataModule* module = nullptr;
    TQuery* query1 = nullptr;

    // Table1 gets field objects of its own, so its names are known without opening it. Table2 and
    // Query1 have none, and their names must come from the DEMO database. The query renames
    // Freight, so its second field is listed as Total.
    TDataFixture()
    {
        form = NewDesignWindow();
        table1 = AddTable(form, "Table1", "Customers");
        for (const char* name : {"Company", "City"}) {
            auto* field = new TStringField(form);
            // The component name, such as Table1_City, differs from the field name City. The tests
            // expect the field name in entries, so a mix-up of the two would show.
            field->SetName(QStringLiteral("Table1_") + name);
            field->SetFieldName(name);
            field->SetDataSet(table1);
        }
        table2 = AddTable(form, "Table2", "Products");
        // A component of the form that has a name but is no data set; the path tests use it to
        // check that such a name is not accepted.
        auto* source = new TDataSource(form);
        source->SetName("DataSource1");
        source->SetDataSet(table1);
        module = new TKelDataModule(application.get());
        module->SetName("DM");
        query1 = new TQuery(module);
        query1->SetName("Query1");
        query1->SetDatabaseName("DEMO");
        query1->SetSQL({"SELECT OrderNo, Freight AS Total FROM Orders"});
        form->SetDataModule(module);
    }

    // Static and free in its owner, so a test can also put a table into a module that has nothing
    // to do with the fixture's form.
    static TTable* AddTable(TComponent* owner, const QString& name, const QString& tableName)
    {
        auto* table = new TTable(owner);
        table->SetName(name);
        table->SetDatabaseName("DEMO");
        table->SetTableName(tableName);
        return table;
    }
};

QStringList Names(const TDataSetList& list)
{
    QStringList names;
    for (const TDataSetEntry& entry : list)
        names.append(entry.Name);
    return names;
}

} // namespace

class TestFieldList : public QObject
{
    Q_OBJECT

private slots:
    // As the program starts: texts, and the design lister given to the expression builder.
    void initTestCase() { InitializeUnits(); }
    void init() { RegisterShellTestPalette(); }

    void fieldListReadsOwnThenModuleDataSets();
    void secondCallReusesTheList();
    void entriesAreKeptWhole();
    void dataSetThatCannotListItsFieldsIsReported();
    void pathResolution_data();
    void pathResolution();
    void dataSetPath();
    void dataSetListForTheBuilder();
    void choiceListLeavesOutTheExcludedDataSet();
    void builderOffersTheDesignListersDataSets();
};

void TestFieldList::fieldListReadsOwnThenModuleDataSets()
{
    TDataFixture fixture;
    // Drops a list that may have been cached while the fixture was built, so the next call has to
    // read the data sets. The "stale" entry shows that the caller's list is replaced, not added
    // to.
    fixture.form->InvalidateFieldList();
    QStringList entries{"stale"};
    fixture.form->GetFieldList(entries);
    QVERIFY2(fixture.dialogs.Problems().isEmpty(),
             qPrintable(fixture.dialogs.Problems().join(';')));
    QCOMPARE(entries.mid(0, 2), (QStringList{"Table1.Company", "Table1.City"}));
    // This check has to come before the order check: indexOf gives -1 for a missing entry, and -1
    // would pass as lying before the module's entries.
    QVERIFY(entries.contains("Table2.Description"));
    QVERIFY(entries.indexOf("Table2.Description") < entries.indexOf("DM.Query1.OrderNo"));
    // The module's data sets come last, each entry prefixed with the module's name, and the
    // query's fields keep the order of its SELECT.
    QCOMPARE(entries.mid(entries.size() - 2),
             (QStringList{"DM.Query1.OrderNo", "DM.Query1.Total"}));
    QVERIFY(fixture.form->FieldListValid);
}

void TestFieldList::secondCallReusesTheList()
{
    TDataFixture fixture;
    fixture.form->InvalidateFieldList();
    QStringList first;
    fixture.form->GetFieldList(first);
    // Closing the data sets makes a second read visible: Query1 has no field objects, so listing
    // its names again would mean opening it. An equal list with the query still closed shows that
    // the cached one was used.
    fixture.query1->Close();
    fixture.table1->Close();
    fixture.table2->Close();
    QStringList second;
    fixture.form->GetFieldList(second);
    QCOMPARE(second, first);
    // Nothing was opened again.
    QVERIFY(!fixture.query1->Active());
    QVERIFY(!fixture.table1->Active());
}

void TestFieldList::entriesAreKeptWhole()
{
    TDataFixture fixture;
    TDataModule scratch;
    scratch.SetName("Spare");
    auto* table = new TTable(&scratch);
    table->SetName("Wide");
    auto* field = new TStringField(&scratch);
    field->SetName("Wide_Field");
    const QString longName = QString(300, QLatin1Char('x'));
    field->SetFieldName(longName);
    field->SetDataSet(table);
    fixture.form->FieldList.clear();
    // Called directly on a module that is not linked to the form, so just this module's entries
    // land in the cleared list. The expected entry has 311 characters, 11 for "Spare.Wide." and
    // 300 for the field name, and none may be cut off.
    AddFieldNames(fixture.form, &scratch);
    QCOMPARE(fixture.form->FieldList, QStringList{"Spare.Wide." + longName});
}

void TestFieldList::dataSetThatCannotListItsFieldsIsReported()
{
    TDataFixture fixture;
    TDataModule scratch;
    scratch.SetName("Spare");
    // This table has no field objects, so its names have to be read from a table that does not
    // exist. It is created before Good, so Good appearing in the result shows that the loop goes
    // on after a failure.
    auto* broken = TDataFixture::AddTable(&scratch, "Broken", "NoSuchTable");
    Q_UNUSED(broken);
    auto* good = new TTable(&scratch);
    good->SetName("Good");
    auto* field = new TStringField(&scratch);
    field->SetName("Good_Name");
    field->SetFieldName("Name");
    field->SetDataSet(good);
    // The answer must be queued before the call that raises the message. The text names the
    // failing data set, and an unexpected or different message would turn up in Problems.
    fixture.dialogs.AnswerMessage(mrOk, "Exception on init of dataset : Broken");
    fixture.form->FieldList.clear();
    AddFieldNames(fixture.form, &scratch);
    QVERIFY2(fixture.dialogs.Problems().isEmpty(),
             qPrintable(fixture.dialogs.Problems().join(';')));
    QCOMPARE(fixture.form->FieldList, QStringList{"Spare.Good.Name"});
}

void TestFieldList::pathResolution_data()
{
    // An empty dataSet column means that no data set may be found.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("dataSet");
    QTest::addColumn<QString>("field");

    QTest::newRow("three parts: a data module's data set") << "DM.Query1.Total"
                                                           << "Query1"
                                                           << "Total";
    // Module and data set are matched without regard to case. The field part is only split off and
    // handed back as written.
    QTest::newRow("module name in other case") << "dm.query1.Total"
                                               << "Query1"
                                               << "Total";
    QTest::newRow("two parts: the window's data set") << "Table1.City"
                                                      << "Table1"
                                                      << "City";
    QTest::newRow("bare: the data set, no field") << "Table1"
                                                  << "Table1"
                                                  << "";
    QTest::newRow("missing data set") << "Nothing.Name"
                                      << ""
                                      << "";
    QTest::newRow("missing module") << "NoModule.Query1.Total"
                                    << ""
                                    << "";
    // Query1 does exist, but in the module. A two-part path searches the window's own components,
    // so without the DM prefix nothing is found.
    QTest::newRow("a module's data set needs its module") << "Query1.Total"
                                                          << ""
                                                          << "";
    // The name matches a component of the form, but one that is no data set. It counts as missing,
    // and the field name comes back empty as well.
    QTest::newRow("no data set: a data source") << "DataSource1.City"
                                                << ""
                                                << "";
    QTest::newRow("a long field name stays whole") << "DM.Query1." + QString(300, QLatin1Char('f'))
                                                   << "Query1" << QString(300, QLatin1Char('f'));
}

void TestFieldList::pathResolution()
{
    QFETCH(QString, path);
    QFETCH(QString, dataSet);
    QFETCH(QString, field);
    TDataFixture fixture;
    // Both results start with wrong values on purpose. The rows that expect nothing pass only if
    // the function clears them itself, so callers need not reset them before the call.
    TDataSet* found = fixture.table2;
    QString fieldName = "old";
    FindDataSetByPath(fixture.form, path, found, fieldName);
    QCOMPARE(found ? found->Name() : QString(), dataSet);
    QCOMPARE(fieldName, field);
}

void TestFieldList::dataSetPath()
{
    TDataFixture fixture;
    // The reverse of the path lookup: a data set of the window gets its bare name, one from the
    // module gets the module's name in front, and a null data set gives an empty path.
    QCOMPARE(DataSetPath(fixture.form, fixture.table1), QStringLiteral("Table1"));
    QCOMPARE(DataSetPath(fixture.form, fixture.query1), QStringLiteral("DM.Query1"));
    QCOMPARE(DataSetPath(fixture.form, nullptr), QString());
}

void TestFieldList::dataSetListForTheBuilder()
{
    TDataFixture fixture;
    QVERIFY(GetDataSetList(nullptr, true).isEmpty());
    TDataModule empty;
    QVERIFY(GetDataSetList(&empty, true).isEmpty());
    // The flag decides whether the linked module's data sets follow the window's own. With false,
    // Query1 is left out.
    QCOMPARE(Names(GetDataSetList(fixture.form, false)), (QStringList{"Table1", "Table2"}));
    const TDataSetList all = GetDataSetList(fixture.form, true);
    QCOMPARE(Names(all), (QStringList{"Table1", "Table2", "Query1"}));
    // Names in this list carry no module prefix, so the name alone does not tell where Query1
    // comes from; the pointer confirms that it is the module's query.
    QCOMPARE(all.last().DataSet.data(), fixture.query1);
    // A root that is no design window lists only what it owns.
    QCOMPARE(Names(GetDataSetList(fixture.module, true)), QStringList{"Query1"});
}

void TestFieldList::choiceListLeavesOutTheExcludedDataSet()
{
    TDataFixture fixture;
    // The second argument is the data set to leave out, here Table1. The list opens with a "( None
    // )" entry without a data set, so a choice can also be cleared, and module data sets carry
    // their prefix.
    const TDataSetList list = ListDataSets(fixture.form, fixture.table1);
    QCOMPARE(Names(list), (QStringList{"( None )", "Table2", "DM.Query1"}));
    QVERIFY(!list.first().DataSet);
    QCOMPARE(list.at(2).DataSet.data(), fixture.query1);
    // With nothing excluded there are four entries: "( None )", Table1, Table2 and DM.Query1.
    QCOMPARE(Names(ListDataSets(fixture.form, nullptr)).size(), 4);
}

void TestFieldList::builderOffersTheDesignListersDataSets()
{
    TDataFixture fixture;
    TKelExprBuilder builder(nullptr);
    // The root has to be set first, because FormActivate fills the data-set box from it. The
    // handler is called directly, so the builder need not be shown.
    builder.FRoot = fixture.form;
    builder.FormActivate();
    QStringList offered;
    for (int i = 0; i < builder.DataSet->count(); ++i)
        offered.append(builder.DataSet->itemText(i));
    // Bare names, sorted: the module's Query1 among the window's own tables.
    QCOMPARE(offered, (QStringList{"Query1", "Table1", "Table2"}));
    // The builder's own lister names a module's data sets with their module.
    QCOMPARE(Names(DefaultDataSetList(fixture.form, true)),
             (QStringList{"Table1", "Table2", "DM.Query1"}));
    // Here too the flag set to false leaves out the module's data sets, so the two listers differ
    // in how they name Query1, not in when they include it.
    QCOMPARE(Names(DefaultDataSetList(fixture.form, false)), (QStringList{"Table1", "Table2"}));
}

QTEST_MAIN(TestFieldList)
#include "tst_fieldlist.moc"
