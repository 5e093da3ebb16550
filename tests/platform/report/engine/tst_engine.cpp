/*
 * Builds small reports in code, lets the engine lay them out and compares the text found on the
 * finished pages with separate SQL queries or with worked-out positions. The fixture's Report
 * supplies bands, fields and queries; Prepare() runs the engine, and Runs() and TextsAt() then
 * give the printed text with page and place. Everything that shapes the layout is therefore set
 * before Prepare(). Lengths are tenths of a millimetre, measured on the paper, so a field at 0 in
 * its band is found at kMargin. Each test makes its own reports and shares none with the others.
 */
#include "enginefixture.h"

#include "platform/db/numberformat.h"
#include "platform/db/table.h"
#include "platform/report/qrrichtext.h"

#include <QtTest>

using namespace enginefixture;

class TestEngine : public QObject
{
    Q_OBJECT

private slots:
    void groupedReport();
    void subDetailPerMasterRecord();
    void childBandFollowsItsParent();
    void twoColumns();
    // Qt Test calls a slot ending in _data to fill a table, then runs the slot without that ending
    // once for each row. The names and types in QFETCH have to match those given to addColumn.
    void blankDetailPositions_data();
    void blankDetailPositions();
    void forceNewPage();
    void stretchedMemoPushesTheNextBand();
    void stretchingPageFooterKeepsClearOfTheBody();
    void printCondition_data();
    void printCondition();
    void printConditionSeesTheRun_data();
    void printConditionSeesTheRun();
    void pageOptions_data();
    void pageOptions();
    void alignToBottom();
    void eventsAndEmptyData();
    void reportWithoutDataSet();
    void paperSizes_data();
    void paperSizes();
    void dataSetThatWillNotOpen();
    void richTextPrintsAtItsSize();
    void pageFurniture();
    void bandTallerThanThePage();
    void selfSizingTextIsNotCut_data();
    void selfSizingTextIsNotCut();
};

// Checks the grouped report in three passes: the texts in its columns against SQL totals, the
// header and footer of each page, and the places of the first bands.
void TestEngine::groupedReport()
{
    GroupedReport r;
    // This query is not part of the printed layout; it is the independent result that the group
    // bands are compared with.
    TQuery* totals = r.Query(QStringLiteral("Totals"),
                             QStringLiteral("SELECT CustNo, COUNT(*) AS N, SUM(Freight) AS S "
                                            "FROM Orders GROUP BY CustNo ORDER BY CustNo"));
    const QStringList custNos = Report::Column(totals, QStringLiteral("CustNo"));
    const QStringList counts = Report::Column(totals, QStringLiteral("N"));
    QStringList sums;
    // The sums are formatted in the C locale, so the decimal sign does not depend on the machine
    // the test runs on.
    for (const QString& s : Report::Column(totals, QStringLiteral("S")))
        sums.append(FormatFloat(QStringLiteral("0.00"), s.toDouble(), QLocale::c()));
    QList<int> sizes;
    for (const QString& n : counts)
        sizes.append(n.toInt());
    // Enough groups are needed for the report to break over several pages; a small data set would
    // leave the page checks below with little to prove.
    QVERIFY(custNos.size() > 10);

    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));
    const int pages = r.ExpectedPages(sizes);
    QCOMPARE(r.Pages().PageCount(), pages);
    QVERIFY(pages > 3);

    // Group headers, footers and the summary carry exactly what SQL's GROUP BY gives.
    QCOMPARE(r.TextsAt(GroupedReport::kCustNoX), custNos);
    QCOMPARE(r.TextsAt(GroupedReport::kSumX), sums);
    QCOMPARE(r.TextsAt(GroupedReport::kCountX), counts);
    // A field on a group footer shows the group's last record, not the next group's first.
    QCOMPARE(r.TextsAt(GroupedReport::kFooterCustNoX), custNos);
    const QStringList allOrders = Report::Column(r.orders, QStringLiteral("OrderNo"));
    QCOMPARE(r.TextsAt(GroupedReport::kOrderNoX), allOrders);
    // Adds the unformatted sums and rounds once at the end; adding the rounded texts could drift
    // from the report's total.
    double total = 0;
    for (const QString& s : Report::Column(totals, QStringLiteral("S")))
        total += s.toDouble();
    QCOMPARE(r.TextsAt(GroupedReport::kTotalX),
             QStringList{QStringLiteral("Total %1 in %2")
                             .arg(FormatFloat(QStringLiteral("0.00"), total, QLocale::c()))
                             .arg(allOrders.size())});

    // Every page has its header at the top and "Page n of m" in its footer.
    QMap<int, QStringList> headers, footers;
    // A run belongs to the header if it starts above the body, and to the footer if it starts in
    // the last strip over the bottom margin. The 1 taken off keeps a first body line that lies a
    // hair high out of the header, and still lets a footer line that lies a hair high count as
    // footer.
    for (const Report::Run& run : r.Runs()) {
        if (run.rect.top() < kMargin + GroupedReport::kHeader - 1)
            headers[run.page].append(run.text);
        if (run.rect.top() >= kPaperLength - kMargin - GroupedReport::kPageFooter - 1)
            footers[run.page].append(run.text);
    }
    for (int page = 1; page <= pages; ++page) {
        QCOMPARE(headers.value(page), QStringList{QStringLiteral("Orders by customer")});
        QCOMPARE(footers.value(page),
                 QStringList{QStringLiteral("Page %1 of %2").arg(page).arg(pages)});
    }

    // Right places: the title under the page header, the first group under the title, the
    // first detail under the group header, one detail height per row.
    const QList<Report::Run> runs = r.Runs();
    // Gives the top of the first run with exactly this text. A text that was not printed gives -1,
    // which is far from any place checked below and so fails the check.
    auto top = [&](const QString& text) {
        for (const Report::Run& run : runs)
            if (run.text == text)
                return run.rect.top();
        return -1.0;
    };
    const double bodyTop = kMargin + GroupedReport::kHeader;
    QVERIFY(std::abs(top(QStringLiteral("Grouped orders")) - bodyTop) < 3);
    // The customer number stands in the group footer too, so this relies on the header's run
    // coming first.
    QVERIFY(std::abs(top(custNos.first()) - (bodyTop + GroupedReport::kTitle)) < 3);
    const QStringList orderNos = r.TextsAt(GroupedReport::kOrderNoX);
    const double firstDetail = bodyTop + GroupedReport::kTitle + GroupedReport::kGroup;
    QVERIFY(std::abs(top(orderNos.at(0)) - firstDetail) < 3);
    // This holds while the first customer has at least two orders; with one, the group footer
    // would come between the two rows.
    QVERIFY(std::abs(top(orderNos.at(1)) - (firstDetail + GroupedReport::kDetail)) < 3);
    // Nothing runs into the page footer.
    for (const Report::Run& run : runs)
        if (!footers.value(run.page).contains(run.text))
            QVERIFY(run.rect.top() < kPaperLength - kMargin - GroupedReport::kPageFooter);
    // A prepared page costs tens of kilobytes, not megabytes.
    QVERIFY(r.Pages().MemoryUse() / pages < 200 * 1024);
}

