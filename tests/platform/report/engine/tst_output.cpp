/*
 * Checks what a prepared report turns into outside the engine: PDF files, plain text and the
 * preview window. Most tests build a small report with the fixture, call Prepare(), pass its pages
 * to an export function and then compare the result with what the engine itself placed on the
 * pages. PDFs are read back through the poppler command line tools started by run(), and the tests
 * that depend on those tools skip when they are not found. Where a call opens dialogs, a
 * TScriptedDialogHandler is given its answers first, because the call does not return until the
 * dialogs are done. Results stay in one shared output folder, so file names must differ between
 * tests.
 */
#include "enginefixture.h"

#include "platform/dialogs/scripteddialoghandler.h"
#include "platform/report/pageview.h"
#include "platform/report/preview.h"
#include "platform/report/qrprinter.h"
#include "platform/report/qrrichtext.h"
#include "platform/report/qrshape.h"
#include "platform/report/reportrun.h"
#include "platform/report/textexport.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QScrollArea>
#include <QStandardPaths>
#include <QtTest>

using namespace enginefixture;

namespace {

// Where the tests leave their PDFs and pictures for a person to look at.
QString outputDir()
{
    // KEL_BUILD_DIR has to be a string literal, since it is joined to the folder name at compile
    // time. mkpath also succeeds when the folder exists, so tests may call this in any order.
    const QString dir = QStringLiteral(KEL_BUILD_DIR "/report-output");
    QDir().mkpath(dir);
    return dir;
}

// Runs a tool to its end and returns its standard output, read as UTF-8. A tool that cannot start,
// takes longer than 60 seconds or exits with a code other than 0 gives a null string, which
// callers notice because the text they look for is missing.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The share of pixels that are not white: 0 for a blank picture.
double inkShare(const QImage& image)
{
    // Only pixels with a grey value below 200 count as ink, so light tints and the pale edges of
    // smoothed letters pass as paper.
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                ++ink;
    // The lower bound of 1 keeps a null image, 0 by 0 pixels, from dividing by zero: it gives 0 /
    // 1 = 0, the same as a blank page.
    return double(ink) / std::max<qint64>(1, qint64(image.width()) * image.height());
}

} // namespace

// Qt Test runs the private slots in the order of declaration and calls previewOpensReadable once
// for each row that its _data slot adds. The slots share no members; each one builds its own
// report.
class TestOutput : public QObject
{
    Q_OBJECT

private slots:
    void pdfHasTheTextAndLooksRight();
    void pdfPagesKeepTheirOrientation();
    void pdfWriteFailureIsReported();
    void previewNavigatesAndZooms();
    void previewOpensReadable_data();
    void previewOpensReadable();
    void previewSavesPdfAndPrintsWithoutPrinter();
    void textExport();
    void showcaseLooksRight();
    void pdfGivesBackTheTextOfShapedLines();
};

