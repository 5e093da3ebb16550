/*
 * Tests the data layer on SQLite databases and streamed text: the demo file, aliases, fields,
 * parameters, links between data sets, streaming and the row buffer. initTestCase fixes the locale
 * and registers classes, so the rest depends on it having run. Refusals are checked by running an
 * action through failureOf and looking at the message it gives back. The tests share one Session
 * and one demo file, so those that replace the file drop the session's connections first, and
 * those that add an alias delete it again.
 */
#include "platform/components/classes.h"
#include "platform/components/datamodule.h"
#include "platform/components/objecttext.h"
#include "platform/components/reader.h"
#include "platform/components/writer.h"
#include "platform/db/datasource.h"
#include "platform/db/dberrors.h"
#include "platform/db/dbregister.h"
#include "platform/db/demodb.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/rowbuffer.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/settings/reginifile.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives the message of the Exception the action threw, or an empty string when it went through. A
// check for words in the result therefore also fails when the expected refusal did not come.
// Exceptions of other types are not caught here.
QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

// Counts what a data source tells its links.
class TCountingLink : public TDataLink
{
public:
    // Totals since the link was made. Nothing resets them, so the tests expect running sums, such
    // as active 1 after opening and 2 after closing.
    int active = 0, changed = 0, scrolled = 0;

protected:
    void ActiveChanged() override { ++active; }
    void DataSetChanged() override { ++changed; }
    void DataSetScrolled(int) override { ++scrolled; }
};

// A file that cannot be opened gives the same empty result as an empty file, so a caller that
// looks for the absence of something must also look for something present.
QByteArray fileBytes(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& name, const QByteArray& bytes, qint64 at = -1)
{
    QFile f(name);
    // WriteOnly empties the file first, which suits a whole new content. ReadWrite keeps what is
    // there, so a call with an offset changes just the bytes from that place on.
    QVERIFY(f.open(at < 0 ? QIODevice::WriteOnly : QIODevice::ReadWrite));
    if (at >= 0)
        f.seek(at);
    f.write(bytes);
}

// Expected texts such as $5,000.00 and 1/1/15 follow this locale, so the results do not hang on
// the settings of the machine.
const QLocale english(QLocale::English, QLocale::UnitedStates);

} // namespace

class TstDbCore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void demoFileIsMadeAndMended();
    void foreignDemoFileIsLeftAlone_data();
    void foreignDemoFileIsLeftAlone();
    void aliasesLiveInSettingsWithoutPasswords();
    void oddCatalogueNamesAreQuoted();

    void fieldDisplayText_data();
    void fieldDisplayText();
    void persistentFieldsBindByName();
    void fieldConversionErrorsAreClear();
    void dataLinksHearMovesAndChanges();
    void circularDatalinksAreRefused();
    void openTableRefusesNewNames();
    void sqlChangeKeepsParameterValues();
    void streamRoundTrip();
    void streamedActiveIsIgnored();
    void streamedCircularLinksAreRefused();
    void rowsReadBackAsQueried();

private:
    QTemporaryDir m_dir;
};

void TstDbCore::initTestCase()
{
    QLocale::setDefault(english);
    // The streaming tests read text that names its classes, such as TTable and TDataModule, so
    // registration comes before them.
    RegisterDbClasses();
    RegisterClass<TDataModule>();
    QVERIFY(m_dir.isValid());
}

// ---- the demo file

void TstDbCore::demoFileIsMadeAndMended()
{
    // An earlier test may have left a connection to the demo file, which is about to be removed
    // and overwritten.
    Session().DropConnections();
    const QString file = TDemoDatabase::FileName();
    // The location is checked before the file at that path is deleted.
    QVERIFY(file.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
    QFile::remove(file);

    QCOMPARE(TDemoDatabase::Ensure(), file);
    const QByteArray made = fileBytes(file);
    QVERIFY(made.startsWith("SQLite format 3"));
    // SQLite keeps the application id as a big-endian number at byte 68 of the file header and the
    // user version at byte 60. The steps below read and change these two places directly.
    QCOMPARE(qFromBigEndian<quint32>(made.constData() + 68), TDemoDatabase::ApplicationId);

    // Ours, but an older script: made again.
    writeBytes(file, QByteArray(4, '\0'), 60);
    // The user version now reads 0 while the application id is unchanged, so the file still counts
    // as this program's own but as made by another script version.
    TDemoDatabase::Ensure();
    QCOMPARE(qFromBigEndian<quint32>(fileBytes(file).constData() + 60),
             quint32(TDemoDatabase::ScriptVersion));

    // Ours, with damaged pages: made again, and the demo tables read.
    writeBytes(file, QByteArray(3000, '\xA5'), 4096 * 2);
    // The damage covers bytes 8192 to 11191, well behind the header. Id and version still match,
    // so Ensure cannot tell from those two that the file needs making again.
    TDemoDatabase::Ensure();
    TTable orders;
    orders.SetDatabaseName("DEMO");
    orders.SetTableName("Orders");
    orders.Open();
    QCOMPARE(orders.RecordCount(), 320);
    orders.Close();
    Session().DropConnections();
    // No temporary file carrying this process's id may be left beside the demo file.
    QVERIFY(
        !QFile::exists(file + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid())));
}

