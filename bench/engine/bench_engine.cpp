// Prepares a grouped report of generated rows into pages and writes it to PDF, beside a plain
// QPainter drawing the same text items on a QPdfWriter. Prints pages per second, the ratio to
// the plain floor, bytes per prepared page and the peak memory, for two sizes so that the
// growth of memory can be set against the growth of pages.
//
//   bench_engine [rows]     (default 10000; a run with a quarter of the rows comes first)

#include "benchsupport.h"
#include "platform/components/component.h"
#include "platform/db/query.h"
#include "platform/report/engine.h"
#include "platform/report/qrbands.h"
#include "platform/report/qrlabels.h"
#include "platform/report/qrprinter.h"
#include "platform/report/quickrep.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Builds a grouped report over rows that a recursive SQL query generates, prepares it into pages,
// exports them as PDF and then draws the text of the same pages with a bare QPainter. Bench keeps
// the data and the report together, and runOnce takes it through the stages in that order, because
// the export and the plain drawing both read the prepared pages. Its Bench and engine therefore
// live until the last stage is done. main does this for two sizes and compares the growth.
struct Bench
{
    explicit Bench(int rows)
    {
        data.SetName(QStringLiteral("Data"));
        query = new TQuery(&data);
        query->SetName(QStringLiteral("Rows"));
        query->SetDatabaseName(QStringLiteral("DEMO"));
        // Integer division makes the groups: rows 1 to 39 are group 0, rows 40 to 79 group 1. The
        // date repeats after 365 rows, row 1 being 2024-01-02 and row 365 being 2024-01-01.
        query->SetSQL(
            {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                            "WHERE i < %1) SELECT i AS RowNo, i / 40 AS Grp, 'Item ' || i AS "
                            "Name, i * 1.25 AS Amount, DATE('2024-01-01', '+' || (i % 365) || "
                            "' days') AS Sold FROM n")
                 .arg(rows)});
        report.SetName(QStringLiteral("Bench"));
        report.SetDataSet(query);
        band(rbPageHeader, 100, {{"'Generated rows'", 0}});
        band(rbTitle, 150, {{"'Bench report'", 0}});
        TQRBand* footer = report.CreateBand(rbGroupFooter);
        footer->Size()->SetHeightValue(60);
        // Both group figures are marked to restart after printing; the same SUM in the summary
        // band is not, so it runs over the whole report.
        expr(footer, "'Group total ' + FORMATNUMERIC('#,##0.00', SUM(Rows.Amount))", 800, true);
        expr(footer, "STR(COUNT) + ' rows'", 1400, true);
        // Comes after the footer because SetFooterBand needs the finished band.
        auto* group = new TQRGroup(&report);
        group->SetParent(&report);
        group->Size()->SetHeightValue(60);
        group->SetExpression(QStringLiteral("Rows.Grp"));
        group->SetFooterBand(footer);
        expr(group, "'Group ' + STR(Rows.Grp)", 0, false);
        band(rbDetail, 45,
             {{"Rows.RowNo", 0},
              {"Rows.Name", 300},
              {"FORMATNUMERIC('0.00', Rows.Amount)", 900},
              {"FORMATDATETIME('dd.mm.yyyy', Rows.Sold)", 1300}});
        band(rbSummary, 60, {{"'Total ' + FORMATNUMERIC('#,##0.00', SUM(Rows.Amount))", 0}});
        band(rbPageFooter, 80, {{"'Page ' + STR(PAGENUMBER) + ' of ' + STR(PAGECOUNT)", 0}});
        report.ArrangeBands();
    }

    void band(TQRBandType type, double height,
              std::initializer_list<std::pair<const char*, int>> exprs)
    {
        TQRBand* b = report.CreateBand(type);
        b->Size()->SetHeightValue(height);
        for (const auto& [text, left] : exprs)
            expr(b, text, left, false);
    }

    void expr(TQRCustomBand* band, const char* text, int left, bool reset)
    {
        auto* e = new TQRExpr(&report);
        e->SetParent(band);
        e->Size()->SetValues(40, left, 0, 500);
        e->SetExpression(QString::fromLatin1(text));
        e->SetResetAfterPrint(reset);
    }

    // Members are destroyed in reverse order, so the report, which refers to the query, goes
    // before the component the query was created under.
    TObjectComponent data;
    TQuery* query = nullptr;
    TQuickRep report;
};