// Exports the grouped report and reads it back in three ways: pdfinfo for page count and paper,
// pdftotext for the words, pdftoppm for a picture. The expected values come from the prepared
// pages, so a change in the fixture's data does not break the test.
void TestOutput::pdfHasTheTextAndLooksRight()
{
    GroupedReport r;
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));
    const int pages = r.Pages().PageCount();
    const QString pdf = outputDir() + QStringLiteral("/grouped.pdf");
    QString error;
    TQROutputOptions options;
    options.Title = QStringLiteral("Grouped orders");
    QVERIFY2(QRExportPdf(r.Pages(), pdf, options, &error), qPrintable(error));
    QVERIFY(QFileInfo(pdf).size() > 1000);

    // The skip comes after the export, so writing the PDF is tested even without poppler. pdfinfo
    // and pdftoppm belong to the same package.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    // The word boundary makes the count exact: without it, an expected 3 would also match "Pages:
    // 31".
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(pages))),
             qPrintable(info));
    QVERIFY(info.contains(QLatin1String("(A4)")));
    // The final "-" sends the text to standard output, which is what run() returns; -layout keeps
    // items of one printed line together.
    const QString text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // One arg() call replaces both %1 markers, so with 12 pages the last text becomes "Page 12 of
    // 12". The TextsAt values are the first customer number, group sum and total that the engine
    // placed.
    for (const QString& expected :
         {QStringLiteral("Grouped orders"), QStringLiteral("Orders by customer"),
          QStringLiteral("Page 1 of %1").arg(pages), QStringLiteral("Page %1 of %1").arg(pages),
          r.TextsAt(GroupedReport::kCustNoX).first(), r.TextsAt(GroupedReport::kSumX).first(),
          r.TextsAt(GroupedReport::kTotalX).first()})
        QVERIFY2(text.contains(expected), qPrintable(expected));
    // pdftotext ends every page with a form feed, the last one included, so the count equals the
    // pages. QRPagesToText only separates pages, hence the pages - 1 in textExport.
    QCOMPARE(text.count(QLatin1Char('\f')), pages);

    // The first page rendered, for a person to look at: report-output/grouped-1.png.
    const QString prefix = outputDir() + QStringLiteral("/grouped");
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, prefix});
    // pdftoppm pads the page number to the digits of the page count: a report of 10 to 99 pages
    // gives "-01", a shorter one "-1".
    QImage page(prefix + QStringLiteral("-01.png"));
    if (page.isNull())
        page.load(prefix + QStringLiteral("-1.png"));
    // A4 is 210 mm or 8.27 inches wide, which makes 496 pixels at 60 dpi; two pixels are left for
    // rounding.
    QVERIFY(!page.isNull());
    // A4 at 60 dpi, with text on it but mostly paper.
    QVERIFY(std::abs(page.width() - 496) <= 2);
    const double ink = inkShare(page);
    // Below 0.5 % ink the page is as good as empty; above 20 % something has filled an area that
    // should be paper.
    QVERIFY2(ink > 0.005 && ink < 0.2, qPrintable(QString::number(ink)));
}

// Sets landscape on the report's page and expects the PDF page itself to be wider than high, not
// just its contents turned.
void TestOutput::pdfPagesKeepTheirOrientation()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    Report r;
    r.report->Page()->SetOrientation(poLandscape);
    r.Label(r.Band(rbTitle, 100), QStringLiteral("Wide"), 0);
    QVERIFY(r.Prepare());
    const QString pdf = outputDir() + QStringLiteral("/landscape.pdf");
    QString error;
    QVERIFY2(QRExportPdf(r.Pages(), pdf, {}, &error), qPrintable(error));
    // pdfinfo gives the size in points of 1/72 inch, width first. Landscape A4 is 297 mm = 841.89
    // by 210 mm = 595.28; a portrait page would have the two swapped and fail both checks.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
            .match(run(QStringLiteral("pdfinfo"), {pdf}));
    QVERIFY(size.hasMatch());
    QVERIFY(std::abs(size.captured(1).toDouble() - 841.89) < 1);
    QVERIFY(std::abs(size.captured(2).toDouble() - 595.28) < 1);
}

// Both ways to fail must return false and fill in the error text: a file that cannot be created
// and a page range that selects nothing.
void TestOutput::pdfWriteFailureIsReported()
{
    Report r;
    r.Label(r.Band(rbTitle, 100), QStringLiteral("x"), 0);
    QVERIFY(r.Prepare());
    QString error;
    // Only outputDir() itself is created, so the folders below it are absent. The message has to
    // name the full path, so that a user can tell which file failed.
    const QString bad = outputDir() + QStringLiteral("/no/such/folder/x.pdf");
    QVERIFY(!QRExportPdf(r.Pages(), bad, {}, &error));
    QVERIFY2(error.contains(bad), qPrintable(error));
    // An empty range writes nothing.
    TQROutputOptions range;
    // The report has nothing but a short title, so a range starting at 5 lies past its end.
    range.FirstPage = 5;
    QVERIFY(!QRExportPdf(r.Pages(), outputDir() + QStringLiteral("/range.pdf"), range, &error));
    QVERIFY(error.contains(QLatin1String("no pages")));
}