// Prints customers as the report's own records and, under each, the orders that a linked query
// finds for it, with a header and a count around them.
void TestEngine::subDetailPerMasterRecord()
{
    Report r;
    TQuery* customers = r.Query(QStringLiteral("Customers"),
                                QStringLiteral("SELECT CustNo, Company FROM Customers "
                                               "WHERE CustNo <= 1004 ORDER BY CustNo"));
    TQuery* orders = r.Query(QStringLiteral("Orders"),
                             QStringLiteral("SELECT OrderNo, CustNo FROM Orders "
                                            "WHERE CustNo = :CustNo ORDER BY OrderNo"));
    // The :CustNo parameter takes its value from the current customer through this source, so the
    // orders change as the report moves from customer to customer.
    orders->SetDataSource(r.Source(customers));
    r.report->SetDataSet(customers);
    r.Text(r.Band(rbDetail, 60), customers, QStringLiteral("Company"), 0, 0, 1000);
    TQRSubDetail* sub = r.SubDetail(orders, 50);
    r.Text(sub, orders, QStringLiteral("OrderNo"), 200);
    r.Text(sub, orders, QStringLiteral("CustNo"), 600);
    TQRBand* header = r.Band(rbGroupHeader, 50);
    r.Label(header, QStringLiteral("Orders:"), 200);
    TQRBand* footer = r.Band(rbGroupFooter, 50);
    TQRExpr* count = r.Expr(footer, QStringLiteral("'Count ' + STR(COUNT)"), 200);
    // The expression counts the records of the sub-detail, not the customers. The reset after
    // printing starts it again for the next customer; without it the second count would include
    // the first customer's orders.
    count->SetMaster(sub);
    count->SetResetAfterPrint(true);
    // Tied to the sub-detail, the two bands print around the orders of each customer instead of
    // around groups of the report's own records.
    sub->SetHeaderBand(header);
    sub->SetFooterBand(footer);
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));

    // Reading order: each company, the header, its own orders, the count.
    QStringList expected;
    // Starts without SQL, as the loop gives it two statements for each customer, one for the
    // company and one for the orders.
    TQuery* check = r.Query(QStringLiteral("Check"), QString());
    for (const QString& custNo : Report::Column(customers, QStringLiteral("CustNo"))) {
        check->SetSQL(
            {QStringLiteral("SELECT Company FROM Customers WHERE CustNo = %1").arg(custNo)});
        expected += Report::Column(check, QStringLiteral("Company"));
        expected += QStringLiteral("Orders:");
        check->SetSQL({QStringLiteral("SELECT OrderNo FROM Orders WHERE CustNo = %1 "
                                      "ORDER BY OrderNo")
                           .arg(custNo)});
        const QStringList own = Report::Column(check, QStringLiteral("OrderNo"));
        // The expected list takes it that the header and the count print for each customer. That
        // is worked out only for customers with orders, so one without any must stop the test
        // here.
        QVERIFY(!own.isEmpty());
        // Each order gives two runs, its number at 200 and the customer number at 600. The second
        // shows that the row belongs to the customer above it.
        for (const QString& orderNo : own)
            expected += {orderNo, custNo};
        expected += QStringLiteral("Count %1").arg(own.size());
    }
    QStringList printed;
    for (const Report::Run& run : r.Runs())
        printed.append(run.text);
    // The comparison of two lists names just the first difference, so the whole print with its
    // places is written out when they differ.
    if (printed != expected)
        for (const Report::Run& run : r.Runs())
            qDebug() << run.page << run.text << run.rect;
    QCOMPARE(printed, expected);
}

// Checks that a child band prints straight below its parent, for the same record, and that the
// pair moves down the page as a unit.
void TestEngine::childBandFollowsItsParent()
{
    Report r;
    TQuery* customers = r.Query(QStringLiteral("Customers"),
                                QStringLiteral("SELECT CustNo, City FROM Customers "
                                               "WHERE CustNo <= 1003 ORDER BY CustNo"));
    r.report->SetDataSet(customers);
    TQRBand* detail = r.Band(rbDetail, 60);
    r.Text(detail, customers, QStringLiteral("CustNo"), 0);
    // This has to come first: the child band is fetched from the parent on the next line.
    detail->SetHasChild(true);
    TQRChildBand* child = detail->ChildBand();
    QVERIFY(child);
    child->Size()->SetHeightValue(40);
    r.report->ArrangeBands();
    r.Text(child, customers, QStringLiteral("City"), 300);
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));

    const QList<Report::Run> runs = r.Runs();
    // Three customers with two runs each. Run 2 * i is then the parent of record i and run 2 * i +
    // 1 its child.
    QCOMPARE(runs.size(), 6);
    for (int i = 0; i < 3; ++i) {
        const Report::Run& parent = runs.at(2 * i);
        const Report::Run& below = runs.at(2 * i + 1);
        QCOMPARE(parent.text, QString::number(1001 + i));
        QVERIFY(std::abs(below.rect.top() - (parent.rect.top() + 60)) < 1);
        // A record takes 60 for the parent and 40 for the child, 100 together, so the third parent
        // lies 200 below the first.
        QVERIFY(std::abs(runs.at(0).rect.top() + i * 100 - parent.rect.top()) < 1);
    }
    // Run 1 is the child of customer 1001, so its city also shows that the child reads its
    // parent's record and not the next one.
    QCOMPARE(runs.at(1).text, QStringLiteral("Oslo"));
}

