// The reference job: an order-line listing of generated rows (A4, a page header, a group header
// per order of 20 lines, six detail fields with number and date masks, a group footer with a
// masked sum and a "Page n of m" footer), prepared and written to PDF by the report engine,
// beside the floor: the same texts read with a plain QSqlQuery and drawn with drawText at fixed
// positions on a QPdfWriter of the same resolution.
//
//   bench_report_job [engine|floor|both] [lines...] [FILE.pdf]   (default: both 10000 100000)
//
// "engine" and "floor" run one side only, so that two whole processes can be timed against
// each other from outside; "both" times the two in one process and prints the ratio, the
// pages, the peak memory and the memory per page (over the whole preparation, after its first
// ten pages, and as the pages count what they hold). A file name keeps the engine's last PDF.

#include "benchsupport.h"
#include "platform/components/component.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/report/engine.h"
#include "platform/report/qrbands.h"
#include "platform/report/qrlabels.h"
#include "platform/report/qrprinter.h"
#include "platform/report/quickrep.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kLinesPerOrder = 20;

void makeDatabase(const QString& file, int lines)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "job-make");
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(db);
        q.exec("CREATE TABLE Lines (OrderNo INTEGER NOT NULL, LineNo INTEGER NOT NULL, Item "
               "VARCHAR(30), Qty INTEGER, Price NUMERIC(10,2), Amount NUMERIC(12,2), Shipped "
               "DATE, PRIMARY KEY (OrderNo, LineNo))");
        db.transaction();
        q.prepare("INSERT INTO Lines VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < lines; ++i) {
            const int order = 1 + i / kLinesPerOrder;
            const int line = 1 + i % kLinesPerOrder;
            const int qty = 1 + (i * 7) % 50;
            const double price = (i * 37) % 100000 / 100.0;
            q.bindValue(0, order);
            q.bindValue(1, line);
            q.bindValue(2, QStringLiteral("Article %1").arg((i * 13) % 9973));
            q.bindValue(3, qty);
            q.bindValue(4, price);
            q.bindValue(5, qty * price);
            q.bindValue(6, QStringLiteral("2024-%1-%2")
                               .arg(1 + i % 12, 2, 10, QChar('0'))
                               .arg(1 + order % 28, 2, 10, QChar('0')));
            q.exec();
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase("job-make");
}

// Band heights and field positions, tenths of a millimetre; the floor uses the same.
constexpr double kHeaderHeight = 80, kGroupHeight = 60, kDetailHeight = 50, kFooterHeight = 60,
                 kPageFooterHeight = 60;
struct Column
{
    const char* field;
    const char* mask;
    int left;
};
constexpr Column kColumns[] = {{"OrderNo", "", 0},          {"LineNo", "", 200},
                               {"Item", "", 400},           {"Qty", "#,##0", 900},
                               {"Price", "#,##0.00", 1150}, {"Shipped", "dd.mm.yyyy", 1500}};

struct Job
{
    Job()
    {
        data.SetName(QStringLiteral("Data"));
        table = new TTable(&data);
        table->SetName(QStringLiteral("Lines"));
        table->SetDatabaseName(QStringLiteral("JOB"));
        table->SetTableName(QStringLiteral("Lines"));
        table->SetIndexFieldNames(QStringLiteral("OrderNo;LineNo"));
        report.SetName(QStringLiteral("Job"));
        report.SetDataSet(table);

        TQRBand* header = report.CreateBand(rbPageHeader);
        header->Size()->SetHeightValue(kHeaderHeight);
        label(header, "Order lines", 0);
        label(header, "Generated for the benchmark", 1000);

        TQRBand* footer = report.CreateBand(rbGroupFooter);
        footer->Size()->SetHeightValue(kFooterHeight);
        TQRExpr* sum = expr(footer, "SUM(Lines.Amount)", 1150);
        sum->SetMask(QStringLiteral("#,##0.00"));
        sum->SetResetAfterPrint(true);
        label(footer, "Order total", 400);

        auto* group = new TQRGroup(&report);
        group->SetParent(&report);
        group->Size()->SetHeightValue(kGroupHeight);
        group->SetExpression(QStringLiteral("Lines.OrderNo"));
        group->SetFooterBand(footer);
        expr(group, "'Order ' + STR(Lines.OrderNo)", 0);

        TQRBand* detail = report.CreateBand(rbDetail);
        detail->Size()->SetHeightValue(kDetailHeight);
        for (const Column& column : kColumns) {
            auto* text = new TQRDBText(&report);
            text->SetParent(detail);
            text->Size()->SetValues(40, column.left, 0, 300);
            text->SetDataSet(table);
            text->SetDataField(QString::fromLatin1(column.field));
            text->SetMask(QString::fromLatin1(column.mask));
        }

        pageFooter = report.CreateBand(rbPageFooter);
        pageFooter->Size()->SetHeightValue(kPageFooterHeight);
        expr(pageFooter, "'Page ' + STR(PAGENUMBER) + ' of ' + STR(PAGECOUNT)", 0);
        report.ArrangeBands();
    }

