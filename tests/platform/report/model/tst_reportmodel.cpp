/*
 * Checks the report objects in memory, without streaming or printing them: names of colours and
 * character sets, font sizes, units, page and band geometry, links between objects, and the
 * reading of rich text. Tests that need a report build their own, either an empty TQuickRep or the
 * filled one from reportfixture, change it through its setters and read back what follows from the
 * change. Positions exist twice, as exact values in tenths of a millimetre and as whole pixels
 * derived from them at 96 per inch, and many of the checks are about keeping the two in step.
 * Other checks pin what happens to input out of range and to links that would form a loop or whose
 * target is deleted.
 */
#include "reportfixture.h"

#include "platform/components/identconsts.h"
#include "platform/report/qrunits.h"
#include "platform/richtext/rtfreader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

class TestReportModel : public QObject
{
    Q_OBJECT

private slots:
    void colorIdentifiers_data();
    void colorIdentifiers();
    void charsetTable();
    void fontSizeFollowsHeight_data();
    void fontSizeFollowsHeight();
    void sizeInReportUnits_data();
    void sizeInReportUnits();
    void pixelsKeepExactValues();
    void zoomRescalesTheReport();
    void bandsStackInTypeOrder();
    void paperSizeAndOrientation();
    void columnsAndDegenerateValues();
    void referencesClearWhenDestroyed();
    void childBandsNeverLoop();
    void subDetailMastersNeverLoop();
    void hasChildKeepsTheChainLinked();
    void fontFollowsTheParent();
    void bandsObjectCreatesAndFrees();
    void designTexts();
    void statusUnitNames();
    void richTextReading_data();
    void richTextReading();
};

// Red is the lowest byte of a colour value, so 0x0000FF is red and not blue. The rows cover plain
// colours, system colours and the two special values.
void TestReportModel::colorIdentifiers_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QString>("ident");
    QTest::newRow("plain colours are $00BBGGRR") << qint32(0x0000FF) << "clRed";
    QTest::newRow("aliases give the canonical name") << qint32(0xC0C0C0) << "clSilver";
    // With the high bit set the value is negative as a qint32: 0x80000008 is -2147483640.
    // Comparing as qint32 on both sides keeps the sign from mattering.
    QTest::newRow("system colours have the high bit") << qint32(0x80000008) << "clWindowText";
    QTest::newRow("button face is system colour 15") << qint32(0x8000000F) << "clBtnFace";
    QTest::newRow("clNone") << qint32(0x1FFFFFFF) << "clNone";
    QTest::newRow("clDefault") << qint32(0x20000000) << "clDefault";
}

void TestReportModel::colorIdentifiers()
{
    QFETCH(qint32, value);
    QFETCH(QString, ident);
    // The table of names is found by the type of the colour, so the types have to be registered
    // before the lookup.
    RegisterGraphicsTypes();
    const TIdentTable* table = FindIntegerConsts(QMetaType::fromType<TColor>());
    QVERIFY(table);
    // An unknown value gives an empty name, which then shows up as a mismatch in the row.
    QCOMPARE(table->identOf(value).value_or(QString()), ident);
    // The way back is tried in upper case, because names are matched without regard to case. The
    // fallback -1 is the value of none of the rows, so a name that is not found cannot pass by
    // chance.
    QCOMPARE(IdentToColor(ident.toUpper()).value_or(TColor(-1)).Value(), value);
}

void TestReportModel::charsetTable()
{
    const QStringList names = CharsetIdentNames();
    // The first and last names pin the order of the list, which is that of the table and not
    // alphabetical: OEM_CHARSET comes last.
    QCOMPARE(names.first(), QStringLiteral("ANSI_CHARSET"));
    QCOMPARE(names.last(), QStringLiteral("OEM_CHARSET"));
    QCOMPARE(IdentToCharset(QStringLiteral("russian_charset"))->Value(), quint8(204));
    QCOMPARE(IdentToCharset(QStringLiteral("EASTEUROPE_CHARSET"))->Value(), quint8(238));
    QVERIFY(!IdentToCharset(QStringLiteral("NO_CHARSET")));
    QCOMPARE(CharsetToIdent(TFontCharset(DEFAULT_CHARSET)).value(),
             QStringLiteral("DEFAULT_CHARSET"));
    // A value without a name gives an empty result and not a number as text, just as an unknown
    // name gives no value above.
    QVERIFY(!CharsetToIdent(TFontCharset(99)));
    // A colour converts to what Qt paints with.
    QCOMPARE(TColor(0x00FF8040).ToQColor(), QColor(0x40, 0x80, 0xFF));
    // System colours turn into fixed colours, here white for the window. clNone becomes fully
    // transparent, so painting with it leaves no mark.
    QCOMPARE(clWindow.ToQColor(), QColor(Qt::white));
    QCOMPARE(clNone.ToQColor().alpha(), 0);
}