// Fills two columns from top to bottom with 60 orders, then prints the same report again with one
// order to a column.
void TestEngine::twoColumns()
{
    Report r;
    TQuery* orders =
        r.Query(QStringLiteral("Orders"),
                QStringLiteral("SELECT OrderNo FROM Orders ORDER BY OrderNo LIMIT 60"));
    r.report->SetDataSet(orders);
    r.report->Page()->SetColumns(2);
    r.report->Page()->SetValue(TQRPage::ColumnSpaceIndex, 100);
    r.Label(r.Band(rbColumnHeader, 100), QStringLiteral("Order"), 0);
    r.Text(r.Band(rbDetail, 100), orders, QStringLiteral("OrderNo"), 0);
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));

    // (2970 - 2 x 100 - column header 100) / 100 = 26 rows a column.
    const double columnWidth = (2100 - 2 * kMargin - 100) / 2;
    // A column is (2100 - 200 - 100) / 2 = 900 wide, so the second one starts at 100 + 900 + 100 =
    // 1100.
    const double secondColumn = kMargin + columnWidth + 100;
    // The first page takes 2 x 26 = 52 of the 60 orders; the other 8 go to the second page and
    // stay in its first column.
    QCOMPARE(r.Pages().PageCount(), 2);
    const QStringList all = Report::Column(orders, QStringLiteral("OrderNo"));
    QStringList first, second;
    // Looks at the first page alone and leaves out the column headers, so the two lists hold
    // nothing but order numbers in the order they were printed.
    for (const Report::Run& run : r.Runs()) {
        if (run.page != 1 || run.text == QLatin1String("Order"))
            continue;
        (run.rect.left() < secondColumn - 1 ? first : second).append(run.text);
    }
    QCOMPARE(first, all.mid(0, 26));
    QCOMPARE(second, all.mid(26, 26));
    // Each column has its header; the second column starts at the top again.
    int headers = 0;
    for (const Report::Run& run : r.Runs())
        if (run.text == QLatin1String("Order"))
            ++headers;
    QCOMPARE(headers, 3); // two on the first page, one on the second
    // After the header, the second column goes on with the 27th order, which has index 26.
    QCOMPARE(r.TextsAt(secondColumn).mid(0, 2), (QStringList{QStringLiteral("Order"), all.at(26)}));

    // A band that forces a new column starts the next one, or the next page after the last.
    r.report->Bands()->DetailBand()->SetForceNewColumn(true);
    QVERIFY(r.Prepare());
    // 60 orders, one to a column and two columns to a page, make 30 pages. The second column of
    // the first page then holds the second order.
    QCOMPARE(r.Pages().PageCount(), 30);
    QCOMPARE(r.TextsAt(secondColumn).mid(0, 2), (QStringList{QStringLiteral("Order"), all.at(1)}));
}

void TestEngine::blankDetailPositions_data()
{
    // The number of label positions to skip before the first record.
    QTest::addColumn<int>("blanks");
    QTest::addColumn<int>("records"); // 0: the report has no data set, one pass prints "Once"
    QTest::addColumn<bool>("forceNewColumn");

    // A sheet of 2 x 10 labels: 2770 / 277 gives exactly ten rows a column.
    QTest::newRow("none blank: label 1 first") << 0 << 10 << false;
    // Position 12, counted from 0, is column 12 / 10 = 1 and row 12 % 10 = 2.
    QTest::newRow("label 13: second column, third row") << 12 << 10 << false;
    // Position 19 is the last on the first sheet, so the first record prints there and the other
    // three open the second sheet.
    QTest::newRow("label 20: the rest go on to the next sheet") << 19 << 4 << false;
    // The first record has position 20, at the top of the second sheet. The blank sheet still
    // counts as a page.
    QTest::newRow("a whole sheet blank") << 20 << 3 << false;
    QTest::newRow("no data set: the one pass moves on") << 3 << 0 << false;
    // Each detail starts a column: so does each blank position.
    QTest::newRow("forced new columns") << 3 << 4 << true;
}