void TstDbCore::foreignDemoFileIsLeftAlone_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not a database at all") << QByteArray("my notes, not a database\n");
    QTest::newRow("empty file") << QByteArray();
    // Another program's SQLite database is made below.
    QTest::newRow("someone else's SQLite database") << QByteArray("sqlite");
}

// Ensure and the opening of a table must both refuse a file that this program did not make, and
// the bytes must be the same after both attempts. The file is removed at the end, which leaves the
// place free for tests that need the real demo data.
void TstDbCore::foreignDemoFileIsLeftAlone()
{
    QFETCH(QByteArray, content);
    Session().DropConnections();
    const QString file = TDemoDatabase::FileName();
    QFile::remove(file);
    // Its folder is there whether or not another test has made the demo database before.
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    // The content sqlite is a marker for building a real database here; it is not written to the
    // file. The other contents are written as they are.
    if (content == "sqlite") {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
            db.setDatabaseName(file);
            QVERIFY(db.open());
            // Creating a table makes SQLite write the file. A database that is opened but not used
            // would stay at zero bytes and repeat the empty file row.
            QSqlQuery(db).exec("CREATE TABLE Mine (X INTEGER)");
            db.close();
        }
        QSqlDatabase::removeDatabase("foreign");
    } else {
        writeBytes(file, content);
    }
    const QByteArray before = fileBytes(file);

    const QString failure = failureOf([] { TDemoDatabase::Ensure(); });
    QVERIFY2(failure.contains("not made by this program"), qPrintable(failure));
    QVERIFY(failure.contains(file));
    TTable table;
    // The alias is found whatever its case, so this reaches the same file, and the refusal must
    // come out of Open as well.
    table.SetDatabaseName("demo");
    table.SetTableName("Orders");
    QVERIFY(failureOf([&] { table.Open(); }).contains("left untouched"));
    QCOMPARE(fileBytes(file), before);
    QFile::remove(file);
}

// ---- aliases

void TstDbCore::aliasesLiveInSettingsWithoutPasswords()
{
    // Driver, database, host, port and user name, in that order.
    const TAliasParams sales{"QPSQL", "sales", "db.example.org", 5433, "reports"};
    Session().AddAlias("Sales", sales);
    QCOMPARE(Session().GetDatabaseNames(), (QStringList{"DEMO", "Sales"}));
    QVERIFY(Session().IsAlias("SALES"));
    QCOMPARE(Session().GetAliasParams("sales"), sales);

    // Reads the settings file itself and not the Session, so the check covers what is on disk. The
    // host has to be found first: fileBytes gives an empty result for a file it cannot open, and
    // in that the word password would be missing too.
    const QString settingsText = QString::fromUtf8(fileBytes(TRegIniFile::DefaultFileName()));
    QVERIFY(settingsText.contains("db.example.org"));
    QVERIFY(!settingsText.contains("password", Qt::CaseInsensitive));

    struct Refused
    {
        const char* name;
        TAliasParams params;
        const char* message;
    };
    // The first row needs Sales to exist still, so this runs before DeleteAlias. The backslash and
    // the equals sign have a meaning of their own in INI files. The last two rows have good names
    // and fail on their parameters.
    const Refused refused[] = {
        {"Sales", sales, "already exists"},
        {"DEMO", sales, "built in"},
        {"a\\b", sales, "not a valid alias name"},
        {"x=y", sales, "not a valid alias name"},
        {"", sales, "not a valid alias name"},
        {"Odbc", {"QODBC", "x", {}, 0, {}}, "not supported"},
        {"NoFile", {"QSQLITE", "", {}, 0, {}}, "needs a database"},
    };
    for (const Refused& r : refused)
        QVERIFY2(failureOf([&] { Session().AddAlias(r.name, r.params); }).contains(r.message),
                 r.name);

    Session().DeleteAlias("Sales");
    // With Sales deleted only the built-in alias is left, which also shows that none of the
    // refused names was stored.
    QCOMPARE(Session().GetDatabaseNames(), QStringList{"DEMO"});
    QVERIFY(failureOf([] { Session().GetAliasParams("Sales"); }).contains("does not exist"));
    QVERIFY(failureOf([] { Session().DeleteAlias("DEMO"); }).contains("built in"));
}

