// Opening the data sets of a design window masters first, closing them, and gathering the query
// parameters asked for before printing; on the demo database.

#include "design/datahelpers.h"
#include "design/designform.h"
#include "design/kelbasic.h"
#include "design/regclasses.h"
#include "platform/components/application.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/dialogs/scripteddialoghandler.h"

#include <QtTest>
#include <memory>

namespace {

// Leaves the table closed, so each test decides when it opens. `name` is the component's name and
// `tableName` the table in the database; the two may differ.
TTable* table(TComponent* owner, const QString& name, const QString& tableName)
{
    auto* t = new TTable(owner);
    t->SetName(name);
    t->SetDatabaseName(QStringLiteral("DEMO"));
    t->SetTableName(tableName);
    return t;
}

// Gives the source the same owner as its data set and a name derived from it: Customers gets
// CustomersSource.
TDataSource* sourceOf(TDataSet* dataSet)
{
    auto* source = new TDataSource(dataSet->Owner());
    source->SetName(dataSet->Name() + QStringLiteral("Source"));
    source->SetDataSet(dataSet);
    return source;
}

// Neither prepares nor opens the query, and parameters in the SQL are left without a value.
TQuery* query(TComponent* owner, const QString& name, const QString& sql)
{
    auto* q = new TQuery(owner);
    q->SetName(name);
    q->SetDatabaseName(QStringLiteral("DEMO"));
    q->SetSQL({sql});
    return q;
}

} // namespace

// The application object is shared by all the tests, while each test function or data row gets a
// design window of its own. The data sets under test are owned by that window, which is how
// OpenDataSets() and EditParams() come to find them.
class TestDataHelpers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void detailsOpenAfterTheirMasters();
    void failingMasterKeepsItsDetailsClosed();
    void closingClosesEveryDataSet();
    void nothingToAskGivesNoPrompt();
    void boundParametersAreListed_data();
    void boundParametersAreListed();
    void listLeftFromAnEarlierCallIsShownAgain();
    void clearParamsBindsAndDrops();

private:
    std::unique_ptr<TApplication> m_application;
    // Does not own the window. It turns null if the window is destroyed elsewhere, and deleting
    // null in cleanup() does no harm.
    QPointer<TfrmKelDesign> m_form;
};

void TestDataHelpers::initTestCase()
{
    InitKelBasic();
    RegisterKelStartupClasses();
    // Has to exist before the first init(), which passes `Application` as the owner of the window.
    m_application = std::make_unique<TApplication>();
}

void TestDataHelpers::init()
{
    m_form = new TfrmKelDesign(Application);
}

void TestDataHelpers::cleanup()
{
    delete m_form.data();
    // The prompt is global and the tests install lambdas that refer to their local variables, so
    // it must not stay in place after the test has returned.
    ParamPrompt = nullptr;
}

void TestDataHelpers::detailsOpenAfterTheirMasters()
{
    // The detail comes first in component order; its master must still open before it.
    TTable* orders = table(m_form, QStringLiteral("Orders"), QStringLiteral("Orders"));
    TTable* customers = table(m_form, QStringLiteral("Customers"), QStringLiteral("Customers"));
    orders->SetIndexName(QStringLiteral("ByCustomer"));
    // With the index and the master source, this ties the orders to the current customer through
    // CustNo.
    orders->SetMasterFields(QStringLiteral("CustNo"));
    orders->SetMasterSource(sourceOf(customers));
    TScriptedDialogHandler dialogs;
    QVERIFY(OpenDataSets(m_form));
    QVERIFY(customers->Active() && orders->Active());
    // Equal numbers on both current rows show that the link took effect, not just that both tables
    // are open.
    QCOMPARE(orders->FieldByName(QStringLiteral("CustNo"))->AsInteger(),
             customers->FieldByName(QStringLiteral("CustNo"))->AsInteger());
    QCOMPARE(dialogs.MessageTexts(), QStringList());
    // Null is accepted and answered with false, for a single data set and for a whole window.
    QVERIFY(!OpenDataSet(nullptr));
    QVERIFY(!OpenDataSets(nullptr));
}

void TestDataHelpers::failingMasterKeepsItsDetailsClosed()
{
    // The component is called Customers but its table does not exist, so opening it fails. The
    // message expected below names the component, not NoSuchTable.
    TTable* customers = table(m_form, QStringLiteral("Customers"), QStringLiteral("NoSuchTable"));
    TQuery* orders = query(m_form, QStringLiteral("QOrders"),
                           QStringLiteral("select * from Orders where CustNo = :CustNo"));
    orders->SetDataSource(sourceOf(customers));
    // Depends on neither of the others, so it has to open even though the call as a whole returns
    // false.
    TTable* products = table(m_form, QStringLiteral("Products"), QStringLiteral("Products"));
    TScriptedDialogHandler dialogs;
    dialogs.AnswerMessage(mrOk, QStringLiteral("Can't open table Customers"));
    QVERIFY(!OpenDataSets(m_form));
    // One message, for the master, though the query waits on it too.
    QCOMPARE(dialogs.MessageTexts().size(), 1);
    QCOMPARE(dialogs.Problems(), QStringList());
    QVERIFY(!customers->Active() && !orders->Active());
    QVERIFY(products->Active());
}