// Works out page, column and row for each record from its position on the sheet and compares them
// with the place of the printed text.
void TestEngine::blankDetailPositions()
{
    QFETCH(int, blanks);
    QFETCH(int, records);
    QFETCH(bool, forceNewColumn);

    constexpr double kLabel = 277;
    Report r;
    r.report->Page()->SetColumns(2);
    TQRBand* detail = r.Band(rbDetail, kLabel);
    detail->SetForceNewColumn(forceNewColumn);
    // What a report without records prints; it is replaced below when there is a data set.
    QStringList expected{QStringLiteral("Once")};
    if (records > 0) {
        TQuery* orders = r.Query(
            QStringLiteral("Orders"),
            QStringLiteral("SELECT OrderNo FROM Orders ORDER BY OrderNo LIMIT %1").arg(records));
        r.report->SetDataSet(orders);
        r.Text(detail, orders, QStringLiteral("OrderNo"), 0);
        expected = Report::Column(orders, QStringLiteral("OrderNo"));
    } else {
        r.Label(detail, QStringLiteral("Once"), 0);
    }
    // The engine is made here and not through r.Prepare(), so that the number of blanks can be set
    // on it before the run.
    r.engine = std::make_unique<TQRReportEngine>(r.report.get());
    r.engine->SetLocale(QLocale::c());
    r.engine->SetBlankDetails(blanks);
    QVERIFY2(r.engine->Prepare(), qPrintable(r.engine->ErrorText()));

    // Every record once, in order, each on the position after the one before.
    const QList<Report::Run> runs = r.Runs();
    QStringList printed;
    for (const Report::Run& run : runs)
        printed.append(run.text);
    QCOMPARE(printed, expected);
    // A forced new column leaves room for one label in each column, so a sheet then has 2
    // positions instead of 20.
    const int rows = forceNewColumn ? 1 : 10;
    const double columnWidth = (2100 - 2 * kMargin) / 2;
    for (int k = 0; k < runs.size(); ++k) {
        // With 12 blanks the first record has position 12: page 12 / 20 + 1 = 1, column 1, row 2.
        // With 3 blanks and forced columns it has position 3: page 3 / 2 + 1 = 2, column 1, row 0.
        const int position = blanks + k;
        const int page = position / (2 * rows) + 1;
        const int column = position % (2 * rows) / rows;
        const int row = position % rows;
        QCOMPARE(runs.at(k).page, page);
        QVERIFY2(std::abs(runs.at(k).rect.left() - (kMargin + column * columnWidth)) < 10,
                 qPrintable(runs.at(k).text));
        QVERIFY2(std::abs(runs.at(k).rect.top() - (kMargin + row * kLabel)) < 10,
                 qPrintable(runs.at(k).text));
    }
    // The page of the last position. 19 blanks and 4 records end at position 22, and 22 / 20 + 1 =
    // 2 pages.
    QCOMPARE(r.Pages().PageCount(), (blanks + int(expected.size()) - 1) / (2 * rows) + 1);
    // The run leaves the report as it was: a second run without blanks starts at label 1.
    r.engine->SetBlankDetails(0);
    QVERIFY(r.engine->Prepare());
    QCOMPARE(r.Runs().first().page, 1);
    QVERIFY(std::abs(r.Runs().first().rect.top() - kMargin) < 10);
}

// Each group has to begin on a page of its own, and the first group must not leave an empty page
// before it.
void TestEngine::forceNewPage()
{
    GroupedReport r(QStringLiteral("WHERE CustNo <= 1005"));
    r.group->SetForceNewPage(true);
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));
    const QStringList custNos = r.TextsAt(GroupedReport::kCustNoX);
    QCOMPARE(custNos.size(), 5);
    // Five customers give five pages, not six: the first group stays on the page the report starts
    // with. It also takes groups short enough not to run over a page.
    QCOMPARE(r.Pages().PageCount(), 5);
    // Each page shows one customer's group.
    for (const Report::Run& run : r.Runs())
        if (std::abs(run.rect.left() - GroupedReport::kCustNoX) < 10)
            QCOMPARE(run.text, custNos.at(run.page - 1));
}

// The footer grows while it is printed, so the engine has to know its full height before it fills
// the page, or the last rows would run into it.
void TestEngine::stretchingPageFooterKeepsClearOfTheBody()
{
    Report r;
    TQuery* orders = r.Query(QStringLiteral("Orders"),
                             QStringLiteral("SELECT OrderNo FROM Orders ORDER BY OrderNo"));
    r.report->SetDataSet(orders);
    TQRBand* detail = r.Band(rbDetail, 50);
    r.Text(detail, orders, QStringLiteral("OrderNo"), 0);
    TQRBand* footer = r.Band(rbPageFooter, 50);
    // The box is 45 high, far too low for twelve lines. It stands at 1000, well to the right of
    // the order numbers, so an overlap shows in the heights and not in mixed text.
    auto* memo = r.Add<TQRMemo>(footer, 1000, 0, 600, 45);
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines << QStringLiteral("Footer line %1").arg(i);
    memo->SetLines(lines);
    memo->SetAutoStretch(true);
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));
    QVERIFY(r.Pages().PageCount() > 1);
    // On every page the body ends above the first line of the footer.
    QMap<int, double> bodyBottom;
    QMap<int, double> footerTop;
    // The defaults matter here: a page not met before starts with the paper's length for the
    // smallest top and with 0 for the largest bottom, so the first run always takes their place.
    for (const Report::Run& run : r.Runs()) {
        if (run.text.startsWith(QLatin1String("Footer line"))) {
            footerTop[run.page] = std::min(footerTop.value(run.page, kPaperLength), run.rect.top());
        } else {
            bodyBottom[run.page] = std::max(bodyBottom.value(run.page), run.rect.bottom());
        }
    }
    // A page without a footer would have no entry in the map and slip through the loop below, so
    // the number of entries is compared first.
    QCOMPARE(footerTop.size(), r.Pages().PageCount());
    for (auto it = footerTop.cbegin(); it != footerTop.cend(); ++it)
        QVERIFY2(bodyBottom.value(it.key()) <= it.value() + 0.5,
                 qPrintable(QStringLiteral("page %1: body to %2, footer from %3")
                                .arg(it.key())
                                .arg(bodyBottom.value(it.key()))
                                .arg(it.value())));
}

// A note that wraps over many lines must stretch its band and move the next record down, while a
// record without a note keeps the band's plain height.
void TestEngine::stretchedMemoPushesTheNextBand()
{
    Report r;
    TQuery* customers = r.Query(QStringLiteral("Customers"),
                                QStringLiteral("SELECT CustNo, Notes FROM Customers "
                                               "WHERE CustNo <= 1003 ORDER BY CustNo"));
    r.report->SetDataSet(customers);
    TQRBand* detail = r.Band(rbDetail, 50);
    r.Text(detail, customers, QStringLiteral("CustNo"), 0, 0, 200);
    TQRDBText* notes = r.Text(detail, customers, QStringLiteral("Notes"), 300, 0, 800);
    // Both settings are needed: wrapping breaks the note into lines at the width of 800,
    // stretching lets the box and its band grow with them.
    notes->SetWordWrap(true);
    notes->SetAutoStretch(true);
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));

    QList<double> tops;
    int noteLines = 0;
    // A run at the left margin that starts with "100" is a customer number, 1001 to 1003. What
    // else is on the first page counts as a line of a note.
    for (const Report::Run& run : r.Runs()) {
        if (run.rect.left() < kMargin + 10 && run.text.startsWith(QLatin1String("100")))
            tops.append(run.rect.top());
        else if (run.page == 1)
            ++noteLines;
    }
    QCOMPARE(tops.size(), 3);
    // 1001 has a long note over many lines: the next record starts below all of them. 1002
    // has none, so 1003 follows at the band's own height.
    QVERIFY(noteLines > 5);
    // More than 200 apart, while the band by itself is 50 high; a band that did not stretch would
    // fail clearly.
    QVERIFY(tops.at(1) - tops.at(0) > 5 * 40);
    QVERIFY(std::abs(tops.at(2) - tops.at(1) - 50) < 1);
    // Every line of the note lies above the next record.
    for (const Report::Run& run : r.Runs())
        if (run.rect.left() > kMargin + 200 && run.rect.top() < tops.at(1))
            QVERIFY(run.rect.bottom() <= tops.at(1) + 1);
}

