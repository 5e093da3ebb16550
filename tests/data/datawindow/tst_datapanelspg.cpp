// The table panel on a PostgreSQL server started for the run: the lists come from the server's
// catalogue, the connection they borrow is given back, and the data view shows the server's rows.

#include "datawindowfixture.h"

#include "../../platform/db/pgserver.h"

#include "platform/db/session.h"

#include <QTableView>
#include <QtTest>

class TestDataPanelsPostgres : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitializeUnits(); }
    void tableAndIndexListsComeFromTheServer();
};

void TestDataPanelsPostgres::tableAndIndexListsComeFromTheServer()
{
    TDataWindowFixture fixture;
    TfrmKelDataBase* window = fixture.ReportWindow();
    QVERIFY(ItemTexts(window->TblDataBaseName).contains(QStringLiteral("PGDEMO")));
    window->btnTable->click();
    auto* table = dynamic_cast<TTable*>(window->DataOwner->FindComponent("Table1"));
    SelectNode(window, table);
    window->TblDataBaseName->setCurrentIndex(window->TblDataBaseName->findText("PGDEMO"));
    QCOMPARE(table->DatabaseName(), QStringLiteral("PGDEMO"));
    window->tblTableNameEnter();
    const QStringList tables = ItemTexts(window->tblTableName);
    QCOMPARE(tables.size(), 4);
    for (const char* name : {"customers", "orderlines", "orders", "products"})
        QVERIFY2(tables.contains(QLatin1String(name), Qt::CaseInsensitive),
                 qPrintable(tables.join(',')));
    window->tblTableName->setCurrentIndex(
        window->tblTableName->findText(QStringLiteral("customers"), Qt::MatchFixedString));
    QVERIFY(!table->TableName().isEmpty());
    window->tblIndexNameEnter();
    const QStringList indexes = ItemTexts(window->tblIndexName);
    QCOMPARE(indexes.value(0), QStringLiteral("[ Primary ]"));
    QCOMPARE(indexes.size(), 3);
    QVERIFY(indexes.contains(QStringLiteral("bycompany"), Qt::CaseInsensitive));
    // Every use the lists took is given back.
    TDatabase* database = Session().FindDatabase(QStringLiteral("PGDEMO"));
    QVERIFY(database);
    QCOMPARE(database->RefCount(), 0);
    // The data view reads the server's rows and closes the table again.
    int rows = 0;
    fixture.dialogs.AnswerModal(
        mrOk,
        [&](QWidget* form) {
            rows = form->findChild<QTableView*>(QStringLiteral("DBGrid1"))->model()->rowCount();
        },
        QStringLiteral("frmKelData"));
    window->TblExecute->click();
    QCOMPARE(rows, 40);
    QVERIFY(!table->Active());
    QCOMPARE(database->RefCount(), 0);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return RunWithPostgresServer(argc, argv, QStringLiteral("PGDEMO"), [&](TPostgresServer&) {
        TestDataPanelsPostgres tests;
        return QTest::qExec(&tests, argc, argv);
    });
}

#include "tst_datapanelspg.moc"