void TstDbCore::oddCatalogueNamesAreQuoted()
{
    // Names that only work when quoted properly: a quote, a semicolon, a keyword.
    const QString file = m_dir.filePath("odd.sqlite");
    // This is the name as the catalogue holds it. In the SQL below it stands in double quotes,
    // with each double quote inside it written twice.
    const QString tableName = QStringLiteral("it's \"odd\"; name");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "odd");
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("CREATE TABLE \"it's \"\"odd\"\"; name\" (\"select\" INTEGER PRIMARY KEY, "
                       "\"a\"\"b\" VARCHAR(10))"));
        // The row with key 2 goes in first, so a table read in the order of insertion would show
        // two where the test expects one.
        QVERIFY(q.exec("INSERT INTO \"it's \"\"odd\"\"; name\" VALUES (2, 'two'), (1, 'one')"));
        db.close();
    }
    QSqlDatabase::removeDatabase("odd");
    // First on the demo file; the changed alias is not served by the old connection.
    Session().AddAlias("Odd", {"QSQLITE", TDemoDatabase::Ensure(), {}, 0, {}});
    {
        // Opening Orders makes the session connect to the demo file through Odd. The table is
        // destroyed at the end of this block, before the alias is pointed at another file.
        TTable orders;
        orders.SetDatabaseName("Odd");
        orders.SetTableName("Orders");
        orders.Open();
        QCOMPARE(orders.RecordCount(), 320);
    }
    Session().ModifyAlias("Odd", {"QSQLITE", file, {}, 0, {}});
    // The odd table was created in the new file, so finding it shows that the session has left the
    // connection to the demo file.
    QVERIFY(Session().GetTableNames("Odd").contains(tableName));

    TTable table;
    table.SetDatabaseName("Odd");
    table.SetTableName(tableName);
    table.Open();
    QCOMPARE(table.RecordCount(), 2);
    QCOMPARE(table.FieldByName("select")->AsInteger(), 1); // primary key order
    QCOMPARE(table.FieldByName("a\"b")->AsString(), QString("one"));
    // Sends the name with the quote through the ordering as well. As text, one sorts before two,
    // so the same row stays first.
    table.SetIndexFieldNames("a\"b");
    QCOMPARE(table.FieldByName("a\"b")->AsString(), QString("one"));
    table.Close();
    Session().DeleteAlias("Odd");
}

// ---- fields

void TstDbCore::fieldDisplayText_data()
{
    // A row gives an SQL expression, the field class it must lead to, a format, and the two texts:
    // DisplayText, which follows the format, and AsString, which for numbers and dates does not.
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("fieldClass");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("displayText");
    QTest::addColumn<QString>("asString");

    // The mask groups thousands and fixes two decimals, so 1234.5 shows as 1,234.50, while
    // AsString keeps the plain number.
    QTest::newRow("float with a mask") << "1234.5"
                                       << "TFloatField"
                                       << "#,##0.00"
                                       << "1,234.50"
                                       << "1234.5";
    QTest::newRow("float without a mask") << "1234.5"
                                          << "TFloatField"
                                          << ""
                                          << "1234.5"
                                          << "1234.5";
    // Six zeros ask for at least six digits, so 1234 is filled up to 001234.
    QTest::newRow("integer with a mask") << "1234"
                                         << "TIntegerField"
                                         << "000000"
                                         << "001234"
                                         << "1234";
    // The column's type picks the currency field. Its default display takes symbol, grouping and
    // decimals from the locale, and AsString stays free of all three.
    QTest::newRow("money column without a mask: the locale's currency") << "CreditLimit"
                                                                        << "TCurrencyField"
                                                                        << ""
                                                                        << "$5,000.00"
                                                                        << "5000";
    QTest::newRow("money column with a mask") << "CreditLimit"
                                              << "TCurrencyField"
                                              << "#,##0.00 'EUR'"
                                              << "5,000.00 EUR"
                                              << "5000";
    // The part after the semicolon formats negative numbers and brings its own sign, so -3.5
    // becomes (3.5) with no minus inside the brackets.
    QTest::newRow("negative section") << "-3.5"
                                      << "TFloatField"
                                      << "0.0;(0.0)"
                                      << "(3.5)"
                                      << "-3.5";
    // AsString ignores the mask and gives the short date of the locale, 1/1/15.
    QTest::newRow("date with a mask") << "CustomerSince"
                                      << "TDateField"
                                      << "dd mmm yyyy"
                                      << "01 Jan 2015"
                                      << "1/1/15";
    // Here the setting reaches both texts: the display values also decide what AsString gives.
    QTest::newRow("Boolean with display values") << "Active"
                                                 << "TBooleanField"
                                                 << "Yes;No"
                                                 << "Yes"
                                                 << "Yes";
    // The expression is null and belongs to no declared column, so the field falls to the string
    // class, and a null shows as empty text.
    QTest::newRow("null number") << "NULL + 1"
                                 << "TStringField"
                                 << ""
                                 << ""
                                 << "";
    QTest::newRow("text") << "Company"
                          << "TStringField"
                          << ""
                          << "Blue Trading Ltd"
                          << "Blue Trading Ltd";
}

void TstDbCore::fieldDisplayText()
{
    QFETCH(QString, expression);
    QFETCH(QString, fieldClass);
    QFETCH(QString, format);
    QFETCH(QString, displayText);
    QFETCH(QString, asString);

    TQuery query;
    query.SetDatabaseName("DEMO");
    // Sorting by CustNo puts customer 1001 on the first row, where Open leaves the query. The
    // expected company, date and credit limit are that customer's.
    query.SetSQL({"SELECT " + expression + " AS V FROM Customers ORDER BY CustNo"});
    query.Open();
    TField* field = query.FieldByName("V");
    QCOMPARE(QString(field->metaObject()->className()), fieldClass);
    // The format goes to whichever setter the class has. A string field matches none of the three,
    // so the rows that expect one leave the format empty.
    if (auto* numeric = qobject_cast<TNumericField*>(field))
        numeric->SetDisplayFormat(format);
    else if (auto* date = qobject_cast<TDateTimeField*>(field))
        date->SetDisplayFormat(format);
    else if (auto* boolean = qobject_cast<TBooleanField*>(field))
        boolean->SetDisplayValues(format);
    QCOMPARE(field->DisplayText(), displayText);
    QCOMPARE(field->AsString(), asString);
}

