// The label start dialog: the sheet picture with its numbered cells, the rows a sheet holds, the
// cases where no label fits, and a label run from the print and preview commands that leaves
// the chosen number of labels blank without touching the report.

#include "../../shell/shellfixture.h"

#include "data/labelstart.h"
#include "platform/components/writer.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/report/displaylist.h"
#include "platform/report/preview.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

namespace {

constexpr double kMargin = 100; // a new report's margins, tenths of a millimetre
constexpr double kLabel = 277;  // (2970 - 2 x 100) / 277: ten labels a column

// A sheet of 2 x 10 labels: A4, two columns, a detail band of one label's height.
std::unique_ptr<TQuickRep> LabelReport()
{
    // The page keeps its default paper and margins here, so the ten rows rest on those: a length
    // of 2970 less 2 x 100 leaves 2770, and 2770 / 277 is exactly 10. A slightly taller label
    // would drop a row and change the cell counts the tests expect.
    auto report = std::make_unique<TQuickRep>();
    report->Page()->SetColumns(2);
    report->CreateBand(rbDetail)->Size()->SetHeightValue(kLabel);
    return report;
}

// Looks the cell up by its Tag, the number drawn for the user, and not by its place in the list.
// Gives null when no cell has that number; the callers hand the result straight to mouseClick, so
// they must ask for a number the sheet really has.
TEtikShape* CellNumbered(const TfrmEtiket& dialog, int number)
{
    for (TEtikShape* cell : dialog.Cells())
        if (cell->Tag() == number)
            return cell;
    return nullptr;
}

// A design window whose report prints one order number per label, with the label bit set.
struct LabelFixture : TShellFixture
{
    // Builds the report in the order the later checks need: the layout first, then the modified
    // flag cleared, and last one pass over the query to note the expected texts. The query is
    // closed again at the end, so a print run starts from closed data.
    LabelFixture()
    {
        RegisterShellTestPalette();
        form = NewDesignWindow();
        TQuickRep* report = form->Report;
        auto* orders = new TQuery(form);
        orders->SetName(QStringLiteral("Orders"));
        orders->SetDatabaseName(QStringLiteral("DEMO"));
        // The fixed order and the limit make the same rows come back when the report opens the
        // query again, so `all` can be compared with the printed labels one by one.
        orders->SetSQL(
            {QStringLiteral("SELECT OrderNo FROM Orders ORDER BY OrderNo LIMIT %1").arg(kRecords)});
        report->SetDataSet(orders);
        report->Page()->SetColumns(2);
        // The margins are set outright because the tests work out label positions from kMargin.
        for (auto index : {TQRPage::TopMarginIndex, TQRPage::BottomMarginIndex,
                           TQRPage::LeftMarginIndex, TQRPage::RightMarginIndex})
            report->Page()->SetValue(index, kMargin);
        TQRBand* detail = AddBand(form);
        detail->Size()->SetHeightValue(kLabel);
        auto* text = new TQRDBText(form);
        text->SetName(QStringLiteral("OrderNoText"));
        text->SetParentComponent(detail);
        text->SetDataSet(orders);
        text->SetDataField(QStringLiteral("OrderNo"));
        SetDesignMode(text);
        // This value is what brings up the label dialog on print and preview;
        // startingAtOnePrintsAsWithoutTheDialog sets the tag to 0 and then answers the preview
        // alone.
        report->SetTag(8);
        // Cleared only after the last change to the report, so that a flag found set after a run
        // comes from the run and not from this setup.
        form->Modified = false;
        orders->Open();
        for (orders->First(); !orders->Eof(); orders->Next())
            all.append(orders->FieldByName(QStringLiteral("OrderNo"))->AsString());
        orders->Close();
    }

    // The report as the writer stores it, with the form as root. Tests take these bytes before and
    // after a run and compare them, which shows a change in any property that gets written without
    // naming the properties one by one.
    QByteArray Stream() const
    {
        QByteArray bytes;
        TWriter writer(bytes);
        writer.SetRoot(form);
        writer.WriteComponent(form->Report);
        return bytes;
    }

