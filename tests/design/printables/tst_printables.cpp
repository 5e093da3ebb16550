/*
 * Checks the report printables through their public calls, by painting into small images, by
 * streaming to text and binary, and by grabbing a whole page. A header divides its width into
 * columns by percentages; a line and a footer linked to it draw the same table in other bands, and
 * the line's printing advances a row colour state kept in the header. Table tests start from
 * makeTable(), while the page screenshots use makeShowcase(), which adds the same printables to a
 * shared report fixture. The remaining tests cover text that blanks repeated values between
 * Prepare and Unprepare, and the label that shows a band's name.
 */
#include "design/kelcomps.h"
#include "design/qrheader.h"
#include "design/qrname.h"
#include "design/regclasses.h"
#include "platform/components/objecttext.h"
#include "platform/components/reader.h"
#include "platform/components/writer.h"
#include "reportfixture.h"

#include <QtTest>

// Qt Test runs the private slots in the order they are declared, with initTestCase first. A slot
// named like a test plus _data supplies the rows for that test, which then runs once per row.
class TestPrintables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void columnBoundaries_data();
    void columnBoundaries();
    void columnsAcceptEitherSeparator();
    void colourFillsExcludeEachOther();
    void rowColoursAlternateAndStartFreshEachRun();
    void colourHeaderIgnoresRowAndColumnColours();
    void autoColumns();
    void autoColumnsWriteAPointInAnyLocale();
    void linkTakesOverGeometry();
    void destroyingTheHeaderUnlinks();
    void headerReferenceMustBeAHeaderOfTheSameOwner();
    void repeatedValuesPrintOnce_data();
    void repeatedValuesPrintOnce();
    void bandNameLabel_data();
    void bandNameLabel();
    void ownPrintablesRoundTrip();
    void screenshotOfEveryControl();

private:
    // A linked header, line and footer with the report they were created in. The report is passed
    // to the three as owner, so they are held as plain pointers and are valid only while it lives.
    // The unique_ptr makes the struct movable but not copyable.
    struct Table
    {
        std::unique_ptr<TQuickRep> report;
        TQrHeader* header;
        TQrLine* line;
        TQrFooter* footer;
    };
    static Table makeTable();
    static std::unique_ptr<TQuickRep> makeShowcase();
};

void TestPrintables::initTestCase()
{
    // The streaming tests build objects from class names found in the stream, such as TQrLine, so
    // the classes are registered once before any test runs.
    RegisterKelStartupClasses();
}

// Builds the smallest complete table. The header is 200 wide, so one percent is two pixels, which
// keeps the expected numbers elsewhere easy to check: 25 percent is x 50.
TestPrintables::Table TestPrintables::makeTable()
{
    Table t;
    t.report = std::make_unique<TQuickRep>();
    TQuickRep* r = t.report.get();
    TQRBand* top = r->CreateBand(rbColumnHeader);
    // The band is 30 high and the header 20, leaving the 10 pixels by which linkTakesOverGeometry
    // expects Realign to move the header down.
    top->SetBounds(0, 0, 0, 30);
    TQRBand* detail = r->CreateBand(rbDetail);
    detail->SetBounds(0, 0, 0, 20);
    TQRBand* bottom = r->CreateBand(rbSummary);
    t.header = new TQrHeader(r);
    t.header->SetName(QStringLiteral("QrHeader1"));
    t.header->SetParent(top);
    t.header->SetBounds(0, 0, 200, 20);
    t.line = new TQrLine(r);
    t.line->SetName(QStringLiteral("QrLine1"));
    // The line gets a parent and a header but no bounds, so the geometry tests can tell what it
    // took from each.
    t.line->SetParent(detail);
    t.line->SetHeader(t.header);
    t.footer = new TQrFooter(r);
    t.footer->SetName(QStringLiteral("QrFooter1"));
    t.footer->SetParent(bottom);
    t.footer->SetHeader(t.header);
    return t;
}