// Drives the preview through its named actions and reads the result from the page label,
// PageIndex() and Zoom(). The report must have at least two pages, because one step forward has to
// show "Page 2".
void TestOutput::previewNavigatesAndZooms()
{
    GroupedReport r;
    QVERIFY(r.Prepare());
    const int pages = r.Pages().PageCount();
    // The window is built straight from the prepared pages, without QRPreviewReport, so it is not
    // modal and needs no scripted answers.
    TQRPreview preview(r.Pages(), {});
    preview.resize(900, 1000);
    preview.show();
    // Sizes are compared below, and a window has its real layout only after it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // Looks an action up by its object name, so renaming one breaks the test. QVERIFY cannot be
    // used here, since it returns without a value; qFatal stops the run before a null pointer is
    // used.
    auto action = [&](const char* name) {
        auto* a = preview.findChild<QAction*>(QString::fromLatin1(name));
        if (!a)
            qFatal("no action %s", name);
        return a;
    };
    auto* label = preview.findChild<QLabel*>(QStringLiteral("PageLabel"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Page 1 of %1").arg(pages));
    QVERIFY(!action("PriorPage")->isEnabled());
    action("NextPage")->trigger();
    QCOMPARE(label->text(), QStringLiteral("Page 2 of %1").arg(pages));
    action("LastPage")->trigger();
    QCOMPARE(label->text(), QStringLiteral("Page %1 of %1").arg(pages));
    QVERIFY(!action("NextPage")->isEnabled());
    action("FirstPage")->trigger();
    QCOMPARE(preview.PageIndex(), 0);

    // Whole page fits the window; page width is wider; zoom steps are relative.
    action("ZoomFit")->trigger();
    // Kept as the yardstick for the next step: fitting the width must give a larger zoom than
    // fitting the whole page in this window.
    const double fit = preview.Zoom();
    QVERIFY(preview.PageView()->height() <= preview.PageView()->parentWidget()->height() + 1);
    action("ZoomWidth")->trigger();
    QVERIFY(preview.Zoom() > fit);
    action("Zoom100")->trigger();
    QCOMPARE(preview.Zoom(), 100.0);
    action("ZoomIn")->trigger();
    QVERIFY(preview.Zoom() > 100);
    // One step in and two steps out must end below 100, whatever the size of a step.
    action("ZoomOut")->trigger();
    action("ZoomOut")->trigger();
    QVERIFY(preview.Zoom() < 100);
    // Forty steps are far more than needed, which shows that the zoom stops exactly at MinZoom
    // instead of running past it.
    for (int i = 0; i < 40; ++i)
        action("ZoomOut")->trigger();
    QCOMPARE(preview.Zoom(), TQRPageView::MinZoom);
    QVERIFY(!action("ZoomOut")->isEnabled());

    // The window as a person sees it: report-output/preview.png.
    action("ZoomFit")->trigger();
    // Lets the layout and paint events caused by the new zoom run before the window is grabbed.
    QApplication::processEvents();
    const QImage shot = preview.grab().toImage();
    shot.save(outputDir() + QStringLiteral("/preview.png"));
    // Grabs the page view alone, so that the ink of toolbar and labels cannot hide an empty page.
    const QImage sheet = preview.PageView()->grab().toImage();
    QVERIFY(inkShare(sheet) > 0.01);
}

// Each row gives the paper, the room for the page, the zoom the report asks for and the side that
// must fill the room. Several rows ask for the whole page and still expect the width: in a room of
// 900 by 660 a whole portrait A4 page would be only about 467 pixels wide, too small to read.
void TestOutput::previewOpensReadable_data()
{
    QTest::addColumn<TPrinterOrientation>("orientation");
    QTest::addColumn<QSize>("room"); // of the page area; empty: the window's own first size
    QTest::addColumn<QRTypes::TQRZoomState>("wish");
    QTest::addColumn<QString>("expected"); // "width", "whole" or "100"

    // Qt Test compares the type of each streamed value with its column, so these constants carry
    // exactly the type of the first column.
    const TPrinterOrientation portrait = poPortrait;
    const TPrinterOrientation landscape = poLandscape;
    QTest::newRow("portrait, window as opened")
        << portrait << QSize() << QRTypes::qrZoomToFit << QStringLiteral("width");
    QTest::newRow("landscape, window as opened")
        << landscape << QSize() << QRTypes::qrZoomToFit << QStringLiteral("width");
    QTest::newRow("portrait, lower than the page")
        << portrait << QSize(900, 660) << QRTypes::qrZoomToFit << QStringLiteral("width");
    // At a width of 500 the page is about 707 high and fits into 1200, so the full width also
    // shows the whole page.
    QTest::newRow("portrait, narrow and tall")
        << portrait << QSize(500, 1200) << QRTypes::qrZoomToWidth << QStringLiteral("width");
    // At the full width the page is a little taller than the room: the whole page is larger
    // than the width beside a scroll bar.
    QTest::newRow("portrait, almost the page's shape")
        << portrait << QSize(600, 835) << QRTypes::qrZoomToFit << QStringLiteral("whole");
    // A landscape page 900 wide is about 636 high, which still fits into 660: the full width needs
    // no scroll bar.
    QTest::newRow("landscape, wide window")
        << landscape << QSize(900, 660) << QRTypes::qrZoomToFit << QStringLiteral("width");
    // Here the full width makes the page about 849 high in a room of 460, so it has to scroll, and
    // the width is still preferred.
    QTest::newRow("landscape, wide and low")
        << landscape << QSize(1200, 460) << QRTypes::qrZoomToFit << QStringLiteral("width");
    QTest::newRow("at 100 % when the report asks")
        << portrait << QSize(900, 660) << QRTypes::qrZoom100 << QStringLiteral("100");
}

// Opens the preview as a user would, through QRPreviewReport, and measures it from inside the
// scripted answer while the window is up. A QVERIFY that fails in the lambda leaves only the
// lambda; Qt Test still records the failure for the row.
void TestOutput::previewOpensReadable()
{
    QFETCH(TPrinterOrientation, orientation);
    QFETCH(QSize, room);
    QFETCH(QRTypes::TQRZoomState, wish);
    QFETCH(QString, expected);
    Report r;
    r.report->Page()->SetOrientation(orientation);
    r.report->SetPrevInitialZoom(wish);
    r.Label(r.Band(rbTitle, 100), QStringLiteral("A readable title"), 0);
    QVERIFY(r.Prepare());

    // The answer is only stored here. Its lambda runs inside QRPreviewReport below, so the locals
    // it captures by reference are still alive.
    TScriptedDialogHandler script;
    script.AnswerModal(
        mrOk,
        [&](QWidget* form) {
            auto* preview = qobject_cast<TQRPreview*>(form);
            QVERIFY(preview);
            auto* scroll = preview->findChild<QScrollArea*>(QStringLiteral("PreviewScroll"));
            QVERIFY(scroll);
            preview->show();
            QVERIFY(QTest::qWaitForWindowExposed(preview));
            // A default QSize is -1 by -1 and counts as empty, which leaves the window at its own
            // first size. Otherwise everything around the page area is added to the wished room: a
            // window of 800x700 with an area of 780x600 has 20x100 around it, so a room of 900x660
            // needs 920x760.
            if (!room.isEmpty())
                preview->resize(room + preview->size() - scroll->contentsRect().size());
            QApplication::processEvents();
            // The contents rectangle includes the space of a scroll bar, the viewport does not.
            // The difference between the two shows whether a bar is present.
            const QSize area = scroll->contentsRect().size();
            if (!room.isEmpty())
                QCOMPARE(area, room);
            const QSize view = preview->PageView()->size();
            const QSize viewport = scroll->viewport()->size();
            // Added to the failure messages, because a bare comparison would not show which size
            // was off.
            const QString shape = QStringLiteral("zoom %1, view %2x%3, viewport %4x%5")
                                      .arg(preview->Zoom())
                                      .arg(view.width())
                                      .arg(view.height())
                                      .arg(viewport.width())
                                      .arg(viewport.height());
            // Holds for each row: the page never needs sideways scrolling, and it is never smaller
            // than the zoom at which the whole page fits.
            QVERIFY2(view.width() <= viewport.width(), qPrintable(shape));
            QVERIFY2(preview->Zoom() >= preview->PageView()->ZoomToFit(area) - 0.01,
                     qPrintable(shape));
            if (expected == QLatin1String("width")) {
                QVERIFY2(view.width() >= viewport.width() - 1, qPrintable(shape));
            } else if (expected == QLatin1String("whole")) {
                // For the room of 600 by 835 the full width would need a height of about 849, so
                // the height is the limit; the page must reach it to within one pixel.
                QVERIFY2(view.height() <= viewport.height(), qPrintable(shape));
                QVERIFY2(view.height() >= viewport.height() - 1, qPrintable(shape));
                QCOMPARE(viewport, area); // no scroll bar
            } else {
                QCOMPARE(preview->Zoom(), 100.0);
            }
            QCOMPARE(preview->findChild<QLabel*>(QStringLiteral("ZoomLabel"))->text(),
                     QStringLiteral("%1 %").arg(qRound(preview->Zoom())));
            // Turns the row's name into a file name: each run of other characters becomes one
            // dash, so "at 100 % when the report asks" gives "at-100-when-the-report-asks".
            QString name = QString::fromLatin1(QTest::currentDataTag());
            name.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
            preview->grab().save(outputDir() + QStringLiteral("/preview-first-") + name +
                                 QStringLiteral(".png"));
        },
        QStringLiteral("QRPreview"));
    QVERIFY(QRPreviewReport(r.report.get()));
    QVERIFY2(script.Problems().isEmpty(), qPrintable(script.Problems().join('\n')));
}

// Goes through saving from the preview, printing to a file, a cancelled print and a report that
// cannot run. Each block has its own handler, so requests and leftover answers do not mix. The
// last block spoils the report's margins and therefore has to stay last.
void TestOutput::previewSavesPdfAndPrintsWithoutPrinter()
{
    GroupedReport r(QStringLiteral("WHERE CustNo <= 1003"));
    const QString saved = outputDir() + QStringLiteral("/saved.pdf");
    const QString printed = outputDir() + QStringLiteral("/printed.pdf");
    // Files left by an earlier run would satisfy the size checks below, so they are removed first.
    QFile::remove(saved);
    QFile::remove(printed);
    {
        // The preview runs modally; the script presses its buttons.
        TScriptedDialogHandler script;
        script.AnswerModal(
            mrOk,
            [](QWidget* form) {
                auto* preview = qobject_cast<TQRPreview*>(form);
                QVERIFY(preview);
                QCOMPARE(preview->PageText(), QStringLiteral("Page 1 of 1"));
                preview->findChild<QAction*>(QStringLiteral("SavePdf"))->trigger();
            },
            QStringLiteral("QRPreview"));
        // Queued before the preview opens, because pressing SavePdf inside the lambda asks for a
        // file name at once.
        script.AnswerFile(saved);
        QVERIFY(QRPreviewReport(r.report.get()));
        QVERIFY2(script.Problems().isEmpty(), qPrintable(script.Problems().join('\n')));
        // No answer may be left over: this proves that the window opened and that its button
        // really asked for a file.
        QCOMPARE(script.PendingAnswers(), 0);
    }
    QVERIFY(QFileInfo(saved).size() > 1000);
    {
        // No printer is installed here: printing asks for a PDF file instead.
        TScriptedDialogHandler script;
        script.AnswerFile(printed);
        QVERIFY(QRPrintReport(r.report.get()));
        QVERIFY2(script.Problems().isEmpty(), qPrintable(script.Problems().join('\n')));
        QCOMPARE(script.Requests().first().file.defaultExt, QStringLiteral("pdf"));
        // A report never saved offers its title as the name.
        QCOMPARE(script.Requests().first().file.fileName, QStringLiteral("Engine test.pdf"));
    }
    {
        // A saved report offers its own file's name, beside it.
        TScriptedDialogHandler script;
        // Cancelling the file dialog is the user's choice, not an error, so QRPrintReport still
        // returns true.
        script.CancelFile();
        TQRRunOptions options;
        // Only the name matters here. Folder and base name are kept, and the extension, in
        // capitals, is replaced by pdf.
        options.FileName = QStringLiteral("/reports/ledger.KTX");
        QVERIFY(QRPrintReport(r.report.get(), options));
        QCOMPARE(script.Requests().first().file.fileName, QStringLiteral("/reports/ledger.pdf"));
    }
    QVERIFY(QFileInfo(printed).size() > 1000);
    {
        // A report that cannot run says why and shows nothing.
        r.report->Page()->SetValue(TQRPage::TopMarginIndex, 5000);
        TScriptedDialogHandler script;
        script.AnswerMessage(mrOk, QStringLiteral("paper size and margins"));
        QVERIFY(!QRPreviewReport(r.report.get()));
        QVERIFY2(script.Problems().isEmpty(), qPrintable(script.Problems().join('\n')));
    }
}

// Checks the text form of the pages line by line and then that the exported file holds exactly the
// same text.
void TestOutput::textExport()
{
    GroupedReport r(QStringLiteral("WHERE CustNo <= 1010"));
    QVERIFY(r.Prepare());
    const int pages = r.Pages().PageCount();
    // With a single page the form feed check would only expect none, so more than one page is
    // required.
    QVERIFY(pages > 1);
    const QString text = QRPagesToText(r.Pages());
    QCOMPARE(text.count(QLatin1Char('\f')), pages - 1);
    // The list is searched for whole lines, so the title must stand alone with exactly four spaces
    // before it and none after.
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Ten characters to the inch: the title at the left margin (10 mm = 4 columns).
    QVERIFY(lines.contains(QStringLiteral("    Grouped orders")));
    QVERIFY(text.contains(QStringLiteral("Page %1 of %1").arg(pages)));
    for (const QString& line : lines)
        QVERIFY(!line.endsWith(QLatin1Char(' ')));
    // A detail line holds its order number and freight on one line, in that order.
    const QString orderNo = r.TextsAt(GroupedReport::kOrderNoX).first();
    // Without this flag the loop would pass even if no line held the order number.
    bool found = false;
    for (const QString& line : lines)
        if (line.contains(orderNo)) {
            found = true;
            // The first point on the line is taken as the freight's decimal point. If there is
            // none, indexOf gives -1 and the check fails, so a freight on another line is noticed.
            QVERIFY(line.indexOf(orderNo) < line.indexOf(QLatin1Char('.')));
        }
    QVERIFY(found);
    const QString file = outputDir() + QStringLiteral("/grouped.txt");
    QString error;
    QVERIFY2(QRExportText(r.Pages(), file, &error), qPrintable(error));
    QFile written(file);
    // Opened without text mode, so line ends are compared as they were written.
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(written.readAll()), text);
}

// Builds one page with many kinds of printables, checks some texts in the prepared pages, then
// samples colours in the rendered PDF. Positions and sizes are tied to the pixel checks at the
// end, so moving the title's items means moving the sample points too.
void TestOutput::showcaseLooksRight()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    // One of each kind of printable on coloured and framed bands, for a person to look at:
    // report-output/showcase-1.png.
    Report r;
    TQuery* customers = r.Query(QStringLiteral("Customers"),
                                QStringLiteral("SELECT CustNo, Company, City, CreditLimit, "
                                               "CustomerSince, Notes FROM Customers "
                                               "WHERE CustNo <= 1006 ORDER BY CustNo"));
    r.report->SetDataSet(customers);
    TQRBand* title = r.Band(rbTitle, 220);
    // TColor holds blue, green and red from the high byte down: 0xF0E0D0 is red D0, green E0, blue
    // F0, which is the #d0e0f0 expected below. The circle's 0x40A0F0 becomes #f0a040 in the same
    // way.
    title->SetColor(TColor(0xF0E0D0));
    title->Frame()->SetDrawBottom(true);
    title->Frame()->SetWidth(2);
    TQRLabel* heading = r.Label(title, QStringLiteral("Customer showcase"), 0, 20, 1200);
    heading->Size()->SetHeightValue(80);
    heading->Font()->SetSize(18);
    heading->Font()->SetStyle(TFont::TFontStyles(TFont::fsBold));
    auto* shape = r.Add<TQRShape>(title, 1500, 20, 300, 180);
    shape->SetShape(QRTypes::qrsCircle);
    shape->Brush()->SetColor(TColor(0x40A0F0));
    auto* rich = r.Add<TQRRichText>(title, 0, 110, 1400, 100);
    // RTF gives font sizes in half points, so \fs20 is 10 points. The inner braces end bold,
    // italic and underline after their words.
    rich->SetRichText(QByteArrayLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Rich text with {\\b bold}, "
        "{\\i italic} and {\\ul underlined} words.\\par}"));
    TQRBand* header = r.Band(rbColumnHeader, 60);
    header->Frame()->SetDrawBottom(true);
    r.Label(header, QStringLiteral("No."), 0, 10, 150);
    r.Label(header, QStringLiteral("Company"), 200, 10, 500);
    r.Label(header, QStringLiteral("City"), 900, 10, 300);
    TQRLabel* limit = r.Label(header, QStringLiteral("Credit limit"), 1300, 10, 500);
    limit->SetAlignment(QRTypes::taRightJustify);
    TQRBand* detail = r.Band(rbDetail, 60);
    r.Text(detail, customers, QStringLiteral("CustNo"), 0, 5, 150);
    r.Text(detail, customers, QStringLiteral("Company"), 200, 5, 650);
    r.Text(detail, customers, QStringLiteral("City"), 900, 5, 350);
    TQRDBText* credit = r.Text(detail, customers, QStringLiteral("CreditLimit"), 1300, 5, 500);
    credit->SetMask(QStringLiteral("#,##0.00"));
    credit->SetAlignment(QRTypes::taRightJustify);
    // The box keeps its width of 500, so the amounts end at 1800, in line with the right-justified
    // heading above them.
    credit->SetAutoSize(false);
    credit->Frame()->SetDrawLeft(true);
    // Starts at 55 in a band only 60 high, so the note depends on stretching to get room for its
    // wrapped lines.
    TQRDBText* notes = r.Text(detail, customers, QStringLiteral("Notes"), 200, 55, 1500);
    notes->SetAutoSize(false);
    notes->SetAutoStretch(true);
    notes->SetWordWrap(true);
    notes->Font()->SetStyle(TFont::TFontStyles(TFont::fsItalic));
    TQRBand* summary = r.Band(rbSummary, 80);
    summary->Frame()->SetDrawTop(true);
    r.Expr(summary, QStringLiteral("'Customers: ' + STR(COUNT)"), 0, 20, 600);
    TQRExpr* total = r.Expr(summary, QStringLiteral("SUM(Customers.CreditLimit)"), 1300, 20, 500);
    total->SetMask(QStringLiteral("#,##0.00"));
    total->SetAlignment(QRTypes::taRightJustify);
    total->SetAutoSize(false);
    TQRBand* footer = r.Band(rbPageFooter, 60);
    auto* date = r.Add<TQRSysData>(footer, 0, 10, 600, 45);
    date->SetData(QRTypes::qrsDate);
    // The text is a prefix to the value: "Printed " is followed by the date, as "Page " is by the
    // number. The date is compared with a constant below, so the run must not take it from today's
    // clock.
    date->SetText(QStringLiteral("Printed "));
    auto* page = r.Add<TQRSysData>(footer, 1500, 10, 300, 45);
    page->SetData(QRTypes::qrsPageNumber);
    page->SetText(QStringLiteral("Page "));
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));
    // A single page is also what makes pdftoppm name the picture "-1" without a leading zero.
    QCOMPARE(r.Pages().PageCount(), 1);
    // The run values and masks as printed.
    QVERIFY(r.TextsAt(kMargin).contains(QStringLiteral("Printed 6 May 2024")));
    QVERIFY(r.TextsAt(kMargin + 1500).contains(QStringLiteral("Page 1")));
    QVERIFY(r.TextsAt(kMargin).contains(QStringLiteral("Customers: 6")));

    const QString pdf = outputDir() + QStringLiteral("/showcase.pdf");
    QString error;
    QVERIFY2(QRExportPdf(r.Pages(), pdf, {}, &error), qPrintable(error));
    const QString prefix = outputDir() + QStringLiteral("/showcase");
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-f"),
         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, prefix});
    QImage image(prefix + QStringLiteral("-1.png"));
    QVERIFY(!image.isNull());
    // The title band's colour shows between its printables; the circle is filled orange.
    const double pxPerUnit = image.width() / 2100.0;
    // The page is 2100 units wide, so this scales layout units to pixels. With margins of 100 the
    // point is 1450, 50 in the title band: right of the heading, which ends at 1200, and left of
    // the shape, which starts at 1500.
    const QColor band = image.pixelColor(int(1550 * pxPerUnit), int(150 * pxPerUnit));
    QCOMPARE(band.name(), QStringLiteral("#d0e0f0"));
    // Less the margins this is 1650, 110, the centre of the shape placed at 1500, 20 with a size
    // of 300 by 180.
    const QColor circle = image.pixelColor(int(1750 * pxPerUnit), int(210 * pxPerUnit));
    QCOMPARE(circle.name(), QStringLiteral("#f0a040"));
    // The long note wraps at its own width, not at a narrower one.
    double widest = 0;
    // Finds the notes by their left edge. The Company fields share it but are placed only 650
    // wide, so a width above 1000 points to a note, and 1500 is the note's own box.
    for (const Report::Run& run : r.Runs())
        if (std::abs(run.rect.left() - (kMargin + 200)) < 2 && run.rect.top() > 400)
            widest = std::max(widest, run.rect.width());
    QVERIFY2(widest > 1000 && widest <= 1500, qPrintable(QString::number(widest)));
}

