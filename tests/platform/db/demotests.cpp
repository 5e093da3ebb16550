/*
 * Checks the data-set classes against demo data whose keys and counts are written into the
 * expectations, so a change to that data means a change here. A test builds its tables, queries
 * and sources through a local Owner, opens them, moves the master or the cursor, and compares what
 * the fields and counts then show. Functions ending in _data supply rows that Qt Test feeds one by
 * one to the function of the same name without the suffix. The tests share m_alias and the data
 * behind it, so the refusal tests count Orders again to show that nothing was removed.
 */
#include "demotests.h"

#include "platform/db/datasource.h"
#include "platform/db/dberrors.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/table.h"

#include <QtTest>
#include <memory>

namespace {

// Owns the data sets of one test, as a report's design window would.
struct Owner
{
    // Handed to each component below as its owner, so a test neither deletes the pointers it gets
    // nor keeps them longer than its Owner.
    TObjectComponent root;

    // Comes back closed, because index, master and name settings are made before Open().
    TTable* table(const QString& alias, const QString& name)
    {
        auto* t = new TTable(&root);
        t->SetDatabaseName(alias);
        t->SetTableName(name);
        return t;
    }
    // The text goes in as a single list entry. Parameters can be looked up as soon as it is set,
    // before Prepare() or Open().
    TQuery* query(const QString& alias, const QString& sql)
    {
        auto* q = new TQuery(&root);
        q->SetDatabaseName(alias);
        q->SetSQL(QStringList{sql});
        return q;
    }
    TDataSource* source(TDataSet* dataSet)
    {
        auto* s = new TDataSource(&root);
        s->SetDataSet(dataSet);
        return s;
    }
};

// Reads from the first row, up to count rows. The default of -1 counts down away from zero, so
// only Eof ends the loop. With 3 the loop appends rows 1 to 3 and stops with the cursor on row 4,
// so a caller that cares about the position has to move afterwards.
QStringList column(TDataSet* dataSet, const QString& field, int count = -1)
{
    QStringList values;
    // Fetched once: the field object follows the cursor, so the same pointer gives each row's
    // value in turn.
    TField* f = dataSet->FieldByName(field);
    for (dataSet->First(); !dataSet->Eof() && count != 0; dataSet->Next(), --count)
        values.append(f->AsString());
    return values;
}

// Walks the rows instead of asking RecordCount(), which gives the tests a second, independent
// figure. The cursor ends at Eof.
int countRows(TDataSet* dataSet)
{
    int n = 0;
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
        ++n;
    return n;
}

// Gives the message of a database error, or an empty string when the action went through, so
// callers read "empty" as "it ran". Exceptions of other types are not caught here and reach the
// test framework.
QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EDatabaseError& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

// Expected values are text because the test reads fields through AsString(). Three leading values
// and the last one pin both ends of the order without listing the whole table.
void TDemoDataTests::tableOpensInIndexOrder_data()
{
    QTest::addColumn<QString>("tableName");
    QTest::addColumn<QString>("indexName");
    QTest::addColumn<QString>("indexFieldNames");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("firstValues");
    QTest::addColumn<QString>("lastValue");

    QTest::newRow("primary key when no index is named")
        << "Customers"
        << ""
        << ""
        << "CustNo" << QStringList{"1001", "1002", "1003"} << "1040";
    // CustNo is read although the order is by another field: 1011, 1031, 1035 cannot be mistaken
    // for primary key order, which starts 1001, 1002, 1003.
    QTest::newRow("IndexName orders by that index")
        << "Customers"
        << "ByCompany"
        << ""
        << "CustNo" << QStringList{"1011", "1031", "1035"} << "1029";
    QTest::newRow("IndexName is matched without regard to case")
        << "Customers"
        << "BYCOMPANY"
        << ""
        << "CustNo" << QStringList{"1011", "1031", "1035"} << "1029";
    // Graz after Perth shows that the country leads and the city only orders rows within it; by
    // city alone Graz would come first. The odd letter case shows that field names match without
    // regard to it.
    QTest::newRow("IndexFieldNames orders by the listed fields")
        << "Customers"
        << ""
        << "country;CITY"
        << "City" << QStringList{"Perth", "Perth", "Graz"} << "Leeds";
    QTest::newRow("an old name with a .DB suffix finds the table")
        << "customers.db"
        << ""
        << ""
        << "CustNo" << QStringList{"1001", "1002", "1003"} << "1040";
    // Order 5001 has one line, and the next order starts again at 1, hence 1, 1, 2. Sorting by
    // LineNo alone would give 1, 1, 1.
    QTest::newRow("two-field primary key") << "OrderLines"
                                           << ""
                                           << ""
                                           << "LineNo" << QStringList{"1", "1", "2"} << "2";
}

void TDemoDataTests::tableOpensInIndexOrder()
{
    QFETCH(QString, tableName);
    QFETCH(QString, indexName);
    QFETCH(QString, indexFieldNames);
    QFETCH(QString, field);
    QFETCH(QStringList, firstValues);
    QFETCH(QString, lastValue);

    Owner owner;
    TTable* table = owner.table(m_alias, tableName);
    // Each property is set only when the row names one, so the first row tests a table on which
    // neither was ever touched.
    if (!indexName.isEmpty())
        table->SetIndexName(indexName);
    if (!indexFieldNames.isEmpty())
        table->SetIndexFieldNames(indexFieldNames);
    table->Open();
    // This leaves the cursor on the fourth row, so the last value needs the explicit Last() below.
    QCOMPARE(column(table, field, 3), firstValues);
    table->Last();
    QCOMPARE(table->FieldByName(field)->AsString(), lastValue);
}

void TDemoDataTests::tableFieldsAreTyped()
{
    Owner owner;
    TTable* customers = owner.table(m_alias, "Customers");
    customers->Open();
    QCOMPARE(customers->FieldCount(), 11);
    QCOMPARE(customers->RecordCount(), 40);
    QVERIFY(customers->DefaultFields());

    // One expected field: the exact class, compared by name so that a base or derived class does
    // not pass, and the declared size, which is 0 for the types without a length.
    struct Expect
    {
        const char* name;
        const QMetaObject* cls;
        int size;
    };
    const Expect expected[] = {
        {"CustNo", &TIntegerField::staticMetaObject, 0},
        {"Company", &TStringField::staticMetaObject, 40},
        {"CreditLimit", &TCurrencyField::staticMetaObject, 0},
        {"Active", &TBooleanField::staticMetaObject, 0},
        {"CustomerSince", &TDateField::staticMetaObject, 0},
        // TEXT has no declared length: the fallback width, and the value is not cut to it.
        {"Notes", &TStringField::staticMetaObject, TStringField::DefaultStringSize},
    };
    for (const Expect& e : expected) {
        TField* f = customers->FieldByName(e.name);
        QCOMPARE(f->metaObject()->className(), e.cls->className());
        QCOMPARE(f->Size(), e.size);
    }

    // These pointers are taken once and reread after each move. They stay good while the table is
    // open, and the lower-case name finds CustNo all the same.
    TField* custNo = customers->FieldByName("custno");
    TField* phone = customers->FieldByName("Phone");
    TField* credit = customers->FieldByName("CreditLimit");
    TField* active = customers->FieldByName("Active");
    // The field is a TDateField by the check above; the cast succeeds because that class derives
    // from TDateTimeField, where the display format is set.
    auto* since = qobject_cast<TDateTimeField*>(customers->FieldByName("CustomerSince"));
    QVERIFY(since);
    since->SetDisplayFormat("yyyy-mm-dd");

    QCOMPARE(custNo->AsInteger(), 1001);
    QVERIFY(customers->FieldByName("Notes")->AsString().size() > 300);
    QCOMPARE(credit->AsFloat(), 5000.0);
    QVERIFY(active->AsBoolean());
    QCOMPARE(since->DisplayText(), QString("2015-01-01"));
    QCOMPARE(since->AsDateTime().date(), QDate(2015, 1, 1));

    // Record numbers start at 1 and the keys run without gaps from 1001, so record 5 is customer
    // 1005.
    customers->SetRecNo(5); // 1005 has no phone
    QCOMPARE(custNo->AsInteger(), 1005);
    QVERIFY(phone->IsNull());
    // A null field reads as empty text and raises nothing; only IsNull() tells it from a stored
    // empty string.
    QCOMPARE(phone->AsString(), QString());
    QCOMPARE(phone->DisplayText(), QString());
    // QCOMPARE on doubles allows a tiny relative difference, which matters here as 10492.68 has no
    // exact binary form.
    QCOMPARE(credit->AsFloat(), 10492.68);

    // Default fields go with the close; reading a field of a closed data set is an error.
    customers->Close();
    // The field pointers taken above must not be used from here on.
    QCOMPARE(customers->FieldCount(), 0);
}

// Orders has 320 rows numbered from 5001 without gaps, so in primary key order OrderNo is 5000
// plus the record number, and each key read confirms the position.
void TDemoDataTests::navigationAndCounts()
{
    Owner owner;
    TTable* orders = owner.table(m_alias, "Orders");
    orders->Open();
    QVERIFY(orders->Bof());
    QVERIFY(!orders->Eof());
    QCOMPARE(orders->RecNo(), 1);
    // Moving back from the first row is not an error: the cursor stays on record 1 and Bof stays
    // set.
    orders->Prior();
    QVERIFY(orders->Bof());
    QCOMPARE(orders->RecNo(), 1);
    orders->Next();
    QVERIFY(!orders->Bof());
    QCOMPARE(orders->RecNo(), 2);
    // MoveBy() returns the rows really moved: 2 + 5 = 7, all five of them.
    QCOMPARE(orders->MoveBy(5), 5);
    QCOMPARE(orders->RecNo(), 7);
    QCOMPARE(orders->FieldByName("OrderNo")->AsInteger(), 5007);
    orders->Last();
    // Last() sets Eof while the cursor still stands on a readable row; a further Next() changes
    // nothing.
    QVERIFY(orders->Eof());
    QCOMPARE(orders->RecNo(), orders->RecordCount());
    orders->Next();
    QVERIFY(orders->Eof());
    QCOMPARE(orders->RecNo(), 320);
    // The move is cut at the first row: from 320 there are 319 rows to go back, so the result is
    // -319 and not -1000, and Bof is set.
    QCOMPARE(orders->MoveBy(-1000), -319);
    QVERIFY(orders->Bof());
    orders->SetRecNo(100);
    QCOMPARE(orders->FieldByName("OrderNo")->AsInteger(), 5100);
    // This also proves that Next() leaves Eof unset on reaching the last row, unlike Last(). If it
    // set Eof there, the loop would stop at 319.
    QCOMPARE(countRows(orders), 320);
    orders->Close();
    // A closed table has no position, shown as -1, and navigation on it raises an error instead of
    // opening it.
    QCOMPARE(orders->RecNo(), -1);
    QVERIFY(!failureOf([&] { orders->First(); }).isEmpty());
}

void TDemoDataTests::bookmarksReturnAndExpire()
{
    Owner owner;
    TTable* orders = owner.table(m_alias, "Orders");
    orders->Open();
    // Open() stands on record 1, so ten rows on is record 11, and twenty more is record 31.
    orders->MoveBy(10);
    const TBookmark eleventh = orders->GetBookmark();
    orders->MoveBy(20);
    const TBookmark thirtyFirst = orders->GetBookmark();
    orders->Last();
    QVERIFY(orders->BookmarkValid(eleventh));
    orders->GotoBookmark(eleventh);
    QCOMPARE(orders->RecNo(), 11);
    QCOMPARE(orders->FieldByName("OrderNo")->AsInteger(), 5011);
    // Comparison follows row order. Only the sign is checked, as the size of the result carries no
    // promise, and an empty bookmark sorts before a real one.
    QVERIFY(orders->CompareBookmarks(eleventh, thirtyFirst) < 0);
    QVERIFY(orders->CompareBookmarks(thirtyFirst, eleventh) > 0);
    QCOMPARE(orders->CompareBookmarks(eleventh, eleventh), 0);
    QVERIFY(orders->CompareBookmarks(TBookmark(), eleventh) < 0);

    // Rows read again are other rows: the bookmark no longer leads anywhere.
    orders->Close();
    orders->Open();
    QVERIFY(!orders->BookmarkValid(eleventh));
    QVERIFY(failureOf([&] { orders->GotoBookmark(eleventh); }).contains("Record not found"));
    // The failed jump left the cursor where the second Open() put it.
    QCOMPARE(orders->RecNo(), 1);
}

void TDemoDataTests::masterDetailByMasterFields()
{
    Owner owner;
    TTable* customers = owner.table(m_alias, "Customers");
    TDataSource* customerSource = owner.source(customers);
    TTable* orders = owner.table(m_alias, "Orders");
    // The index covers CustNo and then OrderNo. Its leading field is the one matched to the
    // master, and its second puts each customer's orders in number order.
    orders->SetIndexName("ByCustomer");
    orders->SetMasterFields("CustNo");
    orders->SetMasterSource(customerSource);
    customers->Open();
    orders->Open();

    // Reading three values leaves the detail on its fourth row, which makes the RecNo() check
    // after the master's move meaningful: the detail must return to its first row.
    QCOMPARE(column(orders, "OrderNo", 3), (QStringList{"5001", "5062", "5083"}));
    QCOMPARE(orders->RecordCount(), 8);
    customers->Next(); // 1002
    QCOMPARE(orders->RecordCount(), 8);
    // Customers 1001 and 1002 both have 8 orders, so the count alone would not show that the
    // detail moved on; the key does.
    QCOMPARE(orders->FieldByName("OrderNo")->AsInteger(), 5034);
    QCOMPARE(orders->RecNo(), 1);
    customers->SetRecNo(13); // 1013 has no orders
    // With no rows both ends are reached at once, and RecordCount() is 0. The detail stays open
    // and fills again at the next master row.
    QVERIFY(orders->Eof() && orders->Bof());
    QCOMPARE(orders->RecordCount(), 0);
    customers->SetRecNo(14);
    QCOMPARE(orders->RecordCount(), 16);
    customers->Last();
    QCOMPARE(orders->FieldByName("CustNo")->AsInteger(), 1040);

    // Detail fields are the leading fields of the index; more master fields than that is an
    // error that says what to do.
    orders->Close();
    // Three names against an index of two fields, CustNo and OrderNo. The table is closed first,
    // and the mismatch is reported by Open(), not by the setter.
    orders->SetMasterFields("CustNo;Company;City");
    QVERIFY(failureOf([&] { orders->Open(); }).contains("MasterFields names 3 fields"));

    // With the master closed the detail shows every row, as the class library does.
    orders->SetMasterFields("CustNo");
    // The failed Open() left the table closed and usable, so correcting the property is enough to
    // open it again.
    orders->Open();
    customers->Close();
    QCOMPARE(orders->RecordCount(), 320);
}

// Here the link is by name: the parameter :CustNo takes its value from the master's field called
// CustNo, and the query runs again whenever the master moves.
void TDemoDataTests::masterDetailByQueryDataSource()
{
    Owner owner;
    TTable* customers = owner.table(m_alias, "Customers");
    TDataSource* customerSource = owner.source(customers);
    TQuery* orders = owner.query(
        m_alias, "SELECT OrderNo, SaleDate FROM Orders WHERE CustNo = :CustNo ORDER BY OrderNo");
    QCOMPARE(orders->ParamCount(), 1);
    // An unbound parameter is one that looks to the master for its value; setting a value binds
    // it.
    QVERIFY(!orders->ParamByName("custno")->Bound());
    orders->SetDataSource(customerSource);
    customers->Open();
    orders->Open();
    QCOMPARE(orders->RecordCount(), 8);
    QCOMPARE(orders->FieldByName("OrderNo")->AsInteger(), 5001);
    customers->Next();
    QCOMPARE(orders->RecordCount(), 8);
    QCOMPARE(orders->FieldByName("OrderNo")->AsInteger(), 5034);
    customers->SetRecNo(13);
    QCOMPARE(orders->RecordCount(), 0);

    // A parameter with a value of its own no longer follows the master.
    orders->Close();
    orders->ParamByName("CustNo")->SetAsInteger(1014);
    orders->Open();
    QCOMPARE(orders->RecordCount(), 16);
    // Customer 1001 has 8 orders, so 16 shows that the query still uses 1014 and ignored the move.
    customers->First();
    QCOMPARE(orders->RecordCount(), 16);

    // No value and no master: a clear error naming the parameter.
    orders->Close();
    // Both sources of a value have to go: the parameter's own value here and the master in the
    // next line. With either left in place the query would open.
    orders->ParamByName("CustNo")->SetBound(false);
    orders->SetDataSource(nullptr);
    QVERIFY(failureOf([&] { orders->Open(); }).contains("parameter 'CustNo' has no value"));
}

void TDemoDataTests::detailOfDetailFollows()
{
    Owner owner;
    TTable* customers = owner.table(m_alias, "Customers");
    TTable* orders = owner.table(m_alias, "Orders");
    orders->SetIndexName("ByCustomer");
    orders->SetMasterFields("CustNo");
    orders->SetMasterSource(owner.source(customers));
    TTable* lines = owner.table(m_alias, "OrderLines");
    // No index is named, so the link uses the primary key, OrderNo and then LineNo, whose leading
    // field is the one needed.
    lines->SetMasterFields("OrderNo");
    lines->SetMasterSource(owner.source(orders));
    // Opened from the top down, so each detail finds its master already on a row.
    customers->Open();
    orders->Open();
    lines->Open();
    // A report run reads inside one snapshot; the links work the same in it.
    auto snapshot = std::make_unique<TReadSnapshot>(QList<TDataSet*>{customers, orders, lines});
    QVERIFY(orders->Database()->InSnapshot());
    QCOMPARE(lines->RecordCount(), 1); // 5001
    orders->Next();
    QCOMPARE(lines->RecordCount(), 2); // 5062
    QCOMPARE(lines->FieldByName("OrderNo")->AsInteger(), 5062);
    // One step of the top master passes through two levels: orders is read for 1002 and lands on
    // 5034, and that in turn makes lines read again.
    customers->Next(); // 1002: its first order 5034 has 4 lines
    QCOMPARE(orders->FieldByName("OrderNo")->AsInteger(), 5034);
    QCOMPARE(lines->RecordCount(), 4);
    QCOMPARE(column(lines, "LineNo"), (QStringList{"1", "2", "3", "4"}));
    // Held by pointer so that the snapshot can end here while the three tables stay open; the step
    // below shows that the links outlive it.
    snapshot.reset();
    QVERIFY(!orders->Database()->InSnapshot());
    customers->Next();
    QCOMPARE(orders->FieldByName("CustNo")->AsInteger(), 1003);
}

// Two values per row show that a query takes the new value when it is opened again. The field type
// travels as an int and is cast back in the test.
void TDemoDataTests::queryParametersOfEachType_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<int>("firstCount");
    QTest::addColumn<QVariant>("second");
    QTest::addColumn<int>("secondCount");

