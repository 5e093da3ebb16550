// Bands that hang off another band: child bands made and freed, sub-detail header and footer
// bands with their names, and the locks that keep a band.

#include "../../shell/shellfixture.h"

#include "design/selection.h"
#include "editors/bandlinks.h"

namespace {

// Each test builds its own on the stack, so names start again from 1 and no band, lock or
// selection carries over from one test or data row to the next.
struct TBandFixture : TShellFixture
{
    TfrmKelDesign* form = nullptr;
    TQRBand* band = nullptr;

    TBandFixture()
    {
        form = NewDesignWindow();
        band = AddBand(form);
    }

    // The caller picks the name because the header and footer band names are derived from it.
    // Design mode is set here by hand, whereas AddChildBand and AddSubDetailBand are expected to
    // return bands already designing.
    TQRSubDetail* AddSubDetail(const QString& name)
    {
        auto* sub = new TQRSubDetail(form);
        sub->SetName(name);
        sub->SetParentComponent(form->Report);
        SetDesignMode(sub);
        return sub;
    }

    // Takes the common band type, so a label can go on the plain band, a child band or a
    // sub-detail's footer alike.
    TQRLabel* AddLabel(TQRCustomBand* on)
    {
        auto* label = new TQRLabel(form);
        SetUniqueName(label);
        label->SetParentComponent(on);
        return label;
    }
};

} // namespace

class TestBandLinks : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so the palette is registered
    // before the fixture in the test body opens its window.
    void init() { RegisterShellTestPalette(); }

    void childBandIsNamedDesigningAndOnTheReport();
    void freeingAChildKeepsTheChainLinked();
    void lockedBandsAreNotFreed_data();
    void lockedBandsAreNotFreed();
    void freedBandsLeaveTheSelection();
    void subDetailBandNames_data();
    void subDetailBandNames();
    void subDetailBandsAreLinkedAndFreed();
};

void TestBandLinks::childBandIsNamedDesigningAndOnTheReport()
{
    TBandFixture f;
    TQRChildBand* child = AddChildBand(f.band);
    // QVERIFY leaves the test function when it fails, so the lines below never use a null child.
    QVERIFY(child);
    QCOMPARE(f.band->ChildBand(), child);
    QCOMPARE(child->ParentBand(), f.band);
    QCOMPARE(child->Owner(), static_cast<TComponent*>(f.form));
    // The band link and the control parent are separate: ParentBand is the band above, while
    // Parent is the report itself.
    QCOMPARE(child->Parent(), static_cast<TControl*>(f.form->Report.data()));
    // A child of the child names its parent in the report file, so the child has a name.
    QCOMPARE(child->Name(), QStringLiteral("QRChildBand1"));
    QVERIFY(child->Designing());
    // Asked again, the band keeps the child it has.
    QCOMPARE(AddChildBand(f.band), child);
    TQRChildBand* grandChild = AddChildBand(child);
    QCOMPARE(grandChild->Name(), QStringLiteral("QRChildBand2"));
    QCOMPARE(grandChild->ParentBand(), static_cast<TQRCustomBand*>(child));
}

void TestBandLinks::freeingAChildKeepsTheChainLinked()
{
    TBandFixture f;
    TQRChildBand* child = AddChildBand(f.band);
    TQRChildBand* grandChild = AddChildBand(child);
    // QPointer turns null when its object is destroyed, which lets the test ask about the label
    // and the child after they are freed.
    QPointer<TQRLabel> onChild = f.AddLabel(child);
    QPointer<TQRChildBand> gone = child;

    QVERIFY(FreeChildBand(f.band));
    QVERIFY(!gone);
    QVERIFY(!onChild); // the controls on it go with it
    // With band, child and grandchild in a row, freeing the middle one must join the outer two in
    // both directions.
    QCOMPARE(f.band->ChildBand(), grandChild);
    QCOMPARE(grandChild->ParentBand(), static_cast<TQRCustomBand*>(f.band));
    // A band without a child has nothing to free.
    QVERIFY(FreeChildBand(grandChild));
}

// Bit 1 of the Tag is the lock that keeps a band. The last row sets 2 | 4 = 6, which leaves bit 1
// clear, so the band must still go.
void TestBandLinks::lockedBandsAreNotFreed_data()
{
    QTest::addColumn<bool>("lockBand");
    QTest::addColumn<bool>("lockControl");
    QTest::addColumn<qint32>("otherBits");

    QTest::newRow("band locked") << true << false << 0;
    QTest::newRow("a control on it locked") << false << true << 0;
    QTest::newRow("edit and move locks keep nothing") << false << false << (2 | 4);
}

void TestBandLinks::lockedBandsAreNotFreed()
{
    QFETCH(bool, lockBand);
    QFETCH(bool, lockControl);
    QFETCH(qint32, otherBits);
    TBandFixture f;
    const bool locked = lockBand || lockControl;

    TQRChildBand* child = AddChildBand(f.band);
    TQRLabel* label = f.AddLabel(child);
    // In the row "a control on it locked" the child gets Tag 0 and its label Tag 1, and that one
    // label is enough to keep the whole band.
    child->SetTag((lockBand ? 1 : 0) | otherBits);
    label->SetTag((lockControl ? 1 : 0) | otherBits);
    QPointer<TQRChildBand> childGuard = child;
    // In the unlocked row child and label are gone after this call, so only the guard and the
    // parent band are asked from here on.
    QCOMPARE(FreeChildBand(f.band), !locked);
    QCOMPARE(!childGuard.isNull(), locked);
    QCOMPARE(f.band->HasChild(), locked);

    // The same locks are tried on a sub-detail's footer, which goes through FreeSubDetailBand
    // instead; false picks the footer.
    TQRSubDetail* sub = f.AddSubDetail(QStringLiteral("QRSubDetail1"));
    TQRBand* footer = AddSubDetailBand(sub, false);
    TQRLabel* footerLabel = f.AddLabel(footer);
    footer->SetTag((lockBand ? 1 : 0) | otherBits);
    footerLabel->SetTag((lockControl ? 1 : 0) | otherBits);
    QPointer<TQRBand> footerGuard = footer;
    QCOMPARE(FreeSubDetailBand(sub, false), !locked);
    QCOMPARE(!footerGuard.isNull(), locked);
    QCOMPARE(sub->Bands()->HasFooter(), locked);
}