void TestOutput::pdfGivesBackTheTextOfShapedLines()
{
    // Printed lines are drawn from the glyphs they were shaped into once: the PDF must still
    // give their text back, with ligature candidates, accents and kerned pairs.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    Report r;
    TQRBand* title = r.Band(rbTitle, 400);
    // The first line has ff, ffi, ffl and fj, which fonts may join into one glyph; the second has
    // accented and special letters; the third has pairs such as AV, Ta and Yo that are moved
    // closer together.
    const QStringList lines{QStringLiteral("office affluent fjord"),
                            QStringLiteral("Gr\u00f6\u00dfe \u00c6r\u00f8 caf\u00e9"),
                            QStringLiteral("AVATAR Ta Yo 1,234.50")};
    for (int i = 0; i < lines.size(); ++i) {
        TQRLabel* label = r.Label(title, lines.at(i), 0, i * 60, 1500);
        // The third line is right-justified, so that text placed away from the left edge of its
        // box is covered as well.
        label->SetAlignment(i == 2 ? QRTypes::taRightJustify : QRTypes::taLeftJustify);
    }
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));
    const QString pdf = outputDir() + QStringLiteral("/shaped-lines.pdf");
    QString error;
    QVERIFY2(QRExportPdf(r.Pages(), pdf, {}, &error), qPrintable(error));
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // The whole line must come back unbroken: a joined glyph without its letters, or a gap from
    // kerning read as a space, would fail here.
    for (const QString& line : lines)
        QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" not in: ") + text));
}

// QTEST_MAIN supplies main() and the application object. The moc file is included because the
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestOutput)
#include "tst_output.moc"
