// The reference job: an order-line listing of generated rows (A4, a page header, a group header
// per order, six detail fields with number and date masks, a group footer with a masked sum and
// a "Page n of m" footer), prepared and written to PDF by the report engine, beside the floor:
// the same rows read with a plain QSqlQuery, the pages counted by the same band heights in a
// first pass over the rows, then every text drawn with drawText at fixed positions on a
// QPdfWriter of the same resolution.
//
//   bench_report_job [engine|floor|both] [varied|repeating] [lines...] [FILE.pdf]
//   (default: both, both cases, 10000 and 100000 lines; one side alone: 10000 lines)
//
// The cases:
// - varied: rows as real order lines are; orders of 1 to 39 lines with gaps between their
//   numbers, every item text its own (words and a size, count or part number from a fixed
//   generator, 3 to 24 characters), prices from 0.50 to 10,000, quantities mostly small but up
//   to 2,000, dates over six years. The seed is fixed: the same rows on every run and machine,
//   and the rows of a shorter run are the first rows of a longer one.
// - repeating: the earlier job: orders of 20 lines, short item texts "Article n" of 9,973
//   kinds, 50 quantities, 336 dates (prices of 100,000 kinds), so that at 100,000 lines a
//   run's cache of shaped texts serves more of its texts.
//
// "engine" and "floor" run one side only, so that two whole processes can be timed against
// each other from outside; "both" times the two in one process and prints the ratio, the
// pages, the peak memory of each side and the engine's memory per page (over the whole
// preparation, after its first ten pages, and as the pages count what they hold); with two
// sizes or more it ends each case with the peak growth per page between the smallest and the
// largest. A file name keeps the last PDF written (the engine's in "both").
//
// Output, a line each (fields apart by two spaces, "name value unit"):
//   both: CASE  LINES lines  PAGES pages  engine S s  floor S s (PAGES pages)  ratio R  peak
//         engine MB MiB  floor MB MiB
//         then an indented line of the engine's memory per page, in kB
//   with two sizes: CASE  peak growth LINES to LINES lines  engine K KiB/page  floor K KiB/page
//   one side: CASE  LINES lines  PAGES pages  SIDE S s  peak MB MiB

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
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>