    const QString byCustomer = "SELECT OrderNo FROM Orders WHERE CustNo = :P";
    const QString byFreight = "SELECT OrderNo FROM Orders WHERE Freight > :P";
    QTest::newRow("integer") << byCustomer << int(ftInteger) << QVariant(1001) << 8
                             << QVariant(1014) << 16;
    // Customer 1013 has no orders, which gives a run with an empty result.
    QTest::newRow("small integer")
        << byCustomer << int(ftSmallint) << QVariant(1014) << 16 << QVariant(1013) << 0;
    QTest::newRow("word") << byCustomer << int(ftWord) << QVariant(1002) << 8 << QVariant(1001)
                          << 8;
    QTest::newRow("string") << "SELECT CustNo FROM Customers WHERE Country = :P" << int(ftString)
                            << QVariant("Norway") << 6 << QVariant("France") << 5;
    // The float, currency and BCD rows expect the same counts, 66 and 198, so the three ways of
    // passing a number must compare alike in SQL.
    QTest::newRow("float") << byFreight << int(ftFloat) << QVariant(100.0) << 66 << QVariant(50.0)
                           << 198;
    QTest::newRow("currency") << byFreight << int(ftCurrency) << QVariant(100.0) << 66
                              << QVariant(50.0) << 198;
    QTest::newRow("BCD") << byFreight << int(ftBCD) << QVariant(100.0) << 66 << QVariant(50.0)
                         << 198;
    // 53 unpaid and 267 paid make 320, so each order falls on one side and a wrongly converted
    // value would show.
    QTest::newRow("Boolean") << "SELECT OrderNo FROM Orders WHERE Paid = :P" << int(ftBoolean)
                             << QVariant(false) << 53 << QVariant(true) << 267;
    QTest::newRow("date") << "SELECT OrderNo FROM Orders WHERE SaleDate = :P" << int(ftDate)
                          << QVariant(QDate(2022, 1, 3)) << 1 << QVariant(QDate(2022, 1, 4)) << 0;
    QTest::newRow("date and time")
        << "SELECT OrderNo FROM Orders WHERE SaleDate > :P" << int(ftDateTime)
        << QVariant(QDateTime(QDate(2024, 4, 1), QTime(0, 0))) << 8
        << QVariant(QDateTime(QDate(2024, 1, 1), QTime(0, 0))) << 42;
    // Both marks are one parameter. For 1001 the query finds customers 1001 and 1002, 8 + 8 = 16
    // orders; for 1013 it finds 1013 and 1014, 0 + 16 = 16.
    QTest::newRow("a parameter used twice")
        << "SELECT OrderNo FROM Orders WHERE CustNo = :P OR CustNo = :P + 1" << int(ftInteger)
        << QVariant(1001) << 16 << QVariant(1013) << 16;
}