void TestBandLinks::freedBandsLeaveTheSelection()
{
    TBandFixture f;
    TQRChildBand* child = AddChildBand(f.band);
    TQRLabel* label = f.AddLabel(child);
    // A walk that has passed the band: the entries of the freed band and its label go, the
    // walk goes on with the control after them.
    TQRLabel* other = f.AddLabel(f.band);
    // The checks below count entries and follow their order, so the selection must hold just these
    // four.
    f.form->Selection->Clear();
    f.form->Selection->Append(f.band);
    f.form->Selection->Append(child);
    f.form->Selection->Append(label);
    f.form->Selection->Append(other);
    f.form->SelectionReset();
    QCOMPARE(f.form->SelectionNext(), static_cast<TControl*>(f.band));
    QCOMPARE(f.form->SelectionNext(), static_cast<TControl*>(child));

    // Two of the four entries go, leaving band and other. The walk had passed two entries; a
    // position left at 2 would now be at the end of the list and would miss other, so it has to
    // move back to 1.
    QVERIFY(FreeChildBand(f.band));
    QCOMPARE(f.form->Selection->Count(), 2);
    QCOMPARE(f.form->SelectionNext(), static_cast<TControl*>(other));
    QCOMPARE(f.form->SelectionNext(), static_cast<TControl*>(nullptr));
}

// The name is the sub-detail's name without its first character, then the kind, then the first
// free number: "QRSubDetail1" gives "RSubDetail1" + "Header" + 1.
void TestBandLinks::subDetailBandNames_data()
{
    QTest::addColumn<QString>("subDetail");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("footer");

    QTest::newRow("first free number") << "QRSubDetail1" << QStringList() << "RSubDetail1Header1"
                                       << "RSubDetail1Footer1";
    // Names are compared without regard to case, and the number is sought for each kind
    // separately, so the footer keeps 1.
    QTest::newRow("a taken name, other case, skipped")
        << "QRSubDetail1" << QStringList{QStringLiteral("rsubdetail1header1")}
        << "RSubDetail1Header2"
        << "RSubDetail1Footer1";
    QTest::newRow("one-character name") << "S" << QStringList() << "Header1"
                                        << "Footer1";
    // "1Header1" is no name: the naming rule names the band.
    QTest::newRow("a digit second: the naming rule") << "S1" << QStringList() << "QRBand1"
                                                     << "QRBand1";
    // "Q2" would give "2Header1", which is no name either, and QRBand1 is taken, so the rule moves
    // on to QRBand2.
    QTest::newRow("a digit second, the rule's first name taken")
        << "Q2" << QStringList{QStringLiteral("QRBand1")} << "QRBand2"
        << "QRBand2";
}

void TestBandLinks::subDetailBandNames()
{
    QFETCH(QString, subDetail);
    QFETCH(QStringList, taken);
    QFETCH(QString, header);
    QFETCH(QString, footer);
    TBandFixture f;
    TQRSubDetail* sub = f.AddSubDetail(subDetail);
    for (const QString& name : taken) {
        // The band gets no parent control; being created with the form is enough for its name to
        // count as taken.
        auto* band = new TQRBand(f.form);
        band->SetName(name);
    }
    // SubDetailBandName only works out a name and makes no band, which is why header and footer
    // can both expect QRBand1 in one row.
    QCOMPARE(SubDetailBandName(sub, QStringLiteral("Header")), header);
    QCOMPARE(SubDetailBandName(sub, QStringLiteral("Footer")), footer);
}

void TestBandLinks::subDetailBandsAreLinkedAndFreed()
{
    TBandFixture f;
    TQRSubDetail* sub = f.AddSubDetail(QStringLiteral("QRSubDetail1"));
    // The flag picks the band: true for the header, false for the footer, here and in
    // FreeSubDetailBand.
    TQRBand* header = AddSubDetailBand(sub, true);
    TQRBand* footer = AddSubDetailBand(sub, false);
    QCOMPARE(header->Name(), QStringLiteral("RSubDetail1Header1"));
    QCOMPARE(header->BandType(), rbGroupHeader);
    QCOMPARE(footer->Name(), QStringLiteral("RSubDetail1Footer1"));
    QCOMPARE(footer->BandType(), rbGroupFooter);
    QCOMPARE(sub->HeaderBand(), header);
    QCOMPARE(sub->FooterBand(), footer);
    QVERIFY(sub->Bands()->HasHeader() && sub->Bands()->HasFooter());
    QCOMPARE(header->Owner(), static_cast<TComponent*>(f.form));
    QCOMPARE(header->Parent(), static_cast<TControl*>(f.form->Report.data()));
    QVERIFY(header->Designing());

    QPointer<TQRBand> headerGuard = header;
    QVERIFY(FreeSubDetailBand(sub, true));
    QVERIFY(!headerGuard);
    QVERIFY(!sub->Bands()->HasHeader());
    // Header and footer are freed independently, so the footer link must outlast the header.
    QCOMPARE(sub->FooterBand(), footer);
}

QTEST_MAIN(TestBandLinks)
#include "tst_bandlinks.moc"