void TestEngine::printCondition_data()
{
    QTest::addColumn<QString>("condition");
    // The same choice written for SQL, so the expected rows do not come from the report's own
    // evaluator. "1 = 1" keeps all rows. DETAILNUMBER < 4 pairs with OrderNo < 5004, which holds
    // as long as the first three orders, and no others, have numbers below 5004.
    QTest::addColumn<QString>("where"); // the rows that print, as SQL sees them

    QTest::newRow("comparison hides rows") << "Orders.Freight > 100"
                                           << "Freight > 100";
    QTest::newRow("AND of two fields") << "(Orders.Freight > 50) AND (Orders.CustNo < 1010)"
                                       << "Freight > 50 AND CustNo < 1010";
    // This row and the next three have no usable yes or no as their result. The band then prints,
    // so a broken condition does not lose records.
    QTest::newRow("syntax error prints the band") << "Orders.Freight >"
                                                  << "1 = 1";
    QTest::newRow("number result prints the band") << "Orders.Freight"
                                                   << "1 = 1";
    QTest::newRow("unknown field prints the band") << "Orders.Nope = 1"
                                                   << "1 = 1";
    QTest::newRow("empty hint prints the band") << ""
                                                << "1 = 1";
    // The run's own values: the detail number counts the records printed so far.
    QTest::newRow("detail number of the run") << "DETAILNUMBER < 4"
                                              << "OrderNo < 5004";
    // True for all rows because they fit on one page: a body of 2770 takes 55 rows of 50, and the
    // queries stop below order 5040.
    QTest::newRow("page number of the run") << "PAGENUMBER = 1"
                                            << "1 = 1";
}

// Prints the orders under the condition and compares them with those SQL picks from the same
// range.
void TestEngine::printCondition()
{
    QFETCH(QString, condition);
    QFETCH(QString, where);
    Report r;
    TQuery* orders = r.Query(QStringLiteral("Orders"),
                             QStringLiteral("SELECT OrderNo, CustNo, Freight FROM Orders "
                                            "WHERE OrderNo < 5040 ORDER BY OrderNo"));
    r.report->SetDataSet(orders);
    TQRBand* detail = r.Band(rbDetail, 50);
    r.Text(detail, orders, QStringLiteral("OrderNo"), 0);
    r.BindCondition(detail, condition);
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));
    // The limit of 5040 has to be the same in both queries, or the lists would differ for a reason
    // that has nothing to do with the condition.
    TQuery* check = r.Query(QStringLiteral("Check"),
                            QStringLiteral("SELECT OrderNo FROM Orders WHERE OrderNo < 5040 "
                                           "AND %1 ORDER BY OrderNo")
                                .arg(where));
    const QStringList expected = Report::Column(check, QStringLiteral("OrderNo"));
    // An empty list would also match a report that printed nothing at all.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(r.TextsAt(kMargin), expected);
}

// Conditions on the run's own values: they have their values while the band is decided.
void TestEngine::printConditionSeesTheRun_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QList<int>>("printed"); // detail numbers of the rows that print; -1: all

    QTest::newRow("page number") << "PAGENUMBER >= 1" << QList<int>{-1};
    // All rows fit on the first page, so nothing prints. This also shows that a condition which is
    // false, unlike one that cannot be worked out, does hide the band.
    QTest::newRow("a page that is not there") << "PAGENUMBER > 1" << QList<int>{};
    QTest::newRow("detail number") << "DETAILNUMBER <= 3" << QList<int>{1, 2, 3};
    QTest::newRow("column number") << "COLUMNNUMBER = 1" << QList<int>{-1};
    QTest::newRow("report title") << "REPORTTITLE = 'Engine test'" << QList<int>{-1};
    // LASTROW is set to 2 by the test, so the second row alone prints.
    QTest::newRow("a report variable") << "DETAILNUMBER = LASTROW" << QList<int>{2};
    // The count is 1 while the first record is decided and 2 at the second, so just the first
    // prints. A count that lagged one record behind would let two through.
    QTest::newRow("an aggregate by name, the current record counted")
        << "RowCount < 2" << QList<int>{1};
}

// Turns the listed detail numbers into order numbers and compares them with the rows that were
// printed.
void TestEngine::printConditionSeesTheRun()
{
    QFETCH(QString, condition);
    QFETCH(QList<int>, printed);
    Report r;
    TQuery* orders = r.Query(QStringLiteral("Orders"),
                             QStringLiteral("SELECT OrderNo FROM Orders WHERE OrderNo < 5040 "
                                            "ORDER BY OrderNo"));
    r.report->SetDataSet(orders);
    // Given as text, yet the condition compares it with a number.
    r.report->Functions()->SetData(QStringLiteral("LASTROW"), QStringLiteral("2"));
    TQRBand* detail = r.Band(rbDetail, 50);
    r.Text(detail, orders, QStringLiteral("OrderNo"), 0);
    TQRBand* summary = r.Band(rbSummary, 50);
    TQRExpr* count = r.Expr(summary, QStringLiteral("COUNT"), 1000);
    // The condition finds the expression by this name. It stands on the summary, which prints
    // last, so its running value must be available long before it is printed. At 1000 it also
    // stays out of the column that is compared.
    count->SetName(QStringLiteral("RowCount"));
    r.BindCondition(detail, condition);
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));
    const QStringList all = Report::Column(orders, QStringLiteral("OrderNo"));
    // The rows ask for detail numbers up to 3, and at() needs those entries to exist.
    QVERIFY(all.size() > 3);
    QStringList expected;
    // Detail numbers start at 1 and list indexes at 0, so {1, 2, 3} takes the entries 0 to 2. The
    // value -1 stands for the whole list.
    for (int number : printed)
        expected += number < 0 ? all : QStringList{all.at(number - 1)};
    QCOMPARE(r.TextsAt(kMargin), expected);
}