// Fields made and attached before Open are persistent: the table binds them to columns by name and
// makes no others. The test follows them through opening, closing and reopening, and then adds one
// whose column does not exist.
void TstDbCore::persistentFieldsBindByName()
{
    TDataModule module;
    auto* table = new TTable(&module);
    table->SetName("Customers");
    table->SetDatabaseName("DEMO");
    table->SetTableName("Customers");
    auto* company = new TStringField(&module);
    company->SetName("Customers_Company");
    // The column is called Company; the binding must work whatever the case.
    company->SetFieldName("COMPANY");
    company->SetDataSet(table);
    auto* custNo = new TIntegerField(&module);
    custNo->SetName("Customers_CustNo");
    custNo->SetFieldName("CustNo");
    custNo->SetDataSet(table);
    // custNo was attached second; index 0 moves it ahead of company, which Fields(0) confirms
    // below.
    custNo->SetIndex(0);

    table->Open();
    QVERIFY(!table->DefaultFields());
    QCOMPARE(table->FieldCount(), 2);
    QCOMPARE(table->Fields(0), custNo);
    QCOMPARE(custNo->AsInteger(), 1001);
    QCOMPARE(company->AsString(), QString("Blue Trading Ltd"));
    // The column exists in the database, yet without a persistent field it cannot be reached.
    // FindField answers with null where FieldByName throws.
    QCOMPARE(table->FindField("CreditLimit"), nullptr);
    QVERIFY(failureOf([&] {
                table->FieldByName("CreditLimit");
            }).contains("Customers: Field 'CreditLimit' not found"));
    QVERIFY(
        failureOf([&] { company->SetFieldName("City"); }).contains("while the data set is open"));
    table->Close();
    QCOMPARE(table->FieldCount(), 2); // persistent fields stay
    QVERIFY(failureOf([&] { company->AsString(); }).contains("not open"));

    auto* gone = new TStringField(&module);
    gone->SetFieldName("Dropped");
    gone->SetDataSet(table);
    QVERIFY(failureOf([&] { table->Open(); }).contains("Field 'Dropped' not found"));
    // A failed Open must leave the table closed, not half open with some fields bound.
    QVERIFY(!table->Active());
    // Deleting the field also takes it off the table, so the next Open succeeds with the two
    // fields that are left.
    delete gone;
    table->Open();
    QCOMPARE(table->FieldCount(), 2);
}

void TstDbCore::fieldConversionErrorsAreClear()
{
    TQuery query;
    query.SetDatabaseName("DEMO");
    // Flag and Empty are made up in the query, to have a text that can be read as a Boolean and a
    // value that is null.
    query.SetSQL(
        {"SELECT Company, CustNo, 'T' AS Flag, NULL AS Empty FROM Customers ORDER BY CustNo"});
    query.Open();
    // The message names both the field and the value that would not convert.
    QVERIFY(failureOf([&] {
                query.FieldByName("Company")->AsInteger();
            }).contains("Field 'Company': 'Blue Trading Ltd' is not a valid integer value"));
    QVERIFY(failureOf([&] {
                query.FieldByName("Company")->AsFloat();
            }).contains("not a valid floating point value"));
    QVERIFY(failureOf([&] {
                query.FieldByName("Company")->AsDateTime();
            }).contains("not a valid date and time value"));
    // The text T reads as true.
    QVERIFY(query.FieldByName("Flag")->AsBoolean());
    QCOMPARE(query.FieldByName("CustNo")->AsString(), QString("1001"));
    QCOMPARE(query.FieldByName("CustNo")->AsFloat(), 1001.0);
    TField* nothing = query.FieldByName("Empty");
    // A null does not raise a conversion error: it reads as 0 for a number and as an invalid date.
    QVERIFY(nothing->IsNull());
    QCOMPARE(nothing->AsInteger(), 0);
    QVERIFY(!nothing->AsDateTime().isValid());
}