    void label(TQRCustomBand* band, const char* caption, int left)
    {
        auto* l = new TQRLabel(&report);
        l->SetParent(band);
        l->Size()->SetValues(40, left, 0, 600);
        l->SetCaption(QString::fromLatin1(caption));
    }

    TQRExpr* expr(TQRCustomBand* band, const char* text, int left)
    {
        auto* e = new TQRExpr(&report);
        e->SetParent(band);
        e->Size()->SetValues(40, left, 0, 500);
        e->SetExpression(QString::fromLatin1(text));
        return e;
    }

    TObjectComponent data;
    TTable* table = nullptr;
    TQuickRep report;
    TQRBand* pageFooter = nullptr;
};

struct Figures
{
    double seconds = 0;
    int pages = 0;
    qint64 rssGrowth = 0;  // kB while preparing
    double pageGrowth = 0; // kB a page while preparing, after the first ten pages
    qint64 pagesHold = 0;  // bytes, as the pages count what they hold
};

constexpr int kSettlingPages = 10;

// `watch` samples the resident memory at the end of every page, so that the growth a page
// brings can be told from what a run sets up once (fonts, caches, the rows read).
Figures runEngine(const QString& pdf, bool watch)
{
    Figures f;
    QElapsedTimer timer;
    timer.start();
    Job job;
    int footers = 0;
    qint64 settled = 0, last = 0;
    if (watch)
        job.pageFooter->AfterPrint = [&](TQRCustomBand*, bool) {
            last = BenchSupport::QuickResidentKb();
            if (++footers == kSettlingPages)
                settled = last;
        };
    const qint64 before = BenchSupport::ResidentKb();
    TQRReportEngine engine(&job.report);
    if (!engine.Prepare()) {
        std::fprintf(stderr, "prepare failed: %s\n", qPrintable(engine.ErrorText()));
        std::exit(1);
    }
    f.pages = engine.Pages().PageCount();
    f.rssGrowth = BenchSupport::ResidentKb() - before;
    f.pagesHold = engine.Pages().MemoryUse();
    if (footers > kSettlingPages)
        f.pageGrowth = double(last - settled) / (footers - kSettlingPages);
    QString error;
    if (!QRExportPdf(engine.Pages(), pdf, {}, &error)) {
        std::fprintf(stderr, "PDF failed: %s\n", qPrintable(error));
        std::exit(1);
    }
    f.seconds = timer.elapsed() / 1000.0;
    return f;
}