// A negative height is the character height in pixels at 96 per inch, and a point is 1/72 inch, so
// size = -height * 72 / 96, rounded. For -11 that is 8.25, which gives 8; for -13 it is 9.75,
// which gives 10.
void TestReportModel::fontSizeFollowsHeight_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("size");
    // Pairs seen in real report files.
    QTest::newRow("-11 is 8 points") << -11 << 8;
    QTest::newRow("-13 is 10 points") << -13 << 10;
    QTest::newRow("-15 is 11 points") << -15 << 11;
    QTest::newRow("-19 is 14 points") << -19 << 14;
    QTest::newRow("-27 is 20 points") << -27 << 20;
}

void TestReportModel::fontSizeFollowsHeight()
{
    QFETCH(int, height);
    QFETCH(int, size);
    TFont font;
    // A new font starts with these defaults, before the row sets its height.
    QCOMPARE(font.Name(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(font.Size(), 8);
    font.SetHeight(height);
    QCOMPARE(font.Size(), size);
    // Setting the size goes the other way and computes a height, which is rounded too. 10 points
    // are 13.33 pixels; a height of 13 still reads back as 10, so the size survives the detour.
    font.SetSize(size);
    QCOMPARE(font.Size(), size);
    // The substitute is a separate lookup for a family by name; the name kept in the font is still
    // the one from the report.
    QCOMPARE(TFont::SubstituteFamily(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
}

// Each row gives a number in the report's unit and the same length in tenths of a millimetre. An
// inch is 254 of these, so 96 pixels, 1 inch and 10 characters all come to 254.
void TestReportModel::sizeInReportUnits_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("tenthMM");
    QTest::newRow("millimetres") << int(QRTypes::MM) << 10.0 << 100.0;
    QTest::newRow("inches") << int(QRTypes::Inches) << 1.0 << 254.0;
    QTest::newRow("pixels at 96 per inch") << int(QRTypes::Pixels) << 96.0 << 254.0;
    QTest::newRow("native is tenths of a millimetre") << int(QRTypes::Native) << 37.5 << 37.5;
    QTest::newRow("characters are tenths of an inch across")
        << int(QRTypes::Characters) << 10.0 << 254.0;
}

void TestReportModel::sizeInReportUnits()
{
    QFETCH(int, units);
    QFETCH(double, left);
    QFETCH(double, tenthMM);
    TQuickRep report;
    // The unit is set first because SetLeft takes its number in the unit of the report: 10 means
    // 100 tenths in millimetres but 2540 in inches.
    report.SetUnits(TQRUnit(units));
    TQRBand* band = report.CreateBand(rbDetail);
    // The report is given as owner and the band as parent: the owner takes care of the lifetime,
    // the parent of the place on the page.
    auto* label = new TQRLabel(&report);
    label->SetParent(band);
    label->Size()->SetLeft(left);
    QCOMPARE(double(label->Size()->LeftValue()), tenthMM);
    QCOMPARE(label->Size()->Left(), left);
    // Pixels are rounded to the nearest and not cut off: 100 tenths are 37.8 pixels and give 38.
    QCOMPARE(label->Left(), int(std::lround(tenthMM * 96 / 254)));
}

void TestReportModel::pixelsKeepExactValues()
{
    TQuickRep report;
    TQRBand* band = report.CreateBand(rbDetail);
    auto* label = new TQRLabel(&report);
    label->SetParent(band);
    // With automatic sizing on, the label could take its width from its text and the values below
    // would not hold.
    label->SetAutoSize(false);
    // A value read from a file, not re-derivable from its pixels to the last digit.
    label->Size()->SetValues(44.979166666666670000L, 1277.9375L, 0.0L, 179.916666666666700000L);
    // The values are height, left, top and width, in that order. 1277.9375 * 96 / 254 is 483 and
    // 179.9167 * 96 / 254 is 68.
    QCOMPARE(label->Left(), 483);
    QCOMPARE(label->Width(), 68);
    // Setting the pixels it already has changes nothing; moving changes only what moved.
    label->SetBounds(483, 0, 68, 17);
    // Compared as long double, so that a width worked out again from 68 pixels cannot pass for the
    // value that was set.
    QCOMPARE(label->Size()->WidthValue(), 179.916666666666700000L);
    label->SetBounds(490, 0, 68, 17);
    QCOMPARE(label->Size()->WidthValue(), 179.916666666666700000L);
    // The side that moved does get a new value, derived from its pixels: 490 * 254 / 96 is about
    // 1296.46.
    QCOMPARE(double(label->Size()->LeftValue()), 490 * 254.0 / 96.0);
}

void TestReportModel::zoomRescalesTheReport()
{
    auto report = reportfixture::makeEverything();
    auto* label =
        qobject_cast<TQRLabel*>(report->FindComponent(QStringLiteral("NameCaption"))->object());
    auto* detail = report->Bands()->DetailBand();
    // Taken before the zoom changes. Zoom scales pixels only, so this exact value has to be the
    // same afterwards.
    const long double left = label->Size()->LeftValue();
    report->SetZoom(200);
    // 2100 * 192 / 254 is 1587.4 and 2970 * 192 / 254 is 2245.04, both rounded to whole pixels.
    QCOMPARE(report->size(), QSize(1587, 2245)); // A4 at 192 pixels per inch
    QCOMPARE(detail->height(), 220);
    QCOMPARE(label->Left(), 8);
    QCOMPARE(label->Size()->LeftValue(), left);
    // A zoom out of range is brought to the nearest limit and not refused, so the earlier 200 does
    // not stay.
    report->SetZoom(0);
    QCOMPARE(report->Zoom(), TQuickRep::MinZoom);
    report->SetZoom(1000);
    QCOMPARE(report->Zoom(), TQuickRep::MaxZoom);
}

void TestReportModel::bandsStackInTypeOrder()
{
    auto report = reportfixture::makeEverything();
    QStringList order;
    for (TQRCustomBand* band : report->BandList())
        order << band->Name();
    // The child band comes right after the detail band it belongs to, and the group footer after
    // the sub-detail, so the footer closes the group's details.
    const QStringList expected = {
        "PageHeaderBand1", "TitleBand1",   "ColumnHeaderBand1", "QRGroup1",     "DetailBand1",
        "ChildBand1",      "QRSubDetail1", "GroupFooterBand1",  "SummaryBand1", "PageFooterBand1"};
    QCOMPARE(order, expected);
    // They touch, from the top margin down, inside the margins.
    const QRect content = report->ContentPixelRect();
    // Each band has to begin where the one before it ended, so one running sum of heights finds
    // both gaps and overlaps.
    int top = content.top();
    for (TQRCustomBand* band : report->BandList()) {
        QCOMPARE(band->y(), top);
        QCOMPARE(band->x(), content.left());
        QCOMPARE(band->width(), content.width());
        top += band->height();
    }
}

void TestReportModel::paperSizeAndOrientation()
{
    TQuickRep report;
    TQRPage* page = report.Page();
    QCOMPARE(page->PaperSize(), QRTypes::A4);
    QCOMPARE(double(page->Value(TQRPage::WidthIndex)), 2100.0);
    QCOMPARE(double(page->Value(TQRPage::LengthIndex)), 2970.0);
    // 2100 * 96 / 254 is 793.7 and 2970 * 96 / 254 is 1122.5, which round to 794 and 1123.
    QCOMPARE(report.size(), QSize(794, 1123));
    page->SetOrientation(poLandscape);
    QCOMPARE(double(page->Value(TQRPage::WidthIndex)), 2970.0);
    QCOMPARE(report.size(), QSize(1123, 794));
    // The orientation outlasts a change of paper: Letter is 2159 by 2794 upright, and here its
    // long side is the width.
    page->SetPaperSize(QRTypes::Letter);
    QCOMPARE(double(page->Value(TQRPage::WidthIndex)), 2794.0);
    QCOMPARE(double(page->Value(TQRPage::LengthIndex)), 2159.0);
    page->SetPaperSize(QRTypes::Custom);
    page->SetWidth(100); // millimetres
    QCOMPARE(double(page->Value(TQRPage::WidthIndex)), 1000.0);
    QCOMPARE(PaperSizeName(9), QStringLiteral("A4 210 x 297 mm"));
    // A number without a paper name gives an empty string.
    QCOMPARE(PaperSizeName(28), QString());
}

void TestReportModel::columnsAndDegenerateValues()
{
    TQuickRep report;
    TQRPage* page = report.Page();
    page->SetColumns(0);
    // There is at least one column, so a count of zero becomes one and the division by the count
    // stays possible.
    QCOMPARE(page->Columns(), 1);
    page->SetColumns(3);
    page->SetValue(TQRPage::LeftMarginIndex, 0);
    page->SetValue(TQRPage::RightMarginIndex, 0);
    // Without margins the whole width is shared out: 2100 / 3 = 700.
    QCOMPARE(double(page->ColumnWidth()), 700.0);
    page->SetValue(TQRPage::LeftMarginIndex, 5000); // margins wider than the page
    // 2100 - 5000 would be negative; the width stops at 0 instead.
    QCOMPARE(double(page->ColumnWidth()), 0.0);
    page->SetValue(TQRPage::TopMarginIndex, -5);
    QCOMPARE(double(page->Value(TQRPage::TopMarginIndex)), 0.0);
    // Infinity does not end up at some upper limit: the margin reads as 0 afterwards.
    page->SetValue(TQRPage::TopMarginIndex, std::numeric_limits<double>::infinity());
    QCOMPARE(double(page->Value(TQRPage::TopMarginIndex)), 0.0);
    TQRBand* band = report.CreateBand(rbDetail);
    band->Size()->SetHeightValue(1e30L);
    // A finite height that is far too large is cut to the maximum, unlike the infinite margin
    // above.
    QCOMPARE(band->Size()->HeightValue(), TQRSize::MaxValue);
}

void TestReportModel::referencesClearWhenDestroyed()
{
    auto report = reportfixture::makeEverything();
    auto* group =
        qobject_cast<TQRGroup*>(report->FindComponent(QStringLiteral("QRGroup1"))->object());
    auto* sub = qobject_cast<TQRSubDetail*>(
        report->FindComponent(QStringLiteral("QRSubDetail1"))->object());
    auto* expr =
        qobject_cast<TQRExpr*>(report->FindComponent(QStringLiteral("CityExpr"))->object());
    QVERIFY(group->FooterBand());
    // Deleting the band directly is allowed; the group that points to it has to notice and drop
    // its link, or it would keep a dangling pointer.
    delete group->FooterBand();
    QVERIFY(!group->FooterBand());
    auto* footer = report->CreateBand(rbGroupFooter);
    // The sub-detail now has a link of its own and is also the master of the expression, so
    // deleting it tests an object that both holds and receives links.
    sub->SetFooterBand(footer);
    expr->SetMaster(sub);
    delete sub;
    QVERIFY(!expr->Master());
    auto* detail = report->Bands()->DetailBand();
    QVERIFY(detail->HasChild());
    delete detail->ChildBand();
    QVERIFY(!detail->HasChild());
}

void TestReportModel::childBandsNeverLoop()
{
    TQuickRep report;
    TQRBand* band = report.CreateBand(rbDetail);
    // Turning the flag on creates the child band; there is no separate call for it.
    band->SetHasChild(true);
    TQRChildBand* first = band->ChildBand();
    first->SetHasChild(true);
    TQRChildBand* second = first->ChildBand();
    QVERIFY(second);
    // A child band cannot become the child of itself or of its own descendants.
    first->SetParentBand(second);
    QCOMPARE(first->ParentBand(), band);
    first->SetParentBand(first);
    QCOMPARE(first->ParentBand(), band);
    // The refused calls lost nothing: the detail band and both child bands are still listed.
    QCOMPARE(report.BandList().size(), 3);
}

void TestReportModel::subDetailMastersNeverLoop()
{
    TQuickRep report;
    auto* a = new TQRSubDetail(&report);
    auto* b = new TQRSubDetail(&report);
    a->SetParent(&report);
    b->SetParent(&report);
    b->SetMaster(a);
    // b already has a as master, so this would close a circle. The master of a stays null, as it
    // was before the call.
    a->SetMaster(b);
    QCOMPARE(a->Master(), nullptr);
    a->SetMaster(a);
    QCOMPARE(a->Master(), nullptr);
    // The report itself is a valid master, which shows that the refusals above come from the loop
    // and not from SetMaster as such.
    a->SetMaster(&report);
    QCOMPARE(a->Master(), &report);
    QCOMPARE(report.BandList().size(), 2);
}

void TestReportModel::hasChildKeepsTheChainLinked()
{
    TQuickRep report;
    TQRBand* band = report.CreateBand(rbDetail);
    band->SetHasChild(true);
    band->ChildBand()->SetHasChild(true);
    // Fetched before the band between them goes away, since the chain to it changes with the next
    // call.
    TQRChildBand* grandChild = band->ChildBand()->ChildBand();
    band->SetHasChild(false);
    // Only the direct child is removed. The grandchild moves up into its place, so bands further
    // down the chain are not lost with it.
    QCOMPARE(band->ChildBand(), grandChild);
    QCOMPARE(grandChild->ParentBand(), band);
}

void TestReportModel::fontFollowsTheParent()
{
    TQuickRep report;
    TQRBand* band = report.CreateBand(rbDetail);
    auto* label = new TQRLabel(&report);
    label->SetParent(band);
    // A new label follows its parent. The change below is made on the report only and has to pass
    // through the band to reach the label.
    QVERIFY(label->ParentFont());
    QCOMPARE(label->Font()->Name(), QStringLiteral("Arial"));
    report.Font()->SetName(QStringLiteral("Courier New"));
    QCOMPARE(band->Font()->Name(), QStringLiteral("Courier New"));
    QCOMPARE(label->Font()->Name(), QStringLiteral("Courier New"));
    // A font set on the label is its own from then on.
    label->Font()->SetSize(14);
    QVERIFY(!label->ParentFont());
    report.Font()->SetName(QStringLiteral("Arial"));
    QCOMPARE(label->Font()->Name(), QStringLiteral("Courier New"));
    // Following the parent again takes over its font at once, without waiting for the next change
    // in the report.
    label->SetParentFont(true);
    QCOMPARE(label->Font()->Name(), QStringLiteral("Arial"));
}

void TestReportModel::bandsObjectCreatesAndFrees()
{
    TQuickRep report;
    QVERIFY(!report.Bands()->HasTitle());
    report.Bands()->SetHasTitle(true);
    QVERIFY(report.Bands()->TitleBand());
    QCOMPARE(report.Bands()->TitleBand()->Owner(), &report);
    // Asking for a title that exists already must not add a second one.
    report.Bands()->SetHasTitle(true);
    QCOMPARE(report.BandList().size(), 1);
    report.Bands()->SetHasTitle(false);
    QVERIFY(!report.Bands()->HasTitle());
    // A band whose link is cleared stays on the report but is not one of its bands.
    TQRBand* detail = report.CreateBand(rbDetail);
    detail->SetReportLinked(false);
    QVERIFY(!report.Bands()->HasDetail());
    // Passing false lists unlinked bands as well, which is how the detached detail band can still
    // be counted.
    QCOMPARE(report.BandList(false).size(), 1);
    detail->SetReportLinked(true);
    QCOMPARE(report.Bands()->DetailBand(), detail);
}

void TestReportModel::designTexts()
{
    auto report = reportfixture::makeEverything();
    // object() gives the QObject that qobject_cast needs; the names are those the fixture gives
    // its components.
    auto text = [&](const char* name) {
        return qobject_cast<TQRPrintable*>(report->FindComponent(QLatin1String(name))->object())
            ->DesignText();
    };
    QCOMPARE(text("NameText"), QStringLiteral("[Name]"));
    QCOMPARE(text("CityExpr"), QStringLiteral("Customers.City + ' (' + Customers.Zip + ')'"));
    // The label's own text "Page " comes first, then the kind of data in brackets in place of a
    // number, as there is no page yet.
    QCOMPARE(text("PageNumber"), QStringLiteral("Page (Page number)"));
    QCOMPARE(text("Notes"),
             QStringLiteral("Delivery on weekdays only,\nring twice at the back door."));
    QCOMPARE(text("Terms"), QStringLiteral("Terms: net 30 days\nPrices in euro."));
    QCOMPARE(report->Bands()->DetailBand()->BandTypeText(), QStringLiteral("Detail band"));
    // A rich-text field prints its RTF; plain text in such a field prints as it is.
    QCOMPARE(TQRDBRichText::FieldRichText(QStringLiteral("{\\rtf1 x}")),
             QStringLiteral("{\\rtf1 x}"));
    // Braces and backslashes mean something in RTF, so plain text has to be escaped on the way in.
    // Reading it back must give each of them, and the line break, unchanged.
    QCOMPARE(RichTextPlainText(TQRDBRichText::FieldRichText(QStringLiteral("a{b}\\c\nd"))),
             QStringLiteral("a{b}\\c\nd"));
}

void TestReportModel::statusUnitNames()
{
    QCOMPARE(QRUnits::UnitsName(0), QStringLiteral("MM"));
    QCOMPARE(QRUnits::UnitsName(1), QStringLiteral("Inch"));
    QCOMPARE(QRUnits::UnitsName(4), QStringLiteral("Native"));
    // Numbers on either side of the known units give a placeholder and do not read outside the
    // names.
    QCOMPARE(QRUnits::UnitsName(5), QStringLiteral("??"));
    QCOMPARE(QRUnits::UnitsName(-1), QStringLiteral("??"));
}

void TestReportModel::richTextReading_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("pixels");
    QTest::newRow("plain text is taken as it is")
        << QByteArray("just text") << "just text" << false << QColor() << 13;
    // \fs counts half points: 24 is 12 points, which is 16 pixels at 96 per inch. The colour table
    // starts with an empty entry, so \cf1 is the red one after it.
    QTest::newRow("bold, colour table, half points")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}"
                      "\\f0\\fs24\\cf1\\b Total\\b0}")
        << "Total" << true << QColor(Qt::red) << 16;
    QTest::newRow("escapes, hex and unicode")
        << QByteArray("{\\rtf1 a\\{b\\}\\'e9\\u8364?}") << QStringLiteral("a{b}\u00e9\u20ac")
        << false << QColor() << 13;
    // A group that starts with \* may be skipped by a reader that does not know it, and the title
    // in \info is data about the document and not text.
    QTest::newRow("ignored destinations")
        << QByteArray("{\\rtf1{\\*\\generator x;}{\\info{\\title t}}ok}") << "ok" << false
        << QColor() << 13;
    // Surplus closing braces must not take the reader below its outermost group, and groups left
    // open at the end still give their text.
    QTest::newRow("unbalanced groups do no harm")
        << QByteArray("{\\rtf1 }}}}{{{{x") << "x" << false << QColor() << 13;
}

void TestReportModel::richTextReading()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    // An invalid colour: the text sets none, the printable's font colour holds.
    QFETCH(QColor, color);
    QFETCH(int, pixels);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    TRtfReadOptions options;
    // The rows without a size of their own expect the 13 pixels of this font.
    options.defaultFont = font;
    options.sizeUnit = TRtfSizeUnit::DesignPixels;
    const auto document = ReadRichText(QString::fromLatin1(rtf), options).document;
    QCOMPARE(document->toPlainText(), text);
    QTextCursor cursor(document->begin());
    // charFormat describes the character before the cursor, so step over the first one to get its
    // format.
    cursor.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat format = cursor.charFormat();
    QCOMPARE(format.fontWeight() == QFont::Bold, bold);
    // No brush means that the text sets no colour. It is turned into an invalid colour, because
    // the colour of an unset brush would look like a real one.
    QCOMPARE(format.foreground().style() == Qt::NoBrush ? QColor() : format.foreground().color(),
             color);
    // A run that sets no size has none in its format; resolving against the default font of the
    // document fills it in.
    QCOMPARE(format.font().resolve(document->defaultFont()).pixelSize(), pixels);
}

QTEST_MAIN(TestReportModel)
#include "tst_reportmodel.moc"
