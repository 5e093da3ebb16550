// Reading rows through TTable beside a plain QSqlQuery loop over the same rows, on an SQLite
// file made for the run: 1,000 masters with 100 details each (100,000 detail rows).
//
//   bench_db [rows-per-master]
//
// Prints rows per second for: one table of 100,000 rows, and the same rows read as the detail
// of a master-detail pair (the detail is read again for every master record).

#include "platform/db/datasource.h"
#include "platform/db/dbdataset.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/db/table.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

// Four loops fold the same detail rows into a Checksum: two read with QSqlQuery on a connection of
// their own, two with TTable through the BENCH alias. main builds the file, adds the alias, times
// each loop through rate and compares the checksums before it prints, so speeds appear only when
// both ways have read the same data. The file has to be complete and the alias known before a
// TTable opens. Each run starts from a fresh Checksum and opens its own query or table, so opening
// is part of the measured time.
constexpr int kMasters = 1000;

void makeDatabase(const QString& file, int perMaster)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-make");
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(db);
        q.exec("CREATE TABLE Masters (MasterNo INTEGER PRIMARY KEY, Name VARCHAR(30))");
        q.exec("CREATE TABLE Details (MasterNo INTEGER NOT NULL, LineNo INTEGER NOT NULL, "
               "Item VARCHAR(30), Amount NUMERIC(10,2), Shipped DATE, PRIMARY KEY (MasterNo, "
               "LineNo))");
        // One transaction spans all inserts; without it SQLite would commit, and sync the file,
        // after every single row.
        db.transaction();
        q.prepare("INSERT INTO Masters VALUES (?, ?)");
        for (int m = 1; m <= kMasters; ++m) {
            q.bindValue(0, m);
            q.bindValue(1, QStringLiteral("Master %1").arg(m));
            q.exec();
        }
        q.prepare("INSERT INTO Details VALUES (?, ?, ?, ?, ?)");
        for (int m = 1; m <= kMasters; ++m)
            for (int l = 1; l <= perMaster; ++l) {
                q.bindValue(0, m);
                q.bindValue(1, l);
                q.bindValue(2, QStringLiteral("Item %1-%2").arg(m).arg(l));
                q.bindValue(3, (m * 31 + l * 7) % 10000 / 100.0);
                q.bindValue(4, QStringLiteral("2024-%1-%2")
                                   .arg(1 + l % 12, 2, 10, QChar('0'))
                                   .arg(1 + m % 28, 2, 10, QChar('0')));
                q.exec();
            }
        db.commit();
        db.close();
    }
    // The block above has ended, so no handle or query still uses the connection; Qt requires that
    // before a connection is removed.
    QSqlDatabase::removeDatabase("bench-make");
}

// What each loop does with a row: read every field once, the date as a date.
struct Checksum
{
    // Takes the two key numbers as well as the amount, so that every numeric column is really
    // converted.
    double amount = 0;
    // Text lengths plus the day of each date, which forces the date to be parsed.
    qint64 chars = 0;
    qint64 rows = 0;
};

Checksum plainTable(const QString& file)
{
    Checksum sum;
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-plain");
    db.setDatabaseName(file);
    db.setConnectOptions("QSQLITE_OPEN_READONLY");
    db.open();
    {
        QSqlQuery q(db);
        // Has to be set before exec; it lets the driver drop rows already passed instead of
        // caching them.
        q.setForwardOnly(true);
        q.exec("SELECT MasterNo, LineNo, Item, Amount, Shipped FROM Details "
               "ORDER BY MasterNo, LineNo");
        while (q.next()) {
            sum.amount += q.value(3).toDouble() + q.value(0).toInt() + q.value(1).toInt();
            sum.chars += q.value(2).toString().size() +
                         QDate::fromString(q.value(4).toString(), Qt::ISODate).day();
            ++sum.rows;
        }
    }
    db.close();
    // db is itself a handle on the connection. Emptying it lets removeDatabase free the name,
    // which the next run and plainMasterDetail add again.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("bench-plain");
    return sum;
}