// All four combinations of the two options. The flags travel as an int and are turned back into
// options in the test.
void TestEngine::pageOptions_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("headerOnFirst");
    QTest::addColumn<bool>("footerOnLast");

    QTest::newRow("both") << int(QRTypes::FirstPageHeader | QRTypes::LastPageFooter) << true
                          << true;
    QTest::newRow("no first-page header") << int(QRTypes::LastPageFooter) << false << true;
    QTest::newRow("no last-page footer") << int(QRTypes::FirstPageHeader) << true << false;
    QTest::newRow("neither") << 0 << false << false;
}

// The options may change the header of the first page and the footer of the last one, and nothing
// else.
void TestEngine::pageOptions()
{
    QFETCH(int, options);
    QFETCH(bool, headerOnFirst);
    QFETCH(bool, footerOnLast);
    GroupedReport r(QStringLiteral("WHERE CustNo <= 1010"));
    r.report->SetOptions(QRTypes::TQuickRepOptions(options));
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));
    const int pages = r.Pages().PageCount();
    // With a single page, the first and the last would be the same, and the second page looked at
    // below would not exist.
    QVERIFY(pages >= 2);
    QList<int> headerPages, footerPages;
    for (const Report::Run& run : r.Runs()) {
        if (run.text == QLatin1String("Orders by customer"))
            headerPages.append(run.page);
        // The footers are known by how they begin, since the page number that follows differs on
        // each page.
        if (run.text.startsWith(QLatin1String("Page ")))
            footerPages.append(run.page);
    }
    QCOMPARE(headerPages.contains(1), headerOnFirst);
    // The second page must keep its header whatever the options say; the footer of the first page
    // is checked in the same way.
    QVERIFY(headerPages.contains(2));
    QCOMPARE(footerPages.contains(pages), footerOnLast);
    QVERIFY(footerPages.contains(1));
}

void TestEngine::alignToBottom()
{
    Report r;
    TQRBand* title = r.Band(rbTitle, 100);
    r.Label(title, QStringLiteral("Top"), 0);
    TQRBand* summary = r.Band(rbSummary, 150);
    // The summary should end on the bottom margin instead of following the title: its top is then
    // 2970 - 100 - 150 = 2720.
    summary->SetAlignToBottom(true);
    r.Label(summary, QStringLiteral("Bottom"), 0);
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));
    QCOMPARE(r.Pages().PageCount(), 1);
    for (const Report::Run& run : r.Runs())
        if (run.text == QLatin1String("Bottom"))
            QVERIFY(std::abs(run.rect.top() - (kPaperLength - kMargin - 150)) < 1);
}

// Checks first that the print events run for each record and can leave one out, then what a report
// prints when its data set has no records.
void TestEngine::eventsAndEmptyData()
{
    GroupedReport r(QStringLiteral("WHERE CustNo <= 1002"));
    TQRCustomBand* detail = r.report->Bands()->DetailBand();
    int before = 0, after = 0;
    // Called for the record that is left out as well, which is why the count must reach the number
    // of rows.
    detail->BeforePrint = [&](TQRCustomBand*, bool& print) {
        ++before;
        print = before != 2; // the second record is left out
    };
    // Adds 1 for a printed band and 100 for one left out, so a single number tells both apart. Ten
    // rows with one left out give 9 + 100 = 109.
    detail->AfterPrint = [&](TQRCustomBand*, bool printed) { after += printed ? 1 : 100; };
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));
    // This reads the same query after the run, so Column() has to leave it closed too, or the
    // check on Active() below would fail.
    const int rows = int(Report::Column(r.orders, QStringLiteral("OrderNo")).size());
    QCOMPARE(before, rows);
    QCOMPARE(after, rows - 1 + 100);
    QCOMPARE(r.TextsAt(GroupedReport::kOrderNoX).size(), rows - 1);
    // The engine closes what it opened.
    QVERIFY(!r.orders->Active());

    // An empty data set prints the title and summary, or nothing when the report says so.
    GroupedReport empty(QStringLiteral("WHERE CustNo < 0"));
    QVERIFY(empty.Prepare());
    QCOMPARE(empty.Pages().PageCount(), 1);
    QVERIFY(empty.TextsAt(kMargin).contains(QStringLiteral("Grouped orders")));
    // A sum over no records prints as 0.00 and not as an empty text.
    QCOMPARE(empty.TextsAt(GroupedReport::kTotalX), QStringList{QStringLiteral("Total 0.00 in 0")});
    empty.report->SetPrintIfEmpty(false);
    // Having nothing to print is no error: Prepare() still succeeds, with no pages as its result.
    QVERIFY(empty.Prepare());
    QCOMPARE(empty.Pages().PageCount(), 0);
}

// Without a data set the detail band prints once, and its expressions still know the date and the
// title of the report.
void TestEngine::reportWithoutDataSet()
{
    Report r;
    TQRBand* detail = r.Band(rbDetail, 100);
    r.Label(detail, QStringLiteral("Once"), 0);
    r.Expr(detail, QStringLiteral("FORMATDATETIME('yyyy-mm-dd', DATE) + ' ' + REPORTTITLE"), 600);
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));
    QCOMPARE(r.Pages().PageCount(), 1);
    QCOMPARE(r.TextsAt(kMargin), QStringList{QStringLiteral("Once")});
    // The expected date is fixed, so DATE has to give the fixture's date and not that of the day
    // the test runs.
    QCOMPARE(r.TextsAt(kMargin + 600), QStringList{QStringLiteral("2024-05-06 Engine test")});
}