namespace {

enum class Case { Varied, Repeating };

const char* caseName(Case c)
{
    return c == Case::Varied ? "varied" : "repeating";
}

struct Row
{
    qint64 order = 0;
    int line = 0;
    QString item;
    int qty = 0;
    double price = 0;
    QDate shipped;
};

// The earlier job's rows: 20 lines an order, texts that repeat.
Row repeatingRow(int i)
{
    constexpr int linesPerOrder = 20;
    Row r;
    r.order = 1 + i / linesPerOrder;
    r.line = 1 + i % linesPerOrder;
    r.item = QStringLiteral("Article %1").arg((i * 13) % 9973);
    r.qty = 1 + (i * 7) % 50;
    r.price = (i * 37) % 100000 / 100.0;
    r.shipped = QDate(2024, 1 + i % 12, 1 + r.order % 28);
    return r;
}

// Rows as real order lines are, from a generator of our own (splitmix64) so that they are the
// same with every compiler and library.
class VariedRows
{
public:
    Row next()
    {
        if (m_left == 0) {
            m_order += 1 + below(3);
            m_left = 1 + below(39);
            m_line = 0;
            m_orderDate = QDate(2019, 1, 1).addDays(below(6 * 365));
        }
        --m_left;
        Row r;
        r.order = m_order;
        r.line = ++m_line;
        r.item = item();
        const int spread = below(20);
        r.qty = 1 + below(spread < 14 ? 12 : spread < 19 ? 100 : 2000);
        static constexpr std::array<int, 4> cents = {1000, 10000, 100000, 1000000};
        r.price = (50 + below(cents[below(4)])) / 100.0;
        r.shipped = m_orderDate.addDays(below(45));
        return r;
    }

private:
    quint64 random()
    {
        quint64 z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    int below(int n) { return int(random() % quint64(n)); }

    template <size_t N> const char* pick(const std::array<const char*, N>& words)
    {
        return words[below(int(N))];
    }

    // Words in a varying number, then a size, count or part number most of the time; kept
    // short enough for the column.
    static constexpr int kItemLength = 24;
    QString item()
    {
        static constexpr std::array<const char*, 24> kinds = {
            "Brushed", "Polished",   "Heavy",    "Compact",   "Slim",     "Round",
            "Square",  "Matte",      "Glossy",   "Coated",    "Folding",  "Adjustable",
            "Sealed",  "Reinforced", "Flexible", "Insulated", "Threaded", "Tapered",
            "Narrow",  "Wide",       "Double",   "Spare",     "Classic",  "Light"};
        static constexpr std::array<const char*, 20> materials = {
            "steel",  "brass",  "oak",    "pine",    "copper",  "nylon", "rubber",
            "glass",  "cotton", "linen",  "leather", "ceramic", "zinc",  "aluminium",
            "walnut", "felt",   "bamboo", "cork",    "wool",    "vinyl"};
        static constexpr std::array<const char*, 30> things = {
            "hinge",  "bracket", "washer", "hook", "shelf", "bolt",   "clamp",  "handle",
            "valve",  "lamp",    "tray",   "box",  "strap", "cable",  "hose",   "knob",
            "frame",  "panel",   "cover",  "pipe", "ring",  "spring", "gasket", "plug",
            "socket", "lid",     "basket", "mat",  "rail",  "seal"};
        QString text;
        const int words = below(4); // the thing; with a kind; with both; with a material
        if (words == 1 || words == 2)
            text += QLatin1String(pick(kinds)) + u' ';
        if (words >= 2)
            text += QLatin1String(pick(materials)) + u' ';
        const QLatin1String thing(pick(things));
        if (text.size() + thing.size() > kItemLength)
            text = text.section(u' ', 1); // without its kind
        text += thing;
        text[0] = text[0].toUpper();
        QString suffix;
        switch (below(8)) {
        case 0:
            suffix = QStringLiteral(" %1 mm").arg(4 + below(400));
            break;
        case 1:
            suffix = QStringLiteral(" %1x%2").arg(10 + below(90)).arg(10 + below(190));
            break;
        case 2:
            suffix = QStringLiteral(" size %1").arg(1 + below(60));
            break;
        case 3:
            suffix = QStringLiteral(" pack of %1").arg(2 + below(98));
            break;
        case 4:
            suffix = QStringLiteral(" no. %1").arg(100 + below(9900));
            break;
        case 5:
            suffix = QStringLiteral(" %1-%2")
                         .arg(QChar(u'A' + below(26)))
                         .arg(below(100000), 5, 10, QChar(u'0'));
            break;
        case 6:
            suffix = QStringLiteral(", set of %1").arg(2 + below(23));
            break;
        default:
            break;
        }
        if (text.size() + suffix.size() <= kItemLength)
            text += suffix;
        return text;
    }

    quint64 m_state = 20240917;
    qint64 m_order = 100000;
    int m_left = 0;
    int m_line = 0;
    QDate m_orderDate;
};

void makeDatabase(const QString& file, int lines, Case job)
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
        VariedRows varied;
        for (int i = 0; i < lines; ++i) {
            const Row r = job == Case::Varied ? varied.next() : repeatingRow(i);
            q.bindValue(0, r.order);
            q.bindValue(1, r.line);
            q.bindValue(2, r.item);
            q.bindValue(3, r.qty);
            q.bindValue(4, r.price);
            q.bindValue(5, r.qty * r.price);
            q.bindValue(6, r.shipped.toString(Qt::ISODate));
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
    double peak = 0;       // MiB, the side's own peak in "both"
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

// The floor's page layout: the bands placed down the pages by the same heights as the engine
// places them. Without a painter it only counts the pages.
class FloorPages
{
public:
    FloorPages(QPdfWriter* writer, QPainter* painter, int pageCount)
        : m_writer(writer), m_painter(painter), m_pageCount(pageCount)
    {
    }

    bool Drawing() const { return m_painter; }
    int Pages() const { return m_pages; }

    void Text(double x, const QString& s)
    {
        if (m_painter)
            m_painter->drawText(QPointF(kLeft + x, m_y + kAscent), s);
    }

    // Starts a band of `height` on this page or, if it does not fit, on a new one.
    void Band(double height)
    {
        if (m_pages == 0 || m_y + height > kBottom - kPageFooterHeight)
            NewPage();
    }

    void Advance(double height) { m_y += height; }

    void Finish() { PageFooter(); }

private:
    static constexpr double kTop = 100, kBottom = 2970 - 100, kLeft = 100, kAscent = 35;

    void PageFooter()
    {
        m_y = kBottom - kPageFooterHeight;
        if (m_painter)
            Text(0, QStringLiteral("Page %1 of %2").arg(m_pages).arg(m_pageCount));
    }

    void NewPage()
    {
        if (m_pages > 0) {
            PageFooter();
            if (m_painter)
                m_writer->newPage();
        }
        ++m_pages;
        m_y = kTop;
        Text(0, QStringLiteral("Order lines"));
        Text(1000, QStringLiteral("Generated for the benchmark"));
        m_y += kHeaderHeight;
    }

    QPdfWriter* m_writer;
    QPainter* m_painter;
    int m_pageCount;
    double m_y = 0;
    int m_pages = 0;
};

// One pass of the floor over the rows: `q` gives the order number first and, when drawing,
// the other fields after it.
void walkRows(QSqlQuery& q, FloorPages& pages)
{
    const QLocale locale;
    qint64 order = -1;
    double sum = 0;
    auto groupFooter = [&] {
        pages.Band(kFooterHeight);
        pages.Text(400, QStringLiteral("Order total"));
        if (pages.Drawing())
            pages.Text(1150, locale.toString(sum, 'f', 2));
        pages.Advance(kFooterHeight);
    };
    while (q.next()) {
        const qint64 o = q.value(0).toLongLong();
        if (o != order) {
            if (order >= 0)
                groupFooter();
            order = o;
            sum = 0;
            pages.Band(kGroupHeight);
            if (pages.Drawing())
                pages.Text(0, QStringLiteral("Order %1").arg(o));
            pages.Advance(kGroupHeight);
        }
        pages.Band(kDetailHeight);
        if (pages.Drawing()) {
            pages.Text(0, q.value(0).toString());
            pages.Text(200, q.value(1).toString());
            pages.Text(400, q.value(2).toString());
            pages.Text(900, locale.toString(q.value(3).toLongLong()));
            pages.Text(1150, locale.toString(q.value(4).toDouble(), 'f', 2));
            pages.Text(1500, q.value(6).toDate().toString(QStringLiteral("dd.MM.yyyy")));
            sum += q.value(5).toDouble();
        }
        pages.Advance(kDetailHeight);
    }
    if (order >= 0)
        groupFooter();
    pages.Finish();
}

// The floor: as a plain program prints "Page n of m": a first pass over the order numbers
// counts the pages by the band heights, the second reads the rows again and draws every text
// at a fixed position, keeping the sum while iterating; no report engine at all.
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
        int pageCount = 0;
        {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec("SELECT OrderNo FROM Lines ORDER BY OrderNo, LineNo");
            FloorPages counting(nullptr, nullptr, 0);
            walkRows(q, counting);
            pageCount = counting.Pages();
        }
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
        FloorPages drawing(&writer, &painter, pageCount);
        walkRows(q, drawing);
        painter.end();
        f.pages = drawing.Pages();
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
    QList<Case> cases;
    QList<int> sizes;
    QString keep;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "engine" || arg == "floor" || arg == "both")
            mode = arg;
        else if (arg == "varied")
            cases.append(Case::Varied);
        else if (arg == "repeating")
            cases.append(Case::Repeating);
        else if (arg.endsWith(".pdf"))
            keep = QString::fromLocal8Bit(arg);
        else if (arg.toInt() > 0)
            sizes.append(arg.toInt());
        else {
            std::fprintf(stderr, "usage: bench_report_job [engine|floor|both] "
                                 "[varied|repeating] [lines...] [FILE.pdf]\n");
            return 2;
        }
    }
    if (cases.isEmpty())
        cases = {Case::Varied, Case::Repeating};
    if (sizes.isEmpty())
        sizes = mode == "both" ? QList<int>{10000, 100000} : QList<int>{10000};