// Walks a master and its detail through opening, moving, disabled controls, closing and deletion,
// and checks which notice each link gets. customerLink listens through the second data source
// while the detail follows the first, so the news must reach every source of the table.
void TstDbCore::dataLinksHearMovesAndChanges()
{
    TDataModule module;
    auto* customers = new TTable(&module);
    customers->SetDatabaseName("DEMO");
    customers->SetTableName("Customers");
    auto* first = new TDataSource(&module);
    auto* second = new TDataSource(&module);
    first->SetDataSet(customers);
    second->SetDataSet(customers);
    // With two sources on one table, the one attached first is found.
    QCOMPARE(FindDataSourceOf(customers), first);

    auto* orders = new TTable(&module);
    orders->SetDatabaseName("DEMO");
    orders->SetTableName("Orders");
    orders->SetIndexName("ByCustomer");
    orders->SetMasterFields("CustNo");
    orders->SetMasterSource(first);
    auto* orderSource = new TDataSource(&module);
    orderSource->SetDataSet(orders);

    TCountingLink customerLink, orderLink;
    customerLink.SetDataSource(second);
    orderLink.SetDataSource(orderSource);
    // The master is opened first, so the detail has a current customer to follow when it opens.
    customers->Open();
    orders->Open();
    QCOMPARE(customerLink.active, 1);
    QVERIFY(customerLink.Active());
    QCOMPARE(orderLink.active, 1);

    customers->Next();
    QCOMPARE(customerLink.scrolled, 1);
    // A move in the master is a scroll for the master's link but a change for the detail's, whose
    // whole set of rows is replaced.
    QCOMPARE(orderLink.changed, 1); // the detail read its rows again
    orders->Next();
    QCOMPARE(orderLink.scrolled, 1);

    // Disabled: nothing is told, not even the detail; enabling tells once.
    customers->DisableControls();
    customers->Next();
    customers->Next();
    QCOMPARE(customerLink.scrolled, 1);
    // The master went from 1001 to 1002 before the controls were disabled, and two rows further
    // since. The detail still shows the orders of 1002.
    QCOMPARE(orders->FieldByName("CustNo")->AsInteger(), 1002);
    customers->EnableControls();
    // The two silent moves arrive as one change and not as two scrolls, and the detail goes
    // straight from 1002 to 1004.
    QCOMPARE(customerLink.changed, 1);
    QCOMPARE(orders->FieldByName("CustNo")->AsInteger(), 1004);

    customers->Close();
    // Closing calls ActiveChanged as opening does, so the count goes from 1 to 2; Active tells the
    // two apart.
    QCOMPARE(customerLink.active, 2);
    QVERIFY(!customerLink.Active());

    // A data source that goes away leaves its links following nothing.
    delete second;
    // The link and the detail table outlive their sources here, so a pointer left behind would be
    // a dangling one.
    QCOMPARE(customerLink.DataSource(), nullptr);
    delete first;
    QCOMPARE(orders->MasterSource(), nullptr);
}

// A data set may not follow itself, directly or through a chain of others. The test tries loops of
// one, two and three data sets, and closes them from the side of the table as well as from that of
// the data source.
void TstDbCore::circularDatalinksAreRefused()
{
    TDataModule module;
    auto* a = new TTable(&module);
    auto* b = new TTable(&module);
    auto* q = new TQuery(&module);
    auto* sourceA = new TDataSource(&module);
    auto* sourceB = new TDataSource(&module);
    auto* sourceQ = new TDataSource(&module);
    sourceA->SetDataSet(a);
    sourceB->SetDataSet(b);
    sourceQ->SetDataSet(q);
    const QString circular = QStringLiteral("Circular datalinks are not allowed");

    // The shortest loop: sourceA shows a, so a would be its own master.
    QCOMPARE(failureOf([&] { a->SetMasterSource(sourceA); }), circular);
    b->SetMasterSource(sourceA);
    // Now q follows b and b follows a. Giving a the source of q would close a loop of three, and
    // the source of b one of two.
    q->SetDataSource(sourceB);
    QCOMPARE(failureOf([&] { a->SetMasterSource(sourceQ); }), circular);
    QCOMPARE(failureOf([&] { a->SetMasterSource(sourceB); }), circular);
    // A refused assignment leaves the property as it was, here null.
    QCOMPARE(a->MasterSource(), nullptr);
    // The loop closed from the data source's side.
    auto* loose = new TDataSource(&module);
    // A source without a data set may be followed, since there is no loop yet. Showing q through
    // it would close one: q follows b, b follows a, and a follows loose.
    a->SetMasterSource(loose);
    QCOMPARE(failureOf([&] { loose->SetDataSet(q); }), circular);
    QCOMPARE(loose->DataSet(), nullptr);
    // After a refusal the source can still be assigned.
    loose->SetDataSet(nullptr);
}

void TstDbCore::openTableRefusesNewNames()
{
    TTable table;
    table.SetName("Table1");
    table.SetDatabaseName("DEMO");
    table.SetTableName("Orders");
    table.Open();
    QVERIFY(failureOf([&] {
                table.SetTableName("Customers");
            }).contains("Table1: Cannot change TableName while the data set is open"));
    QVERIFY(
        failureOf([&] { table.SetDatabaseName("Other"); }).contains("Cannot change DatabaseName"));
    // Both refusals came before the stored names were touched, and the table is still open with
    // its rows.
    QCOMPARE(table.TableName(), QString("Orders"));
    QCOMPARE(table.DatabaseName(), QString("DEMO"));
    QCOMPARE(table.RecordCount(), 320);
    // The index may change while open: the rows are read again in the new order.
    table.SetIndexName("BySaleDate");
    // Right after the change the table stands on the earliest sale, and Last then finds the latest
    // one.
    QCOMPARE(table.FieldByName("SaleDate")->AsDateTime().date(), QDate(2022, 1, 3));
    table.Last();
    QCOMPARE(table.FieldByName("SaleDate")->AsDateTime().date(), QDate(2024, 4, 20));
}

void TstDbCore::sqlChangeKeepsParameterValues()
{
    TQuery query;
    // No database is named: the parameters come from the SQL text alone, without a connection.
    query.SetSQL({"SELECT * FROM Orders WHERE CustNo = :CustNo AND SaleDate > :Since"});
    query.ParamByName("CustNo")->SetAsInteger(1001);
    // The parameter returns in another case. It takes the new spelling as its name and keeps the
    // value 1001, while Since is gone because the text no longer has it.
    query.SetSQL({"SELECT * FROM Orders WHERE CustNo = :custno"});
    QCOMPARE(query.ParamCount(), 1);
    QCOMPARE(query.Params()[0]->Name(), QString("custno"));
    QCOMPARE(query.Params()[0]->AsInteger(), 1001);
    QVERIFY(query.Params()[0]->Bound());
    QVERIFY(failureOf([&] { query.ParamByName("Since"); }).contains("Parameter 'Since' not found"));
    // Clear gives the parameter a null value, which is not the same as having none: it stays
    // bound.
    query.Params()[0]->Clear();
    QVERIFY(query.Params()[0]->IsNull());
    QVERIFY(query.Params()[0]->Bound());
}