void TestPrintables::columnBoundaries_data()
{
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QList<int>>("boundaries");
    QTest::newRow("two entries, three columns") << "25;75" << QList<int>{0, 50, 150, 200};
    QTest::newRow("one entry") << "12.5" << QList<int>{0, 25, 200};
    QTest::newRow("half goes to the even 0") << "0.25" << QList<int>{0, 0, 200};
    QTest::newRow("one and a half goes to 2") << "0.75" << QList<int>{0, 2, 200};
    QTest::newRow("an entry that is no number is 0") << "x;50" << QList<int>{0, 0, 100, 200};
    QTest::newRow("an empty text is one column") << "" << QList<int>{0, 200};
    QTest::newRow("a trailing separator adds nothing") << "50;" << QList<int>{0, 100, 200};
    // A separator ends an entry, so two of them make two empty entries worth 0 and three columns,
    // whereas the text after the last separator counts only if there is some.
    QTest::newRow("two lone separators") << ";;" << QList<int>{0, 0, 0, 200};
    // The result is held at INT_MAX rather than at the header's width, so boundaries need not
    // ascend: here the inner one lies beyond the closing 200.
    QTest::newRow("a huge value cannot overflow") << "1e300" << QList<int>{0, INT_MAX, 200};
}

void TestPrintables::columnBoundaries()
{
    QFETCH(QString, columns);
    QFETCH(QList<int>, boundaries);
    Table t = makeTable();
    t.header->SetColumns(columns);
    // Boundaries include both outer edges, so there is one more of them than there are columns.
    QCOMPARE(t.header->ColumnCount(), int(boundaries.size()) - 1);
    for (int i = 0; i < boundaries.size(); ++i)
        QCOMPARE(t.header->ColumnPos(i), boundaries.at(i));
}