    // Previews the report; the label dialog starts at `start` (1: left as it opens). The runs
    // of the preview's pages, with the page number.
    struct Run
    {
        // Counted from 1, while the page list counts from 0. The rectangle below is in tenths of a
        // millimetre, the unit of kMargin and kLabel.
        int page;
        QString text;
        QRectF rect;
    };
    // The text runs in label order: by page, then down each column.
    static QList<Run> Runs(const TQRPageList& pages)
    {
        QList<Run> runs;
        for (int i = 0; i < pages.PageCount(); ++i)
            for (const TQRTextRun& run : pages.TextRuns(i))
                runs.append({i + 1, run.text, run.rect});
        // Sorting makes the result independent of the order in which the page recorded its runs.
        // Left edges within 10 units (1 mm) count as one column, and then the top decides. That
        // works because labels in a column share their left edge while the columns lie 950 apart:
        // the label at left 1050, top 100 comes after the one at left 100, top 2593.
        std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
            if (a.page != b.page)
                return a.page < b.page;
            if (std::abs(a.rect.left() - b.rect.left()) > 10)
                return a.rect.left() < b.rect.left();
            return a.rect.top() < b.rect.top();
        });
        return runs;
    }

    // Queues the answers for both windows and then starts the preview command. The label dialog
    // comes first and gets OK, the preview comes second and is closed with Cancel after its pages
    // were read. Both answers must be in place before the command, because the windows have come
    // and gone by the time it returns. With `firstPage` given, the first page is also painted into
    // that image.
    QList<Run> Preview(int start, QImage* firstPage = nullptr)
    {
        QList<Run> runs;
        dialogs.AnswerModal(
            mrOk,
            [start](QWidget* window) {
                // A failed QVERIFY or QCOMPARE leaves just this lambda, not Preview itself; the
                // test is marked as failed and the run goes on.
                auto* dialog = qobject_cast<TfrmEtiket*>(window);
                QVERIFY(dialog);
                QCOMPARE(dialog->Start(), 1);
                // For 1 nothing is clicked, so that case tests the dialog's own starting value.
                if (start > 1)
                    QTest::mouseClick(CellNumbered(*dialog, start), Qt::LeftButton);
                QCOMPARE(dialog->Start(), start);
            },
            QStringLiteral("frmEtiket"));
        dialogs.AnswerModal(
            mrCancel,
            [&](QWidget* window) {
                auto* preview = qobject_cast<TQRPreview*>(window);
                QVERIFY(preview);
                const TQRPageList& pages = preview->Pages();
                // Copied into plain structs while the preview is open, since the page list is the
                // preview's and the caller looks at the runs after it has closed.
                runs = Runs(pages);
                // Without pages the caller's image stays as it was. The size is A4 at 96 dots per
                // inch: 210 mm / 25.4 x 96 is about 794, and 297 mm gives about 1123.
                if (firstPage && pages.PageCount() > 0) {
                    *firstPage = QImage(794, 1123, QImage::Format_RGB32);
                    firstPage->fill(Qt::white);
                    QPainter painter(firstPage);
                    painter.setRenderHint(QPainter::Antialiasing);
                    // Brings tenths of a millimetre to pixels: a page width of 2100 becomes 794.
                    // The same factor serves both directions, so the labels keep their
                    // proportions.
                    painter.scale(794.0 / 2100, 794.0 / 2100);
                    pages.Replay(0, painter, firstPage->logicalDpiY());
                }
            },
            QStringLiteral("QRPreview"));
        main->KelPreviewClick();
        return runs;
    }

    // Enough for a second sheet from either start: from label 13 it is 8 + 17 labels, from label 1
    // it is 20 + 5.
    static constexpr int kRecords = 25;
    TfrmKelDesign* form = nullptr;
    QStringList all;
};

} // namespace

class TestLabelStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cellsAreNumberedDownTheColumns();
    void sampleTextFitsTheCell_data();
    void sampleTextFitsTheCell();
    void rowsPerSheet_data();
    void rowsPerSheet();
    void smallPageGetsAWiderDialog();
    void labelRunFromLabelThirteen();
    void startingAtOnePrintsAsWithoutTheDialog();
    void cancelPrintsNothing();
};