void TDemoDataTests::queryParametersOfEachType()
{
    QFETCH(QString, sql);
    QFETCH(int, type);
    QFETCH(QVariant, first);
    QFETCH(int, firstCount);
    QFETCH(QVariant, second);
    QFETCH(int, secondCount);

    // Goes through the typed setters because the setter decides DataType(), which is checked right
    // after. A new type in the data rows needs a case here.
    auto assign = [type](TParam* p, const QVariant& v) {
        switch (TFieldType(type)) {
        case ftInteger:
            p->SetAsInteger(v.toInt());
            break;
        case ftSmallint:
            p->SetAsSmallInt(qint16(v.toInt()));
            break;
        case ftWord:
            p->SetAsWord(quint16(v.toInt()));
            break;
        case ftString:
            p->SetAsString(v.toString());
            break;
        case ftFloat:
            p->SetAsFloat(v.toDouble());
            break;
        case ftCurrency:
            p->SetAsCurrency(v.toDouble());
            break;
        case ftBCD:
            p->SetAsBCD(v.toDouble());
            break;
        case ftBoolean:
            p->SetAsBoolean(v.toBool());
            break;
        case ftDate:
            p->SetAsDate(v.toDate());
            break;
        case ftDateTime:
            p->SetAsDateTime(v.toDateTime());
            break;
        default:
            QFAIL("type not covered");
        }
        QCOMPARE(int(p->DataType()), type);
        QVERIFY(p->Bound());
        QVERIFY(!p->IsNull());
    };

    Owner owner;
    TQuery* query = owner.query(m_alias, sql);
    QCOMPARE(query->ParamCount(), 1);
    assign(query->Params()[0], first);
    query->Open();
    QCOMPARE(query->RecordCount(), firstCount);
    // The query is closed before each new value, and the next Open() runs it with that value.
    query->Close();
    assign(query->Params()[0], second);
    query->Open();
    QCOMPARE(query->RecordCount(), secondCount);
    // Prepared once, run twice.
    query->Close();
    query->Prepare();
    assign(query->Params()[0], first);
    query->Open();
    QCOMPARE(query->RecordCount(), firstCount);
    query->Close();
    // Close() drops the rows but not an explicit Prepare(); that lasts until UnPrepare().
    QVERIFY(query->Prepared());
    query->UnPrepare();
    QVERIFY(!query->Prepared());
}