namespace {

// Builds in code the module that the streaming test writes out: customers with two persistent
// fields, orders that follow them through CustomerSource, and a query that follows the orders
// through OrderSource. The module is given as owner to each component, so they go when it goes.
std::unique_ptr<TDataModule> makeModule()
{
    auto module = std::make_unique<TDataModule>();
    module->SetName("DM");
    auto* customers = new TTable(module.get());
    customers->SetName("Customers");
    customers->SetDatabaseName("DEMO");
    customers->SetTableName("Customers");
    auto* custNo = new TIntegerField(module.get());
    custNo->SetName("Customers_CustNo");
    custNo->SetFieldName("CustNo");
    custNo->SetDataSet(customers);
    auto* credit = new TCurrencyField(module.get());
    credit->SetName("Customers_CreditLimit");
    credit->SetFieldName("CreditLimit");
    credit->SetDisplayFormat("#,##0.00");
    credit->SetDataSet(customers);
    auto* source = new TDataSource(module.get());
    source->SetName("CustomerSource");
    source->SetDataSet(customers);
    auto* orders = new TTable(module.get());
    orders->SetName("Orders");
    orders->SetDatabaseName("DEMO");
    orders->SetTableName("Orders");
    orders->SetIndexName("ByCustomer");
    orders->SetMasterFields("CustNo");
    orders->SetMasterSource(source);
    auto* lines = new TQuery(module.get());
    lines->SetName("BigLines");
    lines->SetDatabaseName("DEMO");
    lines->SetSQL({"SELECT * FROM OrderLines", "WHERE Quantity >= :MinQty AND OrderNo = :OrderNo"});
    // Only MinQty gets a value. OrderNo stays unbound, which leaves it to be filled from the
    // current order through the data source.
    lines->ParamByName("MinQty")->SetAsInteger(10);
    auto* orderSource = new TDataSource(module.get());
    orderSource->SetName("OrderSource");
    orderSource->SetDataSet(orders);
    // The source is created after the query that refers to it, so the round trip also covers a
    // reference between components made in that order.
    lines->SetDataSource(orderSource);
    return module;
}

QByteArray textOf(TComponent* root)
{
    QByteArray binary;
    // The writer is a temporary that ends with this statement, before its bytes are turned into
    // text.
    TWriter(binary).WriteRootComponent(root);
    return ObjectBinaryToText(binary);
}

} // namespace

// Writes the module to text, reads the text into an empty module, checks the links and parameters
// of the copy, uses it on real data and writes it again. The two texts must be equal to the byte,
// so a property lost or altered on the way in or out shows up at the end.
void TstDbCore::streamRoundTrip()
{
    std::unique_ptr<TDataModule> module = makeModule();
    const QByteArray text = textOf(module.get());
    // The lines are looked for one at a time, so a failure names the one that is missing.
    for (const char* line :
         {"object Customers: TTable", "DatabaseName = 'DEMO'", "TableName = 'Customers'",
          "object Customers_CustNo: TIntegerField", "FieldName = 'CustNo'",
          "DisplayFormat = '#,##0.00'", "DataSet = Customers", "MasterSource = CustomerSource",
          "MasterFields = 'CustNo'", "IndexName = 'ByCustomer'", "SQL.Strings = (",
          "DataSource = OrderSource", "ParamData = <", "DataType = ftInteger", "Name = 'MinQty'",
          "Value = 10"})
        QVERIFY2(text.contains(line), line);
    QVERIFY(!text.contains("Active"));

    TDataModule copy;
    TReader reader(ObjectTextToBinary(text));
    reader.ReadRootComponent(&copy);
    auto* customers = dynamic_cast<TTable*>(copy.FindComponent("Customers"));
    auto* orders = dynamic_cast<TTable*>(copy.FindComponent("Orders"));
    auto* lines = dynamic_cast<TQuery*>(copy.FindComponent("BigLines"));
    QVERIFY(customers && orders && lines);
    QCOMPARE(customers->FieldCount(), 2);
    // The order of the fields has to survive too: CreditLimit was attached second.
    QCOMPARE(customers->Fields(1)->Name(), QString("Customers_CreditLimit"));
    // References must lead to the components of the copy, not to those of the module that was
    // written.
    QCOMPARE(orders->MasterSource(), copy.FindComponent("CustomerSource"));
    QCOMPARE(lines->DataSource(), copy.FindComponent("OrderSource"));
    QCOMPARE(lines->ParamCount(), 2);
    QVERIFY(lines->ParamByName("MinQty")->Bound());
    QCOMPARE(lines->ParamByName("MinQty")->AsInteger(), 10);
    // The unbound state is kept as well. Read back as bound, OrderNo would look like a value set
    // by hand.
    QVERIFY(!lines->ParamByName("OrderNo")->Bound());

    // The copy works: the query follows the orders, which follow the customers.
    customers->Open();
    orders->Open();
    lines->Open();
    QCOMPARE(customers->FieldByName("CreditLimit")->DisplayText(), QString("5,000.00"));
    int bigLines = 0;
    // customers stays on its first row, so the loop runs over the orders of 1001. With each Next
    // the query reads its rows again for the new order, without being reopened here, and its
    // counts add up to 6.
    for (; !orders->Eof(); orders->Next())
        bigLines += lines->RecordCount();
    QCOMPARE(bigLines, 6); // of customer 1001's orders

    // The written text of the copy is the text we read.
    // Open data sets write no Active line, so the copy writes the text we read.
    QCOMPARE(textOf(&copy), text);
}