void TestEngine::paperSizes_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("orientation");
    // The size expected after the orientation is applied: landscape swaps the two sides, so A4
    // becomes 2970 x 2100.
    QTest::addColumn<QSizeF>("size");

    QTest::newRow("A4 portrait") << int(QRTypes::A4) << int(poPortrait) << QSizeF(2100, 2970);
    QTest::newRow("A4 landscape") << int(QRTypes::A4) << int(poLandscape) << QSizeF(2970, 2100);
    QTest::newRow("Letter portrait")
        << int(QRTypes::Letter) << int(poPortrait) << QSizeF(2159, 2794);
    QTest::newRow("A5 landscape") << int(QRTypes::A5) << int(poLandscape) << QSizeF(2100, 1480);
    QTest::newRow("custom") << int(QRTypes::Custom) << int(poPortrait) << QSizeF(1000, 1500);
}

// Sets the paper and checks both the page's size and that the bottom of the layout follows it.
void TestEngine::paperSizes()
{
    QFETCH(int, paper);
    QFETCH(int, orientation);
    QFETCH(QSizeF, size);
    Report r;
    r.report->Page()->SetPaperSize(TQRPaperSize(paper));
    // Custom paper has no size of its own, so width and length are given here. The other papers
    // have to bring theirs along.
    if (paper == QRTypes::Custom) {
        r.report->Page()->SetValue(TQRPage::WidthIndex, size.width());
        r.report->Page()->SetValue(TQRPage::LengthIndex, size.height());
    }
    r.report->Page()->SetOrientation(TPrinterOrientation(orientation));
    TQRBand* footer = r.Band(rbPageFooter, 100);
    r.Label(footer, QStringLiteral("Foot"), 0);
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));
    QCOMPARE(r.Pages().PageCount(), 1);
    QCOMPARE(r.Pages().Page(0).size, size);
    // The page footer sits on the bottom margin of this paper.
    const QList<Report::Run> runs = r.Runs();
    QCOMPARE(runs.size(), 1);
    // On A5 landscape the footer starts at 1480 - 100 - 100 = 1280.
    QVERIFY(std::abs(runs.first().rect.top() - (size.height() - kMargin - 100)) < 1);
}

// A data set that fails to open has to make Prepare() return false with a message, and leave no
// pages behind.
void TestEngine::dataSetThatWillNotOpen()
{
    Report r;
    auto* table = new TTable(&r.data);
    // The error text is checked for this name, which differs from the table name, so the message
    // must say which data set of the report failed.
    table->SetName(QStringLiteral("Missing"));
    table->SetDatabaseName(QStringLiteral("DEMO"));
    table->SetTableName(QStringLiteral("NoSuchTable"));
    r.report->SetDataSet(table);
    r.Label(r.Band(rbDetail, 50), QStringLiteral("x"), 0);
    QVERIFY(!r.Prepare());
    QVERIFY2(r.engine->ErrorText().contains(QLatin1String("Missing")),
             qPrintable(r.engine->ErrorText()));
    QCOMPARE(r.Pages().PageCount(), 0);
}

void TestEngine::richTextPrintsAtItsSize()
{
    Report r;
    TQRBand* detail = r.Band(rbDetail, 200);
    auto* rich = r.Add<TQRRichText>(detail, 0, 0, 1500, 200);
    // RTF gives font sizes in half points, so \fs24 is 12 points, the size the label gets below.
    rich->SetRichText(QByteArrayLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Plain {\\b bold} text\\par}"));
    auto* label = r.Label(detail, QStringLiteral("Label"), 0, 100);
    label->Font()->SetSize(12);
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));
    // The rich text's 12 point runs stand as tall as a 12 point label, side by side.
    const QList<Report::Run> runs = r.Runs();
    double labelHeight = 0;
    for (const Report::Run& run : runs)
        if (run.text == QLatin1String("Label"))
            labelHeight = run.rect.height();
    // 12 points are about 42 tenths of a millimetre. The check also fails if the label was not
    // found, as the height is then still 0.
    QVERIFY(labelHeight > 30);
    QStringList words;
    double right = 0;
    // The bold word splits the line into several runs. Each must be about as tall as the label,
    // with a fifth allowed for differences between fonts, and start where the one before it ends
    // or further right.
    for (const Report::Run& run : runs) {
        if (run.text == QLatin1String("Label"))
            continue;
        words.append(run.text.trimmed());
        QVERIFY2(std::abs(run.rect.height() - labelHeight) < labelHeight * 0.2,
                 qPrintable(QStringLiteral("%1 %2").arg(run.rect.height()).arg(labelHeight)));
        QVERIFY(run.rect.left() >= right - 1); // no run overlaps the one before
        right = run.rect.right();
    }
    // The spaces between the runs may belong to either neighbour, so the words are trimmed, joined
    // again and reduced to single spaces.
    QCOMPARE(words.join(QLatin1Char(' ')).simplified(), QStringLiteral("Plain bold text"));
}