// The floor: the same text runs drawn straight on a PDF writer, no report engine at all.
double plainPainterSeconds(const TQRPageList& pages)
{
    // Writing to memory keeps the disk out of the floor's time.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(&buffer);
    BenchSupport::SetUpPdf(writer);
    QPainter painter(&writer);
    // Turns tenths of a millimetre, 254 to the inch, into dots: at 1200 dots per inch an origin of
    // 254 becomes 1200.
    const double scale = writer.logicalDpiX() / 254.0;
    const QFont font(QStringLiteral("Liberation Sans"), 10);
    painter.setFont(font);
    for (int i = 0; i < pages.PageCount(); ++i) {
        // A QPdfWriter begins with its first page open; calling newPage for page 0 would put a
        // blank page in front.
        if (i > 0)
            writer.newPage();
        for (const TQRTextRun& run : pages.TextRuns(i))
            painter.drawText(run.origin * scale, run.text);
    }
    // Ending the painter finishes the PDF, so this work belongs before the clock is read.
    painter.end();
    return timer.elapsed() / 1000.0;
}

// Times are in seconds. listBytes is in bytes but rssGrowth in kilobytes, which is why print
// divides only the first by 1024.
struct Figures
{
    int rows = 0;
    int pages = 0;
    double prepare = 0;
    double pdf = 0;
    double floor = 0;
    qint64 listBytes = 0;
    qint64 rssGrowth = 0; // kB
};

Figures runOnce(int rows, const QString& pdfFile)
{
    Figures f;
    f.rows = rows;
    Bench bench(rows);
    bench.query->Open(); // the data is read before the clock starts, as the print command does
    // Taken after Open, so memory the query already holds by then is not put down to the
    // preparation.
    const qint64 before = BenchSupport::ResidentKb();
    TQRReportEngine engine(&bench.report);
    QElapsedTimer timer;
    timer.start();
    if (!engine.Prepare()) {
        std::fprintf(stderr, "prepare failed: %s\n", qPrintable(engine.ErrorText()));
        std::exit(1);
    }
    f.prepare = timer.elapsed() / 1000.0;
    f.pages = engine.Pages().PageCount();
    f.listBytes = engine.Pages().MemoryUse();
    // Read before the export starts, so the PDF writer's memory stays out of it. The value is
    // signed, since resident memory can also shrink.
    f.rssGrowth = BenchSupport::ResidentKb() - before;
    timer.restart();
    QString error;
    if (!QRExportPdf(engine.Pages(), pdfFile, {}, &error)) {
        std::fprintf(stderr, "PDF failed: %s\n", qPrintable(error));
        std::exit(1);
    }
    f.pdf = timer.elapsed() / 1000.0;
    f.floor = plainPainterSeconds(engine.Pages());
    return f;
}

void print(const Figures& f)
{
    // The engine's cost is preparing plus exporting: 0.6 s and 0.4 s against a floor of 0.5 s
    // print a ratio of 2.00. The small minimums below keep a time of 0 ms from dividing by zero.
    const double total = f.prepare + f.pdf;
    std::printf("%6d rows  %4d pages  prepare %.3f s  PDF %.3f s  total %.3f s  "
                "(%.0f pages/s)  plain QPainter %.3f s  ratio %.2f\n",
                f.rows, f.pages, f.prepare, f.pdf, total, f.pages / std::max(total, 1e-9), f.floor,
                total / std::max(f.floor, 1e-9));
    std::printf("              display lists %.1f kB/page  resident growth while preparing "
                "%.0f kB (%.1f kB/page)\n",
                f.listBytes / 1024.0 / std::max(f.pages, 1), double(f.rssGrowth),
                double(f.rssGrowth) / std::max(f.pages, 1));
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen, with the demo database in a folder of its own.
    QTemporaryDir home;
    BenchSupport::UseOwnEnvironment(home);
    QApplication app(argc, argv);
    // Values under 100, and text that is no number, become 100, so the quarter run still has at
    // least 25 rows.
    const int rows = argc > 1 ? std::max(100, QByteArray(argv[1]).toInt()) : 10000;
    const QString pdf = home.filePath(QStringLiteral("bench.pdf"));

    // The small run has to come first: memory that a larger run freed can stay resident, and the
    // growth of a later small run would then be hidden.
    const Figures small = runOnce(rows / 4, pdf);
    print(small);
    const Figures large = runOnce(rows, pdf);
    print(large);
    // Equal factors mean that the display lists grow in step with the pages; 80 and 320 pages
    // print x4.00. The peak belongs to the whole process and so covers both runs.
    std::printf("pages x%.2f, display lists x%.2f; peak resident memory %.1f MB\n",
                double(large.pages) / std::max(small.pages, 1),
                double(large.listBytes) / std::max<qint64>(small.listBytes, 1),
                BenchSupport::PeakResidentMb());
    return 0;
}