void TestLabelStart::initTestCase()
{
    // Keeps number texts the same whatever the language settings of the machine that runs the
    // tests.
    QLocale::setDefault(QLocale::c());
}

void TestLabelStart::sampleTextFitsTheCell_data()
{
    // The room above the cell's border, in lines of the cell's font: whatever font the machine
    // gives, a low cell is one the text has to shrink for.
    QTest::addColumn<double>("lines");
    QTest::addColumn<bool>("text");
    QTest::newRow("a roomy cell") << 2.5 << true;
    QTest::newRow("a low cell of a full sheet") << 0.75 << true;
    QTest::newRow("too low to read") << 0.25 << false;
}

// The sample text of a printed label is whole or left out: never only the tops of its letters.
void TestLabelStart::sampleTextFitsTheCell()
{
    QFETCH(double, lines);
    QFETCH(bool, text);
    TEtikShape cell(nullptr, nullptr);
    cell.resize(90, qRound(lines * QFontMetrics(cell.font()).height()) + 5);
    const QImage image = cell.grab().toImage();
    const auto dark = [&](int y) {
        for (int x = 6; x < image.width() - 8; ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        return false;
    };
    bool inked = false;
    for (int y = 2; y < image.height() - 2; ++y)
        inked = inked || dark(y);
    QCOMPARE(inked, text);
    // The row just above the border stays clear: no letter is cut there.
    QVERIFY(!dark(image.height() - 2));
}

void TestLabelStart::cellsAreNumberedDownTheColumns()
{
    TShellFixture f;
    const std::unique_ptr<TQuickRep> report = LabelReport();
    TfrmEtiket dialog(ApplicationOwner());
    dialog.SetReport(report.get());
    const QList<TEtikShape*> cells = dialog.Cells();
    QCOMPARE(cells.size(), 20);
    // Number = column x rows + row + 1: 1 to 10 down the left column, 11 to 20 down the right.
    QList<int> lefts, tops;
    // Gathers the distinct left and top edges. Finding exactly 2 and 10 of them among 20 cells
    // means the cells line up to the pixel, and the sorted lists then turn a cell's position back
    // into its column and row.
    for (const TEtikShape* cell : cells) {
        if (!lefts.contains(cell->x()))
            lefts.append(cell->x());
        if (!tops.contains(cell->y()))
            tops.append(cell->y());
    }
    std::sort(lefts.begin(), lefts.end());
    std::sort(tops.begin(), tops.end());
    QCOMPARE(lefts.size(), 2);
    QCOMPARE(tops.size(), 10);
    // Worked from the drawn position, not from list order: second left edge (index 1) and third
    // top edge (index 2) give 1 x 10 + 2 + 1 = 13.
    for (const TEtikShape* cell : cells)
        QCOMPARE(cell->Tag(), lefts.indexOf(cell->x()) * 10 + tops.indexOf(cell->y()) + 1);
    // Cells stay inside the sheet picture.
    for (const TEtikShape* cell : cells)
        QVERIFY(dialog.Paper->rect().contains(cell->geometry()));

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Start printing at etiket #1"));
    QVERIFY(dialog.btnOk->isEnabled());
    QCOMPARE(dialog.RunOptions().BlankDetails, 0);
    dialog.show();
    QTest::mouseClick(CellNumbered(dialog, 13), Qt::LeftButton);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Start printing at etiket #13"));
    // Active marks the labels that will be printed, the chosen one included. The blank count is
    // therefore one less than the number: 13 gives 12.
    for (const TEtikShape* cell : cells)
        QCOMPARE(cell->Active(), cell->Tag() >= 13);
    QCOMPARE(dialog.RunOptions().BlankDetails, 12);
    QVERIFY(dialog.grab().save(ShellScreenshotPath(QStringLiteral("label-start-13.png"))));

    // Opening it again starts at label 1, whatever was chosen before.
    dialog.SetReport(report.get());
    // The dialog object is used again here, so SetReport itself has to reset the start; a fresh
    // dialog would not show that.
    QCOMPARE(dialog.Start(), 1);
    for (const TEtikShape* cell : dialog.Cells())
        QVERIFY(cell->Active());
}

void TestLabelStart::rowsPerSheet_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("cells");

    QTest::newRow("2 x 10") << "" << 20;
    // Two bands of 277 leave 2770 - 554 = 2216, which is 8 rows in each of 2 columns.
    QTest::newRow("page header and footer take their rows") << "header+footer" << 16;
    QTest::newRow("title, column header and summary are not counted") << "title" << 20;
    QTest::newRow("no detail band: one row") << "no detail" << 2;
    // No cell can be drawn: no cells, OK disabled, and the dialog says why.
    QTest::newRow("detail of height 0") << "height 0" << 0;
    // The row uses a height of 2900, which would fit the bare sheet of 2970 but not the 2770
    // between the margins.
    QTest::newRow("detail taller than the page's room") << "tall" << 0;
    QTest::newRow("page of size 0") << "no paper" << 0;
}