void TstDbCore::streamedActiveIsIgnored()
{
    // Both tables ask to be open. Broken names an alias that does not exist, so a reader that
    // obeyed Active would run into an error there.
    const QByteArray text = "object DM: TDataModule\n"
                            "  object Customers: TTable\n"
                            "    Active = True\n"
                            "    DatabaseName = 'DEMO'\n"
                            "    TableName = 'Customers'\n"
                            "  end\n"
                            "  object Broken: TTable\n"
                            "    Active = True\n"
                            "    DatabaseName = 'NOSUCHALIAS'\n"
                            "    TableName = 'Nowhere'\n"
                            "  end\n"
                            "end\n";
    TDataModule module;
    TReader reader(ObjectTextToBinary(text));
    reader.ReadRootComponent(&module);
    auto* customers = dynamic_cast<TTable*>(module.FindComponent("Customers"));
    QVERIFY(customers);
    QVERIFY(!customers->Active());
    // No fields were made, so the table was not opened and closed again in passing.
    QCOMPARE(customers->FieldCount(), 0);
    QVERIFY(!dynamic_cast<TTable*>(module.FindComponent("Broken"))->Active());
    customers->SetActive(true); // once read, Active means what it says
    QVERIFY(customers->Active());
}

void TstDbCore::streamedCircularLinksAreRefused()
{
    // Each table follows the other through its data source: the reader sets the references
    // after reading, and the one that would close the loop is refused.
    const QByteArray text = "object DM: TDataModule\n"
                            "  object A: TTable\n"
                            "    MasterSource = SourceB\n"
                            "  end\n"
                            "  object SourceA: TDataSource\n"
                            "    DataSet = A\n"
                            "  end\n"
                            "  object B: TTable\n"
                            "    MasterSource = SourceA\n"
                            "  end\n"
                            "  object SourceB: TDataSource\n"
                            "    DataSet = B\n"
                            "  end\n"
                            "end\n";
    // The module is declared outside the action, so what was read before a refusal can still be
    // looked at afterwards.
    TDataModule module;
    const QString failure = failureOf([&] {
        TReader reader(ObjectTextToBinary(text));
        reader.ReadRootComponent(&module);
    });
    auto* a = dynamic_cast<TTable*>(module.FindComponent("A"));
    auto* b = dynamic_cast<TTable*>(module.FindComponent("B"));
    // The reader may pass the refusal on or swallow it. Both are accepted, but an error that does
    // come out must be the one about the loop.
    if (!failure.isEmpty())
        QVERIFY2(failure.contains("Circular datalinks are not allowed"), qPrintable(failure));
    // Whatever the reader made of the error, no loop was built.
    QVERIFY(a && b);
    // One of the two links may stand; the check fails only when a follows b and b follows a at the
    // same time.
    QVERIFY(!(a->MasterDataSource() && a->MasterDataSource()->DataSet() == b &&
              b->MasterDataSource() && b->MasterDataSource()->DataSet() == a));
}

// ---- the row buffer

