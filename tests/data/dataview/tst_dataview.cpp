/*
 * Checks the item model that shows a data set in a QTableView, by comparing its cells, headers and
 * counts with what the data set itself reports. Each test gets tables with their sources from
 * TSourcedTable, gives a source to a model, then drives the table and looks at what the model
 * shows. The large-table test needs the SQLite file that initTestCase builds and registers under
 * the alias BIG; the others use the demo tables. Two small helpers watch from the side, one noting
 * rows read through the model, the other counting scroll notices from the data set.
 */
#include "../demotables.h"

#include "data/dataviewmodel.h"

#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/db/table.h"

#include <QDir>
#include <QHeaderView>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Notes every record the view asks a cell of, so a test sees what was read.
class TCountingModel : public TDataViewModel
{
public:
    using TDataViewModel::TDataViewModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        // A view also asks for fonts, colours and alignment; only a request for the text counts as
        // reading. The set keeps a row once, however often it is repainted.
        if (role == Qt::DisplayRole)
            rowsRead.insert(index.row());
        return TDataViewModel::data(index, role);
    }
    // Mutable because data() is const and still has to note the row.
    mutable QSet<int> rowsRead;
};

// Counts what the data set tells its other followers.
class TNoticeCounter final : public TDataLink
{
public:
    int scrolled = 0;

protected:
    void DataSetScrolled(int) override { ++scrolled; }
};

// Calling data() without a role asks for the display role, so these are the texts a view would
// paint.
QStringList rowTexts(const QAbstractItemModel& model, int row)
{
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts.append(model.index(row, column).data().toString());
    return texts;
}

} // namespace

class TestDataView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void aLargeTableIsShownWhileOnlyVisibleRowsAreRead();
    void followsTheDataSetThroughItsSource();
    void detailRowsFollowTheMaster();
    void cellsShowTheFieldsDisplayText();
    void theModelIsReadOnly();

private:
    // Holds big.sqlite for the whole run and is removed with the test object.
    QTemporaryDir m_dir;
};

void TestDataView::initTestCase()
{
    // 100,000 rows made once for the run.
    const QString file = m_dir.filePath(QStringLiteral("big.sqlite"));
    {
        // A named connection in its own block: the database and query objects must be gone before
        // removeDatabase(), which otherwise warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "make");
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("CREATE TABLE Big (Id INTEGER PRIMARY KEY, Name VARCHAR(20), "
                       "Amount NUMERIC(10,2))"));
        // One transaction around all the inserts; without it SQLite would commit each of the
        // 100,000 rows separately.
        QVERIFY(db.transaction());
        QVERIFY(q.prepare("INSERT INTO Big VALUES (?, ?, ?)"));
        for (int i = 1; i <= 100000; ++i) {
            q.bindValue(0, i);
            q.bindValue(1, QStringLiteral("Row %1").arg(i));
            q.bindValue(2, i / 100.0);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        QVERIFY(db.commit());
        db.close();
    }
    QSqlDatabase::removeDatabase("make");
    // The tests open the file through this alias, since the connection that built it no longer
    // exists.
    Session().AddAlias(QStringLiteral("BIG"), {QStringLiteral("QSQLITE"), file, {}, 0, {}});
}

void TestDataView::aLargeTableIsShownWhileOnlyVisibleRowsAreRead()
{
    TSourcedTable big(QStringLiteral("Big"), QStringLiteral("BIG"));
    TTable& table = big.table;
    TDataSource& source = big.source;
    TNoticeCounter notices;
    // Attached before the table opens, so the zero at the end covers opening as well as all the
    // scrolling.
    notices.SetDataSource(&source);
    table.Open();
    QCOMPARE(table.RecordCount(), 100000);

    TCountingModel model;
    model.SetDataSource(&source);
    // Only a first batch is exposed before the view scrolls.
    QCOMPARE(model.rowCount(), TDataViewModel::FirstBatch);
    QVERIFY(model.canFetchMore(QModelIndex()));
    QCOMPARE(model.columnCount(), 3);

    QTableView view;
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Scrolling to the bottom fetches more each time, until every row is there.
    for (int step = 0; step < 100 && model.canFetchMore(QModelIndex()); ++step) {
        // Each pass scrolls, lets pending events run, and paints through grab(), which is what
        // makes the view read cells. The limit of 100 passes turns a stalled fetch into a failed
        // row count instead of an endless loop.
        view.scrollToBottom();
        QCoreApplication::processEvents();
        view.grab();
    }
    QCOMPARE(model.rowCount(), 100000);
    view.scrollToBottom();
    view.grab();
    // Model rows count from 0, so row 99999 is Id 100000, and its Amount is 100000 / 100.0 = 1000,
    // shown with a thousands separator and two decimals.
    QCOMPARE(rowTexts(model, 99999), QStringList({"100000", "Row 100000", "1,000.00"}));
    // What was read: the rows the view painted at each stop, a few hundred out of 100,000.
    qInfo("records read for 100,000 rows shown: %d", int(model.rowsRead.size()));
    QVERIFY2(model.rowsRead.size() < 1000, qPrintable(QString::number(model.rowsRead.size())));
    QVERIFY(model.rowsRead.contains(99999));
    // Reading cells moved nothing: the data set's own cursor and followers were left alone.
    QCOMPARE(table.RecNo(), 1);
    QCOMPARE(table.FieldByName("Id")->AsInteger(), 1);
    QCOMPARE(notices.scrolled, 0);
}