void TestDataHelpers::closingClosesEveryDataSet()
{
    TTable* a = table(m_form, QStringLiteral("A"), QStringLiteral("Products"));
    TTable* b = table(m_form, QStringLiteral("B"), QStringLiteral("Customers"));
    // Opened one by one, so closing is tested without relying on OpenDataSets().
    a->Open();
    b->Open();
    QVERIFY(CloseDataSets(m_form));
    QVERIFY(!a->Active() && !b->Active());
    QVERIFY(!CloseDataSets(nullptr));
}

void TestDataHelpers::nothingToAskGivesNoPrompt()
{
    TTable* products = table(m_form, QStringLiteral("Products"), QStringLiteral("Products"));
    // A query without parameters, so there is nothing to ask for.
    query(m_form, QStringLiteral("QAll"), QStringLiteral("select * from Customers"));
    products->Open();
    int prompts = 0;
    // Counts the call and then answers false, so an unwanted prompt would show in the count and as
    // a cancelled EditParams().
    ParamPrompt = [&prompts](const TParamList&) { return ++prompts, false; };
    QVERIFY(m_form->EditParams());
    QCOMPARE(prompts, 0);
    // Without queries that have parameters the data stays open.
    QVERIFY(products->Active());
}

void TestDataHelpers::boundParametersAreListed_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestDataHelpers::boundParametersAreListed()
{
    QFETCH(bool, confirm);
    TTable* products = table(m_form, QStringLiteral("Products"), QStringLiteral("Products"));
    TQuery* cust = query(m_form, QStringLiteral("QCust"),
                         QStringLiteral("select * from Customers where CustNo = :CustNo"));
    // Giving a parameter a value binds it, and this is what puts it in the list. The CustNo of
    // QSales below gets none and stays out.
    cust->ParamByName(QStringLiteral("CustNo"))->SetAsInteger(1001);
    TQuery* sales = query(m_form, QStringLiteral("QSales"),
                          QStringLiteral("select * from Orders where SaleDate > :Since and "
                                         "CustNo = :CustNo"));
    sales->ParamByName(QStringLiteral("Since"))->SetAsString(QStringLiteral("2020-01-01"));
    // Prepared here so that the check at the end can show that EditParams() unprepares the query.
    cust->Prepare();
    products->Open();
    QStringList shown;
    // In the confirmed row the answer is true only if Products is already closed, so data left
    // open would turn the result into false and fail the comparison.
    ParamPrompt = [&](const TParamList& list) {
        for (const TParamEntry& entry : list.Items())
            shown.append(entry.Text);
        // The data is closed before the prompt.
        return !products->Active() && confirm;
    };
    QCOMPARE(m_form->EditParams(), confirm);
    // Only bound parameters: the query's own CustNo is left to its master.
    QCOMPARE(shown, QStringList({"QCust CustNo", "QSales Since"}));
    QVERIFY(!cust->Prepared());
    // The list is still there after the prompt, also when it was cancelled, and its entry points
    // at the query's own parameter, not at a copy.
    QCOMPARE(m_form->ParamList.at(0).Param.data(), cust->ParamByName(QStringLiteral("CustNo")));
}

void TestDataHelpers::listLeftFromAnEarlierCallIsShownAgain()
{
    TQuery* cust = query(m_form, QStringLiteral("QCust"),
                         QStringLiteral("select * from Customers where CustNo = :CustNo"));
    cust->ParamByName(QStringLiteral("CustNo"))->SetAsInteger(1001);
    int prompts = 0;
    // Accepts only a list of exactly one entry. If the second call added QCust again to the list
    // left by the first, the count would be 2 and EditParams() would return false.
    ParamPrompt = [&prompts](const TParamList& list) { return ++prompts, list.Count() == 1; };
    QVERIFY(m_form->EditParams());
    QVERIFY(m_form->EditParams());
    QCOMPARE(prompts, 2);
    QCOMPARE(m_form->ParamList.Count(), 1);
}

void TestDataHelpers::clearParamsBindsAndDrops()
{
    TQuery* cust = query(m_form, QStringLiteral("QCust"),
                         QStringLiteral("select * from Customers where CustNo = :CustNo"));
    TParam* param = cust->ParamByName(QStringLiteral("CustNo"));
    param->SetAsInteger(1001);
    // Stands in for a user who unbinds the parameter in the prompt and then confirms.
    ParamPrompt = [param](const TParamList&) { return param->SetBound(false), true; };
    QVERIFY(m_form->EditParams());
    QVERIFY(!param->Bound());
    // Has to bind the parameter again before letting go of the list, since only bound parameters
    // are offered the next time.
    m_form->ClearParams();
    QVERIFY(param->Bound());
    QVERIFY(!m_form->ParamList.Assigned());
    // Dropping a list that is not there does nothing.
    m_form->ClearParams();
}

QTEST_MAIN(TestDataHelpers)
#include "tst_datahelpers.moc"