// Starts from the 2 x 10 sheet each time and makes the one change the row names; "2 x 10" has an
// empty change and matches no branch. The bands must be altered before SetReport, which is where
// the dialog works out its cells.
void TestLabelStart::rowsPerSheet()
{
    QFETCH(QString, change);
    QFETCH(int, cells);
    TShellFixture f;
    const std::unique_ptr<TQuickRep> report = LabelReport();
    TQRBand* detail = report->Bands()->DetailBand();
    if (change == "header+footer") {
        report->CreateBand(rbPageHeader)->Size()->SetHeightValue(kLabel);
        report->CreateBand(rbPageFooter)->Size()->SetHeightValue(kLabel);
    } else if (change == "title") {
        for (TQRBandType type : {rbTitle, rbColumnHeader, rbSummary})
            report->CreateBand(type)->Size()->SetHeightValue(kLabel);
    } else if (change == "no detail") {
        // Destroying the band is what takes it out of the report; the dialog then falls back to
        // one row in each of the two columns.
        delete detail;
    } else if (change == "height 0") {
        detail->Size()->SetHeightValue(0);
    } else if (change == "tall") {
        detail->Size()->SetHeightValue(2900);
    } else if (change == "no paper") {
        report->Page()->SetValue(TQRPage::WidthIndex, 0);
        report->Page()->SetValue(TQRPage::LengthIndex, 0);
    }
    TfrmEtiket dialog(ApplicationOwner());
    dialog.SetReport(report.get());
    QCOMPARE(dialog.Cells().size(), cells);
    QCOMPARE(dialog.btnOk->isEnabled(), cells > 0);
    // The dialog is never shown in this test, so isVisible would be false in any case; isVisibleTo
    // asks whether the label would appear if the dialog did.
    QCOMPARE(dialog.lbNoLabels->isVisibleTo(&dialog), cells == 0);
    // Enter is OK only when OK can be pressed.
    QTest::keyClick(&dialog, Qt::Key_Return);
    // With OK disabled the key must leave the result at mrNone, as any other value would close a
    // modal dialog.
    QCOMPARE(dialog.ModalResult(), cells > 0 ? int(mrOk) : int(mrNone));
}

void TestLabelStart::smallPageGetsAWiderDialog()
{
    TShellFixture f;
    const std::unique_ptr<TQuickRep> report = LabelReport();
    report->Page()->SetPaperSize(QRTypes::Custom);
    report->Page()->SetValue(TQRPage::WidthIndex, 500);
    TfrmEtiket dialog(ApplicationOwner());
    dialog.SetReport(report.get());
    QCOMPARE(dialog.width(), TfrmEtiket::kMinWidth);
    QVERIFY(dialog.PLeft->width() > 0 && dialog.PRight->width() > 0);
    // One pixel of slack for halving an odd width.
    QVERIFY(std::abs(dialog.Paper->geometry().center().x() - dialog.width() / 2) <= 1);
    // The bottom right corner is the one that would fall outside if the dialog were too narrow or
    // too low for its buttons.
    for (const QPushButton* button : {dialog.btnOk, dialog.btnCancel, dialog.btnHelp})
        QVERIFY(dialog.rect().contains(button->mapTo(&dialog, button->rect().bottomRight())));
}