void TestDataView::followsTheDataSetThroughItsSource()
{
    TSourcedTable customers(QStringLiteral("Customers"));
    TTable& table = customers.table;
    TDataViewModel model;
    // Created before the source is set, so no reset is missed.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.SetDataSource(&customers.source);
    // Closed: nothing to show.
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
    table.Open();
    QCOMPARE(model.columnCount(), table.FieldCount());
    // The demo table may hold fewer records than one batch, hence the smaller of the two.
    QCOMPARE(model.rowCount(), std::min(table.RecordCount(), int(TDataViewModel::FirstBatch)));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Company"));
    QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 1);
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("Blue Trading Ltd"));
    // A hidden field has no column.
    table.FieldByName("Company")->SetVisible(false);
    table.Refresh();
    // The columns are compared after the refresh. Contact now stands in column 1, where Company
    // was.
    QCOMPARE(model.columnCount(), table.FieldCount() - 1);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Contact"));
    table.Close();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
    // The columns changed three times above: on opening, on hiding Company and on closing.
    QVERIFY(resets.count() >= 3);
    // A source that goes away leaves an empty model, not a dangling one.
    table.Open();
    {
        // Destroyed at the end of this block while the model still uses it and the table stays
        // open.
        TDataSource shortLived;
        shortLived.SetDataSet(&table);
        model.SetDataSource(&shortLived);
        QVERIFY(model.rowCount() > 0);
    }
    QCOMPARE(model.DataSource(), nullptr);
    QCOMPARE(model.rowCount(), 0);
}

void TestDataView::detailRowsFollowTheMaster()
{
    TSourcedTable master(QStringLiteral("Customers"));
    TSourcedTable detail(QStringLiteral("Orders"));
    TTable& customers = master.table;
    TTable& orders = detail.table;
    orders.SetIndexName(QStringLiteral("ByCustomer"));
    orders.SetMasterSource(&master.source);
    orders.SetMasterFields(QStringLiteral("CustNo"));
    customers.Open();
    orders.Open();
    TDataViewModel model;
    model.SetDataSource(&detail.source);
    // Collects the distinct customer numbers in the rows the model exposes. A set holding just the
    // master's number shows that no other customer's order got through. The field index serves as
    // column because no field is hidden here.
    auto custNos = [&] {
        QSet<QString> seen;
        const int column = orders.FieldByName("CustNo")->Index();
        for (int row = 0; row < model.rowCount(); ++row)
            seen.insert(model.index(row, column).data().toString());
        return seen;
    };
    QCOMPARE(custNos(), QSet<QString>({customers.FieldByName("CustNo")->AsString()}));
    QCOMPARE(model.rowCount(), orders.RecordCount());
    // Only the master moves; neither the detail table nor the model is told directly.
    customers.Next();
    QCOMPARE(custNos(), QSet<QString>({customers.FieldByName("CustNo")->AsString()}));
    // This equality needs one customer's orders to fit in the model's first batch.
    QCOMPARE(model.rowCount(), orders.RecordCount());
}

void TestDataView::cellsShowTheFieldsDisplayText()
{
    TSourcedTable customers(QStringLiteral("Customers"));
    TTable& table = customers.table;
    table.Open();
    auto* limit = qobject_cast<TNumericField*>(table.FieldByName("CreditLimit"));
    QVERIFY(limit);
    limit->SetDisplayFormat(QStringLiteral("0.00 'kr'"));
    TDataViewModel model;
    model.SetDataSource(&customers.source);
    const int column = limit->Index();
    // DisplayText() reads the current record, so the cursor visits record 3 for the expected text
    // and then goes back. The model must find that record as row 2 while the cursor stands on the
    // first.
    table.SetRecNo(3);
    const QString third = limit->DisplayText();
    table.First();
    QCOMPARE(model.index(2, column).data().toString(), third);
    QVERIFY(third.endsWith(QStringLiteral(" kr")));
    // Masked with & because the alignment value may carry a vertical flag too.
    QCOMPARE(model.index(2, column).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
             int(Qt::AlignRight));
    QCOMPARE(model.index(2, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignLeft,
             int(Qt::AlignLeft));
    // Beyond what was fetched there is nothing.
    QVERIFY(!model.index(model.rowCount(), column).isValid());
}

void TestDataView::theModelIsReadOnly()
{
    TSourcedTable products(QStringLiteral("Products"));
    products.table.Open();
    TDataViewModel model;
    model.SetDataSource(&products.source);
    const QModelIndex cell = model.index(0, 1);
    // Without this flag a view opens no editor; setData() below is the direct way in, and must
    // refuse as well.
    QVERIFY(!(model.flags(cell) & Qt::ItemIsEditable));
    const QString before = cell.data().toString();
    QVERIFY(!model.setData(cell, QStringLiteral("changed")));
    QCOMPARE(cell.data().toString(), before);
}

// The moc include below is needed because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestDataView)
#include "tst_dataview.moc"