// The floor: rows read with QSqlQuery, the sum kept while iterating, the pages counted by the
// same band heights, every text drawn at a fixed position; no report engine at all.
Figures runFloor(const QString& file, const QString& pdf)
{
    Figures f;
    QElapsedTimer timer;
    timer.start();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "job-floor");
        db.setDatabaseName(file);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        db.open();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec("SELECT OrderNo, LineNo, Item, Qty, Price, Amount, Shipped FROM Lines ORDER BY "
               "OrderNo, LineNo");
        QFile out(pdf);
        out.open(QIODevice::WriteOnly);
        QPdfWriter writer(&out);
        BenchSupport::SetUpPdf(writer);
        QPainter painter(&writer);
        const double scale = writer.logicalDpiX() / 254.0;
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(10 * 254.0 / writer.logicalDpiY());
        painter.setFont(font);
        painter.scale(scale, scale);
        const QLocale locale;
        const double top = 100, bottom = 2970 - 100, left = 100;
        const double ascent = 35;
        double y = 0;
        int pages = 0;
        auto text = [&](double x, const QString& s) {
            painter.drawText(QPointF(left + x, y + ascent), s);
        };
        auto pageFooter = [&] {
            y = bottom - kPageFooterHeight;
            text(0, QStringLiteral("Page %1 of %2").arg(pages).arg(pages)); // count known later
        };
        auto newPage = [&] {
            if (pages > 0) {
                pageFooter();
                writer.newPage();
            }
            ++pages;
            y = top;
            text(0, QStringLiteral("Order lines"));
            text(1000, QStringLiteral("Generated for the benchmark"));
            y += kHeaderHeight;
        };
        auto room = [&](double height) {
            if (y + height > bottom - kPageFooterHeight)
                newPage();
        };
        newPage();
        qint64 order = -1;
        double sum = 0;
        auto groupFooter = [&] {
            room(kFooterHeight);
            text(400, QStringLiteral("Order total"));
            text(1150, locale.toString(sum, 'f', 2));
            y += kFooterHeight;
        };
        while (q.next()) {
            const qint64 o = q.value(0).toLongLong();
            if (o != order) {
                if (order >= 0)
                    groupFooter();
                order = o;
                sum = 0;
                room(kGroupHeight);
                text(0, QStringLiteral("Order %1").arg(o));
                y += kGroupHeight;
            }
            room(kDetailHeight);
            text(0, q.value(0).toString());
            text(200, q.value(1).toString());
            text(400, q.value(2).toString());
            text(900, locale.toString(q.value(3).toLongLong()));
            text(1150, locale.toString(q.value(4).toDouble(), 'f', 2));
            text(1500, q.value(6).toDate().toString(QStringLiteral("dd.MM.yyyy")));
            sum += q.value(5).toDouble();
            y += kDetailHeight;
        }
        if (order >= 0)
            groupFooter();
        pageFooter();
        painter.end();
        f.pages = pages;
    }
    QSqlDatabase::removeDatabase("job-floor");
    f.seconds = timer.elapsed() / 1000.0;
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    BenchSupport::UseOwnEnvironment(home);
    QApplication app(argc, argv);
    QByteArray mode = "both";
    QList<int> sizes;
    QString keep;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "engine" || arg == "floor" || arg == "both")
            mode = arg;
        else if (arg.endsWith(".pdf"))
            keep = QString::fromLocal8Bit(arg);
        else if (arg.toInt() > 0)
            sizes.append(arg.toInt());
    }
    if (sizes.isEmpty())
        sizes = mode == "both" ? QList<int>{10000, 100000} : QList<int>{10000};

    const QString pdf = keep.isEmpty() ? home.filePath(QStringLiteral("job.pdf")) : keep;
    for (int lines : sizes) {
        const QString file = home.filePath(QStringLiteral("job-%1.sqlite").arg(lines));
        makeDatabase(file, lines);
        Session().AddAlias(QStringLiteral("JOB"), {"QSQLITE", file, {}, 0, {}});
        Figures floor, engine;
        if (mode != "engine")
            floor = runFloor(file, pdf);
        if (mode != "floor")
            engine = runEngine(pdf, mode == "both");
        Session().DropConnections();
        Session().DeleteAlias(QStringLiteral("JOB"));
        if (mode == "both")
            std::printf("%7d lines  %5d pages  engine %.3f s  floor %.3f s (%d pages)  ratio "
                        "%.2f  peak %.1f MB\n"
                        "               resident growth while preparing %.1f kB/page, %.1f kB/page "
                        "after the first %d pages; the pages hold %.1f kB/page\n",
                        lines, engine.pages, engine.seconds, floor.seconds, floor.pages,
                        engine.seconds / std::max(floor.seconds, 1e-9),
                        BenchSupport::PeakResidentMb(),
                        double(engine.rssGrowth) / std::max(engine.pages, 1), engine.pageGrowth,
                        kSettlingPages, engine.pagesHold / 1024.0 / std::max(engine.pages, 1));
        else
            std::printf("%7d lines  %5d pages  %s %.3f s  peak %.1f MB\n", lines,
                        std::max(engine.pages, floor.pages), mode.constData(),
                        mode == "engine" ? engine.seconds : floor.seconds,
                        BenchSupport::PeakResidentMb());
    }
    return 0;
}