void TestLabelStart::labelRunFromLabelThirteen()
{
    LabelFixture f;
    // Taken before the run, as the later comparison needs the untouched report.
    const QByteArray before = f.Stream();
    QImage page;
    const QList<LabelFixture::Run> runs = f.Preview(13, &page);
    QVERIFY2(f.dialogs.Problems().isEmpty(), qPrintable(f.dialogs.Problems().join('\n')));

    // Every record once, in order, from label 13 on: 8 on the first sheet, the rest after.
    QStringList printed;
    for (const LabelFixture::Run& run : runs)
        printed.append(run.text);
    QCOMPARE(printed, f.all);
    const double columnWidth = (2100 - 2 * kMargin) / 2;
    for (int k = 0; k < runs.size(); ++k) {
        // The label's place counted from 0 across all sheets, the 12 blank ones included. The
        // first record has position 12: page 1, column 1, row 2, so left 1050 and top 654. The
        // ninth has position 20: page 2, column 0, row 0. The divisions are whole-number ones and
        // drop the rest.
        const int position = 12 + k;
        QCOMPARE(runs.at(k).page, position / 20 + 1);
        const int column = position % 20 / 10;
        const int row = position % 10;
        QVERIFY(std::abs(runs.at(k).rect.left() - (kMargin + column * columnWidth)) < 10);
        QVERIFY(std::abs(runs.at(k).rect.top() - (kMargin + row * kLabel)) < 10);
    }
    QVERIFY(page.save(ShellScreenshotPath(QStringLiteral("label-run-page1.png"))));

    // The report is as it was, and not marked modified.
    QCOMPARE(f.Stream(), before);
    QVERIFY(!f.form->Modified);
    QCOMPARE(f.form->Report->Bands()->DetailBand()->ParentReport(), f.form->Report.data());
}

void TestLabelStart::startingAtOnePrintsAsWithoutTheDialog()
{
    LabelFixture f;
    const QList<LabelFixture::Run> fromOne = f.Preview(1);
    // Switches the label dialog off for the second run of the same report, so just the preview
    // needs an answer.
    f.form->Report->SetTag(0);
    QList<LabelFixture::Run> plain;
    f.dialogs.AnswerModal(
        mrCancel,
        [&](QWidget* window) {
            plain = LabelFixture::Runs(qobject_cast<TQRPreview*>(window)->Pages());
        },
        QStringLiteral("QRPreview"));
    f.main->KelPreviewClick();
    QVERIFY2(f.dialogs.Problems().isEmpty(), qPrintable(f.dialogs.Problems().join('\n')));
    QCOMPARE(fromOne.size(), f.all.size());
    QCOMPARE(fromOne.size(), plain.size());
    for (int k = 0; k < plain.size(); ++k) {
        QCOMPARE(fromOne.at(k).page, plain.at(k).page);
        QCOMPARE(fromOne.at(k).text, plain.at(k).text);
        // Compared exactly, without the 1 mm slack used elsewhere: both runs lay out the same
        // report, so starting at 1 must not shift anything.
        QCOMPARE(fromOne.at(k).rect, plain.at(k).rect);
    }
}

void TestLabelStart::cancelPrintsNothing()
{
    LabelFixture f;
    const QByteArray before = f.Stream();
    // The empty function means there is nothing to do in the dialog before it is cancelled.
    f.dialogs.AnswerModal(mrCancel, {}, QStringLiteral("frmEtiket"));
    f.main->KelPrintClick();
    // No preview, printer or file dialog follows.
    QVERIFY2(f.dialogs.Problems().isEmpty(), qPrintable(f.dialogs.Problems().join('\n')));
    // The one request is the label dialog itself. FPrinting must be down again too, so that a
    // cancelled run does not leave the window in its printing state.
    QCOMPARE(f.dialogs.Requests().size(), 1);
    QCOMPARE(f.Stream(), before);
    QVERIFY(!f.main->FPrinting);
}

QTEST_MAIN(TestLabelStart)
#include "tst_labelstart.moc"