Checksum plainMasterDetail(const QString& file)
{
    Checksum sum;
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-plain");
    db.setDatabaseName(file);
    db.setConnectOptions("QSQLITE_OPEN_READONLY");
    db.open();
    {
        QSqlQuery master(db);
        master.setForwardOnly(true);
        master.exec("SELECT MasterNo, Name FROM Masters ORDER BY MasterNo");
        QSqlQuery detail(db);
        detail.setForwardOnly(true);
        // Prepared once and only bound again for each master, so the SQL is parsed a single time
        // for 1,000 executions.
        detail.prepare("SELECT MasterNo, LineNo, Item, Amount, Shipped FROM Details "
                       "WHERE MasterNo = ? ORDER BY MasterNo, LineNo");
        while (master.next()) {
            sum.chars += master.value(1).toString().size();
            detail.bindValue(0, master.value(0));
            detail.exec();
            while (detail.next()) {
                sum.amount +=
                    detail.value(3).toDouble() + detail.value(0).toInt() + detail.value(1).toInt();
                sum.chars += detail.value(2).toString().size() +
                             QDate::fromString(detail.value(4).toString(), Qt::ISODate).day();
                ++sum.rows;
            }
        }
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("bench-plain");
    return sum;
}

// Looks the fields up by name once, after the table is open, so that the row loop pays only for
// reading values. The pointers are borrowed: nothing here frees them, and the object must not
// outlive its dataset.
struct DetailFields
{
    TField *masterNo, *lineNo, *item, *amount, *shipped;
    explicit DetailFields(TDataSet* d)
        : masterNo(d->FieldByName("MasterNo")), lineNo(d->FieldByName("LineNo")),
          item(d->FieldByName("Item")), amount(d->FieldByName("Amount")),
          shipped(d->FieldByName("Shipped"))
    {
    }
    // Adds the same terms as the plain loops do. A change to either side has to be made on the
    // other too, or main finds the checksums different.
    void Read(Checksum& sum) const
    {
        sum.amount += amount->AsFloat() + masterNo->AsInteger() + lineNo->AsInteger();
        sum.chars += item->AsString().size() + shipped->AsDateTime().date().day();
        ++sum.rows;
    }
};

Checksum ourTable()
{
    Checksum sum;
    TTable details;
    details.SetDatabaseName("BENCH");
    details.SetTableName("Details");
    details.Open();
    const DetailFields fields(&details);
    for (details.First(); !details.Eof(); details.Next())
        fields.Read(sum);
    return sum;
}

// No code here filters the details by hand: the link through source and MasterNo has to narrow
// them to the current master. If it did not, the default run would count 1,000 x 100,000 rows
// instead of 100,000, and main would stop at the comparison.
Checksum ourMasterDetail()
{
    Checksum sum;
    TObjectComponent owner;
    auto* masters = new TTable(&owner);
    masters->SetDatabaseName("BENCH");
    masters->SetTableName("Masters");
    auto* source = new TDataSource(&owner);
    source->SetDataSet(masters);
    auto* details = new TTable(&owner);
    details->SetDatabaseName("BENCH");
    details->SetTableName("Details");
    details->SetMasterFields("MasterNo");
    details->SetMasterSource(source);
    masters->Open();
    details->Open();
    // As a report run does: one read transaction for the whole walk.
    const TReadSnapshot snapshot({masters, details});
    TField* name = masters->FieldByName("Name");
    const DetailFields fields(details);
    for (masters->First(); !masters->Eof(); masters->Next()) {
        sum.chars += name->AsString().size();
        for (details->First(); !details->Eof(); details->Next())
            fields.Read(sum);
    }
    return sum;
}

// Best of `runs`, in rows per second.
double rate(const std::function<Checksum()>& run, int runs, Checksum* last)
{
    double best = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        *last = run();
        // Nanoseconds keep short runs measurable; 100,000 rows in 0.05 s give 2,000,000 rows per
        // second. `last` keeps the checksum of the final run, not of the fastest.
        const double seconds = timer.nsecsElapsed() / 1e9;
        best = std::max(best, last->rows / seconds);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    // Declared before app, so the folder with the database is deleted after app has gone.
    QTemporaryDir home;
    // The alias goes into throw-away settings, not the user's.
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    QCoreApplication app(argc, argv);
    // Anything that is not a positive number, such as "abc", becomes 1 and not the default of 100.
    const int perMaster = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const QString file = home.filePath("bench.sqlite");
    makeDatabase(file, perMaster);
    Session().AddAlias("BENCH", {"QSQLITE", file, {}, 0, {}});

    constexpr int runs = 5;
    Checksum a, b, c, d;
    const double plain = rate([&] { return plainTable(file); }, runs, &a);
    const double ours = rate(ourTable, runs, &b);
    const double plainMd = rate([&] { return plainMasterDetail(file); }, runs, &c);
    const double oursMd = rate(ourMasterDetail, runs, &d);
    // Each TTable loop is compared with its plain counterpart. Counts have to match exactly, while
    // the amounts are sums of doubles and get a small tolerance.
    if (a.rows != b.rows || c.rows != d.rows || qAbs(a.amount - b.amount) > 1e-3 ||
        qAbs(c.amount - d.amount) > 1e-3 || a.chars != b.chars || c.chars != d.chars) {
        std::fprintf(stderr, "results differ: %lld/%lld rows\n", (long long)a.rows,
                     (long long)b.rows);
        return 1;
    }
    std::printf("%lld detail rows, %d masters, SQLite, best of %d runs\n", (long long)a.rows,
                kMasters, runs);
    std::printf("%-34s %12.0f rows/s\n", "plain QSqlQuery, one table", plain);
    // Plain speed over TTable speed, so the figure says how many times as long TTable takes:
    // 2,000,000 against 500,000 rows/s prints 4.00.
    std::printf("%-34s %12.0f rows/s  (%.2f x plain)\n", "TTable, one table", ours, plain / ours);
    std::printf("%-34s %12.0f rows/s\n", "plain QSqlQuery, master-detail", plainMd);
    std::printf("%-34s %12.0f rows/s  (%.2f x plain)\n", "TTable, master-detail", oursMd,
                plainMd / oursMd);
    // Closes the alias's connections while app still exists and before home deletes the file under
    // them.
    Session().DropConnections();
    return 0;
}