void TestPrintables::columnsAcceptEitherSeparator()
{
    Table t = makeTable();
    // The comma is a decimal sign here, not a list separator: 12,5 percent of 200 is 25, and 50.0
    // percent is 100.
    t.header->SetColumns(QStringLiteral("12,5;50.0"));
    QCOMPARE(t.header->ColumnPos(1), 25);
    QCOMPARE(t.header->ColumnPos(2), 100);
    // A header without width divides nothing by zero.
    t.header->Size()->SetWidthValue(0);
    QCOMPARE(t.header->ColumnPos(1), 0);
    t.line->SetAutoColumns(true);
    QImage image(50, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    // Nothing is compared after this call; the test only needs the painting to return with a width
    // of 0 in both the header and the target rectangle.
    t.line->Paint(painter, QRectF(0, 0, 0, 20), QString(), 1.0, TQRPaintMode::Print);
}

void TestPrintables::colourFillsExcludeEachOther()
{
    Table t = makeTable();
    t.header->SetColumnColors(true);
    t.header->SetLineColors(true);
    QVERIFY(!t.header->ColumnColors());
    // Switching one fill on switches the other off, whichever came first, so the exclusion is
    // tried in both directions.
    t.header->SetColumnColors(true);
    QVERIFY(!t.header->LineColors());
    QCOMPARE(t.header->ColumnColor(1), t.header->ColumnColor1());
    QCOMPARE(t.header->ColumnColor(2), t.header->ColumnColor2());
}

// The first printed row takes the second colour. This fits a state that starts at 1 and flips
// before the fill: 2 is aqua, 1 is yellow, 2 is aqua again.
void TestPrintables::rowColoursAlternateAndStartFreshEachRun()
{
    Table t = makeTable();
    t.header->SetLineColor1(clYellow);
    t.header->SetLineColor2(clAqua);
    t.header->SetLineColors(true);
    QImage image(200, 20, QImage::Format_RGB32);
    auto printRow = [&] {
        QPainter painter(&image);
        t.line->Paint(painter, QRectF(0, 0, 200, 20), QString(), 1.0, TQRPaintMode::Print);
        // x 50 is the middle of the first column, away from the line that the default columns put
        // at x 100.
        return TColor::FromQColor(image.pixelColor(50, 10));
    };
    // Three rows leave the state at 2, so without the reset in Prepare the second run would begin
    // with yellow and fail. An even number of rows would not show this.
    for (int run = 0; run < 2; ++run) {
        t.header->Prepare();
        QCOMPARE(printRow(), clAqua);
        QCOMPARE(printRow(), clYellow);
        QCOMPARE(printRow(), clAqua);
    }
    // The design surface shows the first row colour and advances nothing.
    QPainter painter(&image);
    t.line->Paint(painter, QRectF(0, 0, 200, 20), QString(), 1.0, TQRPaintMode::Design);
    painter.end();
    QCOMPARE(TColor::FromQColor(image.pixelColor(50, 10)), clYellow);
    // The state is still 2 from the last printed row although the design paint showed colour 1, so
    // that paint neither reads nor changes it.
    QCOMPARE(t.header->LineColorState(), 2);
}

void TestPrintables::colourHeaderIgnoresRowAndColumnColours()
{
    Table t = makeTable();
    t.header->SetHeaderStyle(TQrHeader::hsColor);
    t.header->SetHeaderColor(clSilver);
    // Column colours are switched on with red for the first column, so silver at x 50 proves that
    // the header style wins over them.
    t.header->SetColumnColors(true);
    t.header->SetColumnColor1(clRed);
    t.header->Frame()->SetDrawLeft(true);
    t.header->LineVertPen()->SetColor(clBlue);
    QImage image(200, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    t.header->Paint(painter, QRectF(0, 0, 200, 20), QString(), 1.0, TQRPaintMode::Design);
    painter.end();
    QCOMPARE(TColor::FromQColor(image.pixelColor(50, 10)), clSilver);
    // No columns were set in this test, so the line at half the width comes from the header's
    // default columns.
    QCOMPARE(TColor::FromQColor(image.pixelColor(100, 10)), clBlue); // the column line
    QCOMPARE(TColor::FromQColor(image.pixelColor(0, 10)), clBlack);  // the frame
}

// AutoColumns acts as a trigger: setting it to either value recomputes the header's columns from
// the labels in the band, and it reads back as false.
void TestPrintables::autoColumns()
{
    Table t = makeTable();
    TQRCustomBand* band = t.line->ParentBand();
    t.line->SetBounds(0, 0, 200, 20);
    // The labels are added out of order on purpose, because the columns have to come out sorted by
    // position.
    for (int left : {10, 110, 60}) {
        auto* label = new TQRLabel(t.report.get());
        label->SetAutoSize(false);
        label->SetParent(band);
        label->SetBounds(left, 2, 30, 17);
    }
    t.line->SetAutoColumns(true);
    QVERIFY(!t.line->AutoColumns());
    // The leftmost label opens the first column and gives no entry. The others count from their
    // left edge less the margin of 4: (60 - 4) / 200 is 28 percent and (110 - 4) / 200 is 53
    // percent.
    QCOMPARE(t.header->Columns(), QStringLiteral("28.000;53.000"));
    auto* more = new TQRLabel(t.report.get());
    more->SetAutoSize(false);
    more->SetParent(band);
    more->SetBounds(14, 2, 30, 17);
    t.line->SetAutoColumns(false);
    // The new label at 14 is now second from the left and adds (14 - 4) / 200, which is 5 percent;
    // the label at 10 still gives no entry.
    QCOMPARE(t.header->Columns(), QStringLiteral("5.000;28.000;53.000"));
    t.line->SetColumnLeft(-3);
    // A negative margin is not taken over; the value stays at the 4 used in the percentages above.
    QCOMPARE(t.line->ColumnLeft(), 4);
}

void TestPrintables::autoColumnsWriteAPointInAnyLocale()
{
    // A default-constructed QLocale copies the current default, so it has to be taken before
    // setDefault changes that for the whole process.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Table t = makeTable();
    t.line->SetBounds(0, 0, 200, 20);
    for (int left : {10, 35}) {
        auto* label = new TQRLabel(t.report.get());
        label->SetParent(t.line->ParentBand());
        label->SetBounds(left, 2, 30, 17);
    }
    t.line->SetAutoColumns(true);
    // (35 - 4) / 200 is 15.5 percent, written with a point although the German locale uses a
    // comma. Reading it back gives 31 pixels.
    QCOMPARE(t.header->Columns(), QStringLiteral("15.500"));
    QCOMPARE(t.header->ColumnPos(1), 31);
    t.header->SetColumns(QStringLiteral("15,5"));
    QCOMPARE(t.header->ColumnPos(1), 31);
    QLocale::setDefault(saved);
}

void TestPrintables::linkTakesOverGeometry()
{
    Table t = makeTable();
    QCOMPARE(t.line->Left(), t.header->Left());
    QCOMPARE(t.line->Width(), 200);
    QCOMPARE(t.line->Height(), 20); // the detail band's height
    QCOMPARE(t.line->Top(), 0);
    // The header sits on the bottom of its band.
    t.header->Realign();
    // The band's height of 30 less the header's 20.
    QCOMPARE(t.header->Top(), 10);
    // A header of another report is refused.
    TQuickRep other;
    auto* foreign = new TQrHeader(&other);
    // The refused call leaves the existing link in place instead of clearing it.
    t.footer->SetHeader(foreign);
    QCOMPARE(t.footer->Header(), t.header);
}

void TestPrintables::destroyingTheHeaderUnlinks()
{
    Table t = makeTable();
    // The header dies before the report that owns it, so the report must forget it too. t.header
    // dangles from here on and must not be used.
    delete t.header;
    QVERIFY(!t.line->Header());
    QVERIFY(!t.footer->Header());
    // Without a header a line draws no table and its adjustment does nothing.
    QImage image(200, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    t.line->Paint(painter, QRectF(0, 0, 200, 20), QString(), 1.0, TQRPaintMode::Print);
    t.line->Adjust();
}

void TestPrintables::headerReferenceMustBeAHeaderOfTheSameOwner()
{
    // Line1 names an object of the wrong class, a label. Line2 names a real header, but one that
    // belongs to another report. Both references must end up null.
    const QByteArray text = "object R: TQuickRep\n"
                            "  object B: TQRBand\n"
                            "    object L1: TQRLabel\n    end\n"
                            "    object Line1: TQrLine\n      Header = L1\n    end\n"
                            "    object Line2: TQrLine\n      Header = Other.H1\n    end\n"
                            "  end\n"
                            "end\n";
    TQuickRep other;
    other.SetName(QStringLiteral("Other"));
    auto* foreign = new TQrHeader(&other);
    foreign->SetName(QStringLiteral("H1"));
    // Lets the reader resolve the name Other, so that Line2 is turned down for its header's owner
    // and not merely because the name was not found.
    const auto previous = SetFindGlobalComponent([&](const QString& name) -> TComponent* {
        return name.compare(QLatin1String("Other"), Qt::CaseInsensitive) == 0 ? &other : nullptr;
    });
    TQuickRep report;
    TReader reader(ObjectTextToBinary(text));
    // Marking errors as handled lets the reading go on to the end, so both lines can be examined.
    reader.OnError = [](TReader&, const QString&, bool& handled) { handled = true; };
    reader.ReadRootComponent(&report);
    // Put back before the comparisons, because a failing QCOMPARE returns at once and the hook
    // refers to the local report.
    SetFindGlobalComponent(previous);
    QCOMPARE(
        qobject_cast<TQrLine*>(report.FindComponent(QStringLiteral("Line1"))->object())->Header(),
        nullptr);
    QCOMPARE(
        qobject_cast<TQrLine*>(report.FindComponent(QStringLiteral("Line2"))->object())->Header(),
        nullptr);
}

void TestPrintables::repeatedValuesPrintOnce_data()
{
    QTest::addColumn<bool>("printDuplicates");
    QTest::addColumn<QStringList>("printed");
    // The whole value counts, with case: SMITH after Smith is another value.
    QTest::newRow("repeats are blank")
        << false << QStringList{"Smith", "SMITH", "Jones", "", "Smith"};
    // The input is Smith, SMITH, Jones, Jones, Smith. Only the second Jones repeats the value just
    // before it; the last Smith prints in both cases because earlier values are not remembered.
    QTest::newRow("print duplicates")
        << true << QStringList{"Smith", "SMITH", "Jones", "Jones", "Smith"};
}

void TestPrintables::repeatedValuesPrintOnce()
{
    QFETCH(bool, printDuplicates);
    QFETCH(QStringList, printed);
    TKelQrDbText text;
    text.SetPrintDuplicates(printDuplicates);
    int userCalls = 0;
    text.OnPrint = [&](TQRPrintable*, QString&) { ++userCalls; };
    for (int run = 0; run < 2; ++run) {
        // Each run must forget the last value. Both runs start and end with Smith, so a value left
        // over would blank the first row of the second run.
        text.Prepare();
        QStringList result;
        // The loop variable is a copy because DoPrint changes its argument in place, blanking a
        // repeat.
        for (QString value : {"Smith", "SMITH", "Jones", "Jones", "Smith"}) {
            text.DoPrint(value);
            result << value;
        }
        text.Unprepare();
        QCOMPARE(result, printed);
        QCOMPARE(text.LastValue(), QString());
    }
    // Five values in two runs: the user's handler is called for blanked repeats as well.
    QCOMPARE(userCalls, 10);
    // After the run the user's handler is back on its own.
    QString value = QStringLiteral("x");
    text.DoPrint(value);
    QCOMPARE(userCalls, 11);
    // A user's handler that changes the value has the changed value compared; values that
    // differ only after 255 characters are different.
    text.OnPrint = [](TQRPrintable*, QString& v) { v = v.left(300); };
    text.Prepare();
    QString a = QString(256, u'a');
    // Both strings are 256 characters long and differ only in the last one, so a comparison cut at
    // 255 would blank b. The handler's limit of 300 leaves them whole.
    QString b = QString(255, u'a') + u'b';
    text.DoPrint(a);
    text.DoPrint(b);
    QCOMPARE(b, QString(255, u'a') + u'b');
    text.Unprepare();
}

// The contrast depends on how many of the three colour bytes are light: two or three give black,
// one gives silver, none gives white. C8 counts as light and 40 does not.
void TestPrintables::bandNameLabel_data()
{
    QTest::addColumn<qint32>("background");
    QTest::addColumn<qint32>("contrast");
    QTest::newRow("white band, black name") << qint32(0xFFFFFF) << qint32(0x000000);
    QTest::newRow("two light bytes, black") << qint32(0x00C8C8) << qint32(0x000000);
    QTest::newRow("one light byte, silver") << qint32(0x0000FF) << qint32(0xC0C0C0);
    QTest::newRow("dark band, white name") << qint32(0x404040) << qint32(0xFFFFFF);
    QTest::newRow("system colours resolve first") << qint32(0x8000000F) << qint32(0x000000);
}

void TestPrintables::bandNameLabel()
{
    QFETCH(qint32, background);
    QFETCH(qint32, contrast);
    QCOMPARE(TQRName::ContrastColor(TColor(background)).Value(), contrast);
    TQuickRep report;
    TQRBand* band = report.CreateBand(rbDetail);
    band->SetName(QStringLiteral("DetailBand1"));
    band->SetColor(TColor(background));
    auto* name = new TQRName(band);
    QCOMPARE(name->Font()->Name(), QStringLiteral("Arial"));
    QCOMPARE(name->Left(), 10);
    name->SetParent(band);
    // grab() renders the label, so position, caption and colour are checked as they stand after a
    // paint.
    name->grab();
    QCOMPARE(name->pos(), QPoint(4, 4));
    QCOMPARE(name->Caption(), QStringLiteral("DetailBand1"));
    QCOMPARE(name->Font()->Color().Value(), contrast);
    band->SetName(QStringLiteral("Renamed"));
    // The label is painted again before its caption is compared with the band's new name.
    name->grab();
    QCOMPARE(name->Caption(), QStringLiteral("Renamed"));
}

// Writes a report, reads it into an empty one and writes that again. Equal bytes also cover
// properties that are not checked one by one.
void TestPrintables::ownPrintablesRoundTrip()
{
    Table t = makeTable();
    t.header->SetColumns(QStringLiteral("30;60"));
    t.header->SetLineColors(true);
    t.header->SetLineColor1(TColor(0x00FFFF));
    t.header->SetHeaderStyle(TQrHeader::hsColor);
    t.header->LineVertPen()->SetStyle(TPen::psDot);
    t.line->SetColumnLeft(6);
    auto* dbText = new TKelQrDbText(t.report.get());
    dbText->SetName(QStringLiteral("KelQrDbText1"));
    dbText->SetParent(t.line->ParentBand());
    dbText->SetPrintDuplicates(true);
    QByteArray binary;
    TWriter(binary).WriteRootComponent(t.report.get());
    const QByteArray text = ObjectBinaryToText(binary);
    // The link is stored as the header's name, and the copy has to turn it back into a pointer to
    // its own header.
    QVERIFY(text.contains("Header = QrHeader1"));
    QVERIFY(text.contains("Columns = '30;60'"));
    QVERIFY(text.contains("LineVertPen.Style = psDot"));
    // AutoColumns is not stored; its result is already in Columns.
    QVERIFY(!text.contains("AutoColumns"));
    TQuickRep copy;
    TReader(binary).ReadRootComponent(&copy);
    QByteArray again;
    TWriter(again).WriteRootComponent(&copy);
    QCOMPARE(again, binary);
    auto* line = qobject_cast<TQrLine*>(copy.FindComponent(QStringLiteral("QrLine1"))->object());
    QCOMPARE(line->Header()->Name(), QStringLiteral("QrHeader1"));
    QCOMPARE(line->ColumnLeft(), 6);
    // The colour state is 1 in a freshly read header, the value from which the first printed row
    // flips to the second colour.
    QCOMPARE(line->Header()->LineColorState(), 1);
}

std::unique_ptr<TQuickRep> TestPrintables::makeShowcase()
{
    auto report = reportfixture::makeEverything();
    TQuickRep* r = report.get();
    TQRBand* columns = r->Bands()->ColumnHeaderBand();
    TQRBand* detail = r->Bands()->DetailBand();
    TQRBand* summary = r->Bands()->SummaryBand();
    auto* header = new TQrHeader(r);
    header->SetName(QStringLiteral("QrHeader1"));
    header->SetParent(columns);
    header->SetBounds(0, 0, columns->width(), columns->height());
    header->SetColumns(QStringLiteral("36;72"));
    header->SetHeaderStyle(TQrHeader::hsColor);
    header->SetHeaderColor(TColor(0xF0E0D0));
    header->Frame()->SetDrawTop(true);
    header->Frame()->SetDrawBottom(true);
    header->Frame()->SetDrawLeft(true);
    header->Frame()->SetDrawRight(true);
    header->LineColors();
    // Position 0 puts the header beneath the band's other printables, so that its fill does not
    // cover their text. The line in the detail band is treated the same way.
    columns->SetChildOrder(header, 0);
    auto* line = new TQrLine(r);
    line->SetName(QStringLiteral("QrLine1"));
    line->SetParent(detail);
    line->SetHeader(header);
    detail->SetChildOrder(line, 0);
    header->SetLineColors(true);
    header->SetLineColor1(TColor(0xF8FCFF));
    auto* footer = new TQrFooter(r);
    footer->SetName(QStringLiteral("QrFooter1"));
    footer->SetParent(summary);
    footer->SetHeader(header);
    // Left and width are kept as the link set them; only the top and the height are replaced.
    footer->SetBounds(footer->Left(), 0, footer->Width(), 4);
    auto* kelText = new TKelQrDbText(r);
    kelText->SetName(QStringLiteral("KelQrDbText1"));
    kelText->SetParent(detail);
    kelText->SetDataField(QStringLiteral("Country"));
    kelText->SetBounds(470, 78, 120, 17);
    // Text on the table row lets the row colour through, as a table layout would have it.
    for (TQRCustomBand* band :
         {static_cast<TQRCustomBand*>(detail), static_cast<TQRCustomBand*>(columns)})
        for (QObject* child : band->children())
            if (auto* printable = qobject_cast<TQRPrintable*>(child))
                printable->SetTransparent(true);
    // The band-name label, as the design window adds it when band names are shown; on the title
    // band only, where it stands clear of the printables.
    TQRBand* title = r->Bands()->TitleBand();
    auto* name = new TQRName(title);
    name->SetParent(title);
    return report;
}

void TestPrintables::screenshotOfEveryControl()
{
    const auto report = makeShowcase();
    const QImage page = report->grab().toImage();
    QCOMPARE(page.size(), QSize(794, 1123));
    const QString folder = QStringLiteral(KEL_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/report-every-control.png");
    QVERIFY(page.save(file));
    // The page is paper: white outside the bands, ink where the title is.
    QCOMPARE(page.pixelColor(5, 1100), QColor(Qt::white));
    const QRect title = report->Bands()->TitleBand()->geometry();
    // Searches a single pixel row, 22 below the top of the title band, and stops at the first dark
    // pixel.
    bool ink = false;
    for (int x = title.left(); x < title.right() && !ink; ++x)
        ink = page.pixelColor(x, title.top() + 22).lightness() < 100;
    QVERIFY(ink);
    // The zoom changes only after the size and pixel checks, whose numbers hold for the initial
    // zoom.
    report->SetZoom(150);
    QVERIFY(
        report->grab().toImage().save(folder + QStringLiteral("/report-every-control-150.png")));
    qInfo("Screenshot: %s", qPrintable(file));
}

// Supplies main(). The moc output is included below because the Q_OBJECT class is declared in a
// source file and not in a header.
QTEST_MAIN(TestPrintables)
#include "tst_printables.moc"