void TDemoDataTests::unknownNamesAreRefused_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("tableName");
    QTest::addColumn<QString>("indexName");
    QTest::addColumn<QString>("indexFieldNames");
    QTest::addColumn<QString>("message");

    QTest::newRow("alias that does not exist") << "NOSUCHALIAS"
                                               << "Customers"
                                               << ""
                                               << ""
                                               << "Alias 'NOSUCHALIAS' does not exist";
    QTest::newRow("table that does not exist") << ""
                                               << "Nowhere"
                                               << ""
                                               << ""
                                               << "Table 'Nowhere' does not exist";
    QTest::newRow("a quote in the table name never reaches SQL") << ""
                                                                 << "Customers\" WHERE 1=0 --"
                                                                 << ""
                                                                 << ""
                                                                 << "does not exist";
    QTest::newRow("a semicolon in the table name never reaches SQL")
        << ""
        << "Customers; DROP TABLE Orders"
        << ""
        << ""
        << "does not exist";
    QTest::newRow("index that does not exist") << ""
                                               << "Customers"
                                               << "NoSuchIndex"
                                               << ""
                                               << "Index 'NoSuchIndex' not found";
    QTest::newRow("field of IndexFieldNames that does not exist") << ""
                                                                  << "Customers"
                                                                  << ""
                                                                  << "Company;Nope"
                                                                  << "Field 'Nope' not found";
    // The whole text has no semicolon, so it counts as one field name and is looked up as such.
    // Put between quotes unchecked, it would have read as two valid sort columns.
    QTest::newRow("a quote in IndexFieldNames never reaches SQL") << ""
                                                                  << "Customers"
                                                                  << ""
                                                                  << "Company\" DESC, \"CustNo"
                                                                  << "not found";
}