void TestEngine::pageFurniture()
{
    // One customer's orders over several pages: the group header comes back on each page
    // when asked, the overlay lies on every page, a loop band repeats per record, and the
    // report's own variables are known to its expressions.
    GroupedReport r(QStringLiteral("WHERE CustNo = 1001"));
    // At most four rows of 600 fit into a body of 2770, so one customer's orders spread over
    // several pages.
    r.report->Bands()->DetailBand()->Size()->SetHeightValue(600);
    r.group->SetReprintOnNewPage(true);
    r.Label(r.Band(rbOverlay, 50), QStringLiteral("DRAFT"), 1500);
    auto* loop = new TQRLoopBand(r.report.get());
    loop->SetParent(r.report.get());
    loop->Size()->SetHeightValue(40);
    // The loop band prints twice for each order, which is what the count at the end expects.
    loop->SetPrintCount(2);
    r.report->ArrangeBands();
    r.Expr(loop, QStringLiteral("'rate ' + STR(RATE * 100)"), 1000, 0, 400);
    // A variable is given as text but takes part in arithmetic: 0.25 * 100 prints as "rate 25".
    r.report->Functions()->SetData(QStringLiteral("RATE"), QStringLiteral("0.25"));
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));
    const int pages = r.Pages().PageCount();
    QVERIFY(pages >= 3);
    QMap<int, int> headers, overlays;
    int loops = 0;
    for (const Report::Run& run : r.Runs()) {
        // The customer number is printed in the group footer too, so the place has to tell the
        // header from it.
        if (run.text == QLatin1String("1001") &&
            std::abs(run.rect.left() - GroupedReport::kCustNoX) < 10)
            ++headers[run.page];
        if (run.text == QLatin1String("DRAFT")) {
            ++overlays[run.page];
            QVERIFY(std::abs(run.rect.top() - kMargin) < 1);
        }
        if (run.text == QLatin1String("rate 25"))
            ++loops;
    }
    for (int page = 1; page <= pages; ++page) {
        // Exactly one on each page, the first included: the reprinted header must not come in
        // addition to the regular one.
        QCOMPARE(headers.value(page), 1);
        QCOMPARE(overlays.value(page), 1);
    }
    QCOMPARE(loops, 2 * int(r.TextsAt(GroupedReport::kOrderNoX).size()));
}

void TestEngine::bandTallerThanThePage()
{
    // A damaged report: a detail band ten metres high. Each record gets a page of its own,
    // cut at the page's end; nothing hangs and nothing is lost.
    Report r;
    TQuery* orders = r.Query(QStringLiteral("Orders"),
                             QStringLiteral("SELECT OrderNo FROM Orders ORDER BY OrderNo LIMIT 5"));
    r.report->SetDataSet(orders);
    TQRBand* detail = r.Band(rbDetail, 100000);
    r.Text(detail, orders, QStringLiteral("OrderNo"), 0);
    // Halfway down the band and far below the paper's end at 2970. It shares the left edge with
    // the order numbers, so the comparison of that column fails if it is printed.
    r.Label(detail, QStringLiteral("below the page"), 0, 50000);
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));
    QCOMPARE(r.Pages().PageCount(), 5);
    QCOMPARE(r.TextsAt(kMargin), Report::Column(orders, QStringLiteral("OrderNo")));
    // A negative Clip() means that the item has no clip. The others must end by the bottom margin,
    // 2970 - 100 = 2870, with 0.5 for rounding.
    for (int i = 0; i < r.Pages().PageCount(); ++i)
        for (const TQRDisplayItem& item : r.Pages().Page(i).items)
            if (r.Pages().Page(i).Clip(item) >= 0)
                QVERIFY(r.Pages().Page(i).clips.at(size_t(r.Pages().Page(i).Clip(item))).bottom() <=
                        kPaperLength - kMargin + 0.5);
}

void TestEngine::selfSizingTextIsNotCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    // Twelve broad letters, sure to be wider than the narrow box in the test.
    const QString wide = QStringLiteral("WWWWWWWWWWWW");
    const QString latin1 =
        QStringLiteral("\u00c4\u00d6\u00dc\u00c4\u00d6\u00dc\u00c4\u00d6\u00dc\u00c4");
    QTest::newRow("wide, left") << wide << int(QRTypes::taLeftJustify);
    QTest::newRow("wide, right") << wide << int(QRTypes::taRightJustify);
    QTest::newRow("wide, centre") << wide << int(QRTypes::taCenter);
    QTest::newRow("latin-1, left") << latin1 << int(QRTypes::taLeftJustify);
    QTest::newRow("latin-1, right") << latin1 << int(QRTypes::taRightJustify);
}

void TestEngine::selfSizingTextIsNotCut()
{
    QFETCH(QString, text);
    QFETCH(int, alignment);
    // A self-sizing expression in a box far narrower than its text grows to the text, so the
    // text is never clipped, and keeps the edge (or middle) its alignment keeps.
    Report r;
    TQRBand* detail = r.Band(rbDetail, 100);
    // On the paper the box reaches from 100 + 800 = 900 to 960.
    const double left = 800, width = 60;
    // The quotes make the text a string constant of the expression language, so the text itself
    // must not contain a single quote.
    TQRExpr* expr = r.Expr(detail, u'\'' + text + u'\'', left, 0, width);
    expr->SetAlignment(TAlignment(alignment));
    QVERIFY2(r.Prepare(), qPrintable(r.engine->ErrorText()));
    // Pages are counted from 0 here, whereas the page in Report::Run starts at 1.
    const QList<TQRTextRun> runs = r.Pages().TextRuns(0);
    QCOMPARE(runs.size(), 1);
    const TQRTextRun& run = runs.first();
    QCOMPARE(run.text, text);
    // The text must be more than twice as wide as the box, or the growth would not be tested at
    // all.
    QVERIFY(run.rect.width() > 2 * width);
    const TQRDisplayPage& page = r.Pages().Page(0);
    if (page.Clip(*run.item) >= 0)
        QVERIFY(page.clips.at(size_t(page.Clip(*run.item)))
                    .adjusted(-0.5, -0.5, 0.5, 0.5)
                    .contains(run.rect));
    // Of the box from 900 to 960, left-aligned text keeps the left edge at 900, right-aligned text
    // the right edge at 960, and centred text the middle at 930.
    const double boxLeft = kMargin + left;
    if (alignment == QRTypes::taLeftJustify)
        QVERIFY(std::abs(run.rect.left() - boxLeft) < 5);
    else if (alignment == QRTypes::taRightJustify)
        QVERIFY(std::abs(run.rect.right() - (boxLeft + width)) < 5);
    else
        QVERIFY(std::abs(run.rect.center().x() - (boxLeft + width / 2)) < 5);
}

QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
