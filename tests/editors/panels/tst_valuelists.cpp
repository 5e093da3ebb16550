// The value lists of the editor panels: enumeration identifiers through their meta-enums, the
// band types by their display texts, and the helpers they rest on.

#include "editors/valuelists.h"

#include <QApplication>
#include <QTest>

// The list tests share one pattern: an Init call fills a TDropDown and selects the entry of the
// given value, SetText plays the user's typing, and the matching Set call writes to its first
// argument only when the text names an entry. A row marked unchanged therefore expects the value
// the variable held before the call.
class TestValueLists : public QObject
{
    Q_OBJECT

private slots:
    void enumerationListsNameEveryValueInOrder();
    void enumerationText_data();
    void enumerationText();
    void bandTypeListShowsTexts();
    void bandTypeText_data();
    void bandTypeText();
    void helpers_data();
    void helpers();
};

void TestValueLists::enumerationListsNameEveryValueInOrder()
{
    // One list serves several types in turn. The exact counts and contents pin that an Init call
    // replaces the earlier entries: seven qrs names follow the sixteen pen modes, not
    // twenty-three.
    TDropDown list(nullptr);
    InitPenModeValues(TPen::pmXor, &list);
    QCOMPARE(list.Items().size(), 16);
    QCOMPARE(list.Items().first(), QStringLiteral("pmBlack"));
    QCOMPARE(list.Items().last(), QStringLiteral("pmNotXor"));
    QCOMPARE(list.Text(), QStringLiteral("pmXor"));
    InitSysDataValues(qrsDetailNo, &list);
    QCOMPARE(list.Items(), (QStringList{"qrsTime", "qrsDate", "qrsDateTime", "qrsPageNumber",
                                        "qrsReportTitle", "qrsDetailCount", "qrsDetailNo"}));
    QCOMPARE(list.ItemIndex(), 6);
    InitHeaderValues(TQrHeader::hsColor, &list);
    QCOMPARE(list.Items(), (QStringList{"hsDefault", "hsColor"}));
    QCOMPARE(list.ItemIndex(), 1);
    InitBrushStyleValues(TBrush::bsDiagCross, &list);
    QCOMPARE(list.Items().size(), 8);
    QCOMPARE(list.ItemIndex(), 7);
}

void TestValueLists::enumerationText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("style");

    QTest::newRow("identifier") << "psDot" << int(TPen::psDot);
    QTest::newRow("other case") << "PSDASHDOT" << int(TPen::psDashDot);
    QTest::newRow("typed text naming no value: unchanged") << "dotted" << int(TPen::psClear);
    QTest::newRow("empty: unchanged") << "" << int(TPen::psClear);
    QTest::newRow("an identifier of another type: unchanged") << "pmXor" << int(TPen::psClear);
}

void TestValueLists::enumerationText()
{
    QFETCH(QString, text);
    QFETCH(int, style);
    TDropDown list(nullptr);
    // The list starts on psSolid and the variable on psClear. If unmatched text fell back to the
    // entry selected first, the result would be psSolid and the unchanged rows would fail.
    InitPenStyleValues(TPen::psSolid, &list);
    list.SetText(text);
    TPenStyle value = TPen::psClear;
    SetPenStyleValue(value, &list);
    QCOMPARE(int(value), style);
}

void TestValueLists::bandTypeListShowsTexts()
{
    TDropDown list(nullptr);
    InitBandValues(rbGroupHeader, &list);
    QCOMPARE(list.Items().size(), 11);
    QCOMPARE(list.Items().first(), QStringLiteral("Title band"));
    // This listed text ends in a blank, which has to survive in the entry; the lookup in
    // bandTypeText accepts the text with or without it.
    QCOMPARE(list.Items().at(5), QStringLiteral("Group header "));
    QCOMPARE(list.ItemIndex(), 5);
    InitBandValues(rbChild, &list);
    QCOMPARE(list.Text(), QStringLiteral("Child for other band"));
}

void TestValueLists::bandTypeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");

    QTest::newRow("the text as listed, trailing blank") << "Group header " << int(rbGroupHeader);
    QTest::newRow("without the trailing blank") << "Group header" << int(rbGroupHeader);
    QTest::newRow("other case and blanks around") << "  GROUP HEADER" << int(rbGroupHeader);
    QTest::newRow("another text") << "Page footer" << int(rbPageFooter);
    // Matching ignores case and outer blanks but needs the whole text, so a prefix such as "Group"
    // leaves the variable at rbDetail.
    QTest::newRow("a part of a text: unchanged") << "Group" << int(rbDetail);
    QTest::newRow("the identifier is no display text: unchanged") << "rbTitle" << int(rbDetail);
    QTest::newRow("empty: unchanged") << "" << int(rbDetail);
}

void TestValueLists::bandTypeText()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    TDropDown list(nullptr);
    InitBandValues(rbTitle, &list);
    list.SetText(text);
    TQRBandType value = rbDetail;
    SetBandValue(value, &list);
    QCOMPARE(int(value), type);
}

void TestValueLists::helpers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::addColumn<int>("integer");

    QTest::newRow("blanks both sides") << "  12 "
                                       << "12" << 12;
    // The two helpers differ here: TrimSpaces leaves the tab in place, while LeadingInteger skips
    // it and still reads 9.
    QTest::newRow("a tab is no blank for trimming") << "\t9"
                                                    << "\t9" << 9;
    QTest::newRow("unit after the digits") << "12pt"
                                           << "12pt" << 12;
    QTest::newRow("sign") << "-7"
                          << "-7" << -7;
    QTest::newRow("no digit") << "pt"
                              << "pt" << 0;
    QTest::newRow("empty") << ""
                           << "" << 0;
    // Eleven digits would overflow a 32-bit int; the expected result is 1000000 instead of a
    // wrapped number.
    QTest::newRow("far too many digits stop growing") << "99999999999"
                                                      << "99999999999" << 1000000;
}

void TestValueLists::helpers()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QFETCH(int, integer);
    QCOMPARE(TrimSpaces(text), trimmed);
    QCOMPARE(LeadingInteger(text), integer);
    QString shown;
    QString ident;
    // The call returns the whole text and fills its outputs from either side of the bar. The
    // display text is the first output although the identifier comes first in the string; both are
    // QString, so swapped arguments would still compile.
    QCOMPARE(SplitIdentText(31006, shown, ident), QStringLiteral("rbGroupHeader|Group header "));
    QCOMPARE(ident, QStringLiteral("rbGroupHeader"));
    QCOMPARE(shown, QStringLiteral("Group header "));
    // The outputs still hold the group header parts here, so the call has to overwrite both.
    SplitIdentText(32031, shown, ident);
    QCOMPARE(shown, QStringLiteral("None"));
    QCOMPARE(ident, QStringLiteral("None"));
}

// QTEST_MAIN creates the QApplication that widgets need before the slots run. The moc output is
// included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestValueLists)
#include "tst_valuelists.moc"