// Each value reads back as the query gave it: its type, null or not, and its value, whatever
// the mix of types in its column (SQLite hands out a whole number for a real 12.00).
void TstDbCore::rowsReadBackAsQueried()
{
    {
        // An in-memory database belongs to its connection, so the queries below all work on this
        // one.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "rows");
        db.setDatabaseName(":memory:");
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY2(q.exec("CREATE TABLE T (Id INTEGER, Price NUMERIC(10,2), Name TEXT, Late TEXT, "
                        "Empty TEXT, Mixed, Picture BLOB)"),
                 qPrintable(q.lastError().text()));
        QVERIFY(q.prepare("INSERT INTO T VALUES (?, ?, ?, ?, ?, ?, ?)"));
        constexpr int rows = 400;
        for (int i = 0; i < rows; ++i) {
            // Whole numbers beyond 32 bits from row 1 on (3000000000), with nulls at rows 7, 57,
            // 107 and so on.
            q.bindValue(0, i % 50 == 7 ? QVariant() : QVariant(qint64(i) * 3000000000LL));
            // Whole numbers among reals in one column: row 4 stores 4 and row 5 stores 5.25.
            q.bindValue(1, i % 9 == 4 ? QVariant(i) : QVariant(i + 0.25));
            // Null, empty and filled texts must stay apart: row 11 gets a null string, row 12 an
            // empty one and row 13 the text name 13.
            q.bindValue(2, i % 11 == 0 ? QVariant(QString()) : QVariant(QStringLiteral("")));
            if (i % 11 != 0 && i % 2)
                q.bindValue(2, QStringLiteral("name %1").arg(i));
            // The first hundred rows are null, so the column's type shows only after many rows
            // have been read.
            q.bindValue(3, i < 100 ? QVariant() : QVariant(QStringLiteral("late %1").arg(i)));
            q.bindValue(4, QVariant());
            // The column has no declared type, so SQLite keeps the kind of each value: row 3 holds
            // the number 3, row 4 the text 4 and row 5 the real 0.625.
            q.bindValue(5, i % 3 == 0 ? QVariant(i) : i % 3 == 1 ? QVariant(QString::number(i))
                                                                 : QVariant(i / 8.0));
            // Bytes of one to seven in length, null in every fifth row: row 8 holds two bytes of
            // value 8.
            q.bindValue(6, i % 5 ? QVariant(QByteArray(1 + i % 7, char(i))) : QVariant());
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }

        const char* select = "SELECT Id, Price, Name, Late, Empty, Mixed, Picture FROM T";
        // The same statement runs twice: want is read directly through Qt and gives the expected
        // values, got is consumed by the buffer.
        QSqlQuery want(db);
        want.setForwardOnly(true);
        QVERIFY(want.exec(select));
        QSqlQuery got(db);
        got.setForwardOnly(true);
        QVERIFY(got.exec(select));
        TRowBuffer buffer;
        buffer.Reset(7);
        buffer.FetchAll(got);
        QCOMPARE(buffer.RowCount(), rows);
        // ReadRow writes into an array of the caller's, which needs room for one value per column.
        std::vector<QVariant> row(7);
        for (int r = 0; r < rows; ++r) {
            QVERIFY(want.next());
            buffer.ReadRow(r, row.data());
            for (int c = 0; c < 7; ++c) {
                const QVariant expected = want.value(c);
                const QString where = QStringLiteral("row %1 column %2").arg(r).arg(c);
                // Types are compared on their own because QVariant converts between numbers when
                // it compares: a whole 12 and a real 12.0 would count as equal.
                QCOMPARE(row[size_t(c)].metaType(), expected.metaType());
                QVERIFY2(row[size_t(c)].isNull() == expected.isNull(), qPrintable(where));
                QVERIFY2(row[size_t(c)] == expected, qPrintable(where));
                // Reading one cell must give the same as reading its whole row.
                QVERIFY2(buffer.Value(r, c) == expected, qPrintable(where));
            }
        }
        // The direct query must be at its end too, or the buffer would have stopped early.
        QVERIFY(!want.next());

        // Texts that repeat share one copy.
        QVERIFY(got.exec("SELECT 'day ' || (rowid % 7) FROM T"));
        buffer.Reset(1);
        buffer.FetchAll(got);
        // Row ids start at 1, so row 15 of the buffer has id 16 and row 8 has id 9. Both leave 2
        // when divided by 7.
        QCOMPARE(buffer.Value(15, 0).toString(), QStringLiteral("day 2"));
        // Equal addresses show that the two cells share one string; equal texts alone would not.
        QCOMPARE(buffer.Value(15, 0).toString().constData(),
                 buffer.Value(8, 0).toString().constData());

        // Long columns: texts that stop repeating, and whole numbers that outgrow 32 bits.
        const char* longSelect =
            "WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c WHERE x < 19999) "
            "SELECT CASE WHEN x % 1000 = 5 THEN NULL ELSE 'item ' || x END, 'day ' || (x % 30), "
            "CASE WHEN x < 17000 THEN x ELSE x * 3000000000 END FROM c";
        // Of the 20000 rows, the first column has a new text in each, except for nulls at 5, 1005
        // and so on; the second repeats 30 texts. The third counts up to 16999 and then jumps to
        // 51000000000000 at row 17000, long after small numbers have set the pattern.
        QVERIFY(want.exec(longSelect));
        QVERIFY(got.exec(longSelect));
        // The same buffer has held seven columns and then one, so Reset must also clear away the
        // earlier layout.
        buffer.Reset(3);
        buffer.FetchAll(got);
        QCOMPARE(buffer.RowCount(), 20000);
        std::vector<QVariant> longRow(3);
        for (int r = 0; r < 20000; ++r) {
            QVERIFY(want.next());
            buffer.ReadRow(r, longRow.data());
            for (int c = 0; c < 3; ++c) {
                const QVariant expected = want.value(c);
                // A plain condition, so the text naming the cell is built only on a failure and
                // not for each of the 60000 cells.
                if (longRow[size_t(c)].metaType() != expected.metaType() ||
                    longRow[size_t(c)].isNull() != expected.isNull() ||
                    longRow[size_t(c)] != expected)
                    QFAIL(qPrintable(QStringLiteral("row %1 column %2").arg(r).arg(c)));
            }
        }

        // A limit reads that many rows and no more.
        QVERIFY(got.exec(select));
        buffer.Reset(7);
        // The query would give 400 rows; the buffer must stop after 5.
        buffer.FetchAll(got, 5);
        QCOMPARE(buffer.RowCount(), 5);
    }
    // The database handle and the queries on it ended with the block above; removing the
    // connection while they were alive would leave them unusable.
    QSqlDatabase::removeDatabase("rows");
}

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TstDbCore)
#include "tst_dbcore.moc"