    const QString pdf = keep.isEmpty() ? home.filePath(QStringLiteral("job.pdf")) : keep;
    for (Case job : cases) {
        struct Peaks
        {
            int lines, pages;
            double engine, floor;
        };
        QList<Peaks> peaks;
        for (int lines : sizes) {
            const QString file = home.filePath(QStringLiteral("job-%1.sqlite").arg(lines));
            makeDatabase(file, lines, job);
            Session().AddAlias(QStringLiteral("JOB"), {"QSQLITE", file, {}, 0, {}});
            Figures floor, engine;
            if (mode != "engine") {
                BenchSupport::ResetPeakResident();
                floor = runFloor(file, pdf);
                floor.peak = BenchSupport::PeakResidentMb();
            }
            if (mode != "floor") {
                BenchSupport::ResetPeakResident();
                engine = runEngine(pdf, mode == "both");
                engine.peak = BenchSupport::PeakResidentMb();
            }
            Session().DropConnections();
            Session().DeleteAlias(QStringLiteral("JOB"));
            QFile::remove(file);
            if (mode == "both") {
                std::printf("%-9s  %7d lines  %5d pages  engine %.3f s  floor %.3f s (%d pages)  "
                            "ratio %.2f  peak engine %.1f MiB  floor %.1f MiB\n"
                            "           resident growth while preparing %.1f kB/page, %.1f "
                            "kB/page after the first %d pages; the pages hold %.1f kB/page\n",
                            caseName(job), lines, engine.pages, engine.seconds, floor.seconds,
                            floor.pages, engine.seconds / std::max(floor.seconds, 1e-9),
                            engine.peak, floor.peak,
                            double(engine.rssGrowth) / std::max(engine.pages, 1), engine.pageGrowth,
                            kSettlingPages, engine.pagesHold / 1024.0 / std::max(engine.pages, 1));
                peaks.append({lines, engine.pages, engine.peak, floor.peak});
            } else
                std::printf("%-9s  %7d lines  %5d pages  %s %.3f s  peak %.1f MiB\n", caseName(job),
                            lines, std::max(engine.pages, floor.pages), mode.constData(),
                            mode == "engine" ? engine.seconds : floor.seconds,
                            BenchSupport::PeakResidentMb());
            std::fflush(stdout);
        }
        // As whole processes would show it: the peak's growth from the smallest run to the
        // largest, per page more.
        std::sort(peaks.begin(), peaks.end(),
                  [](const Peaks& a, const Peaks& b) { return a.lines < b.lines; });
        if (peaks.size() >= 2 && peaks.last().pages > peaks.first().pages) {
            const double pages = peaks.last().pages - peaks.first().pages;
            std::printf("%-9s  peak growth %d to %d lines  engine %.1f KiB/page  floor %.1f "
                        "KiB/page\n",
                        caseName(job), peaks.first().lines, peaks.last().lines,
                        (peaks.last().engine - peaks.first().engine) * 1024 / pages,
                        (peaks.last().floor - peaks.first().floor) * 1024 / pages);
        }
    }
    return 0;
}