void TDemoDataTests::unknownNamesAreRefused()
{
    QFETCH(QString, alias);
    QFETCH(QString, tableName);
    QFETCH(QString, indexName);
    QFETCH(QString, indexFieldNames);
    QFETCH(QString, message);

    Owner owner;
    // A row without an alias of its own uses the one under test, so its failure comes from the
    // table, index or field name.
    TTable* table = owner.table(alias.isEmpty() ? m_alias : alias, tableName);
    table->SetName("Table1");
    if (!indexName.isEmpty())
        table->SetIndexName(indexName);
    if (!indexFieldNames.isEmpty())
        table->SetIndexFieldNames(indexFieldNames);
    const QString failure = failureOf([&] { table->Open(); });
    QVERIFY2(failure.contains(message), qPrintable(failure));
    // A failed Open() must not leave the table half open.
    QVERIFY(!table->Active());

    // A second table on the tested alias shows that the refusal did not spoil the connection and
    // that Orders still has all its rows.
    TTable* orders = owner.table(m_alias, "Orders");
    orders->Open();
    QCOMPARE(orders->RecordCount(), 320);
}

void TDemoDataTests::writeStatementsAreRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");

    QTest::newRow("insert") << "INSERT INTO Orders (OrderNo, CustNo, SaleDate, Paid) VALUES "
                               "(9999, 1001, '2024-01-01', TRUE)"
                            << "only SELECT statements";
    QTest::newRow("delete in lower case") << "delete from Orders"
                                          << "starts with DELETE";
    // The leading comment is skipped before the first word is judged.
    QTest::newRow("update after a comment") << "/* note */ UPDATE Orders SET Paid = TRUE"
                                            << "only SELECT statements";
    // The first statement would be accepted alone; it is the text after the semicolon that gets
    // the whole refused.
    QTest::newRow("a second statement after a select") << "SELECT 1 AS X; DELETE FROM Orders"
                                                       << "more than one statement";
    QTest::newRow("drop") << "DROP TABLE Orders"
                          << "only SELECT statements";
    QTest::newRow("settings statement") << "PRAGMA writable_schema = 1"
                                        << "only SELECT";
    QTest::newRow("a writing statement inside WITH fails on the read-only connection")
        << "WITH gone AS (DELETE FROM Orders RETURNING OrderNo) SELECT OrderNo FROM gone"
        << "";
    QTest::newRow("unterminated literal") << "SELECT 'oops FROM Orders"
                                          << "not closed";
    // Once the comment and the blanks are taken away no statement is left, which has a message of
    // its own.
    QTest::newRow("empty text") << "  -- nothing\n"
                                << "empty";
}

void TDemoDataTests::writeStatementsAreRefused()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    Owner owner;
    TQuery* query = owner.query(m_alias, sql);
    query->SetName("Query1");
    const QString failure = failureOf([&] { query->Open(); });
    // Needed beside the message check, since contains() is true for an empty expected text and
    // would then let a statement that ran pass.
    QVERIFY2(!failure.isEmpty(), "the statement ran");
    QVERIFY2(failure.contains(message), qPrintable(failure));
    // ExecSQL() is refused whatever the text, so this holds for each row alike.
    QVERIFY(failureOf([&] { query->ExecSQL(); }).contains("queries only read"));

    TTable* orders = owner.table(m_alias, "Orders");
    orders->Open();
    QCOMPARE(orders->RecordCount(), 320);

    // Semicolons and parameter marks inside literals and comments are text, not syntax.
    TQuery* harmless =
        owner.query(m_alias, "SELECT ';' AS S, ':notaparam' AS T -- ; DELETE FROM Orders :nor\n");
    QCOMPARE(harmless->ParamCount(), 0);
    harmless->Open();
    QCOMPARE(harmless->FieldByName("S")->AsString(), QString(";"));
    QCOMPARE(harmless->FieldByName("T")->AsString(), QString(":notaparam"));
}

void TDemoDataTests::indexDefsFlagThePrimaryKey()
{
    Owner owner;
    TTable* orders = owner.table(m_alias, "Orders");
    // Reads the definitions without opening the table.
    orders->IndexDefs().Update();
    TIndexDefs& defs = orders->IndexDefs();
    QCOMPARE(defs.Count(), 3);
    QVERIFY(defs[0].IsPrimary());
    // Compared in lower case because PostgreSQL folds unquoted names to lower case while SQLite
    // keeps them as written.
    QCOMPARE(defs[0].Fields().toLower(), QString("orderno"));
    QVERIFY(!defs[1].IsPrimary() && !defs[2].IsPrimary());
    const TIndexDef* byCustomer = defs.Find("ByCustomer");
    QVERIFY(byCustomer);
    QCOMPARE(byCustomer->Fields().toLower(), QString("custno;orderno"));
    // One leading field is enough to find the index on CustNo and OrderNo, and the result is the
    // very entry that Find() returned.
    QCOMPARE(defs.GetIndexForFields("CUSTNO"), byCustomer);

    QStringList names = orders->GetIndexNames();
    for (QString& n : names)
        n = n.toLower();
    // Two names against three definitions: the primary key is left out of the list. The names are
    // not sorted here, so their order is part of the check.
    QCOMPARE(names, (QStringList{"bycustomer", "bysaledate"}));

    TTable* lines = owner.table(m_alias, "OrderLines");
    lines->IndexDefs().Update();
    QCOMPARE(lines->IndexDefs()[0].Fields().toLower(), QString("orderno;lineno"));
    // With no index chosen, the list holds the fields of the primary key.
    QCOMPARE(lines->IndexFieldList().size(), 2);

    QStringList tables = Session().GetTableNames(m_alias, "*.*");
    for (QString& t : tables)
        t = t.toLower();
    // Sorted after the change to lower case, as sorting is case-sensitive and the order of the
    // tables is not what is tested.
    tables.sort();
    QCOMPARE(tables, (QStringList{"customers", "orderlines", "orders", "products"}));
}
