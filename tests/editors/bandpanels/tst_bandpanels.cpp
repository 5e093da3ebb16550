// The band and report panels through their widgets: fills that write nothing, the toggles that
// make and free child, header and footer bands, the lists with their none entries, the
// sub-detail's data sets and the report panel's ruler box.

#include "../panelfixture.h"

#include "editors/bandlinks.h"
#include "editors/bandpanels.h"
#include "editors/expressionbuilder.h"
#include "editors/reportpanel.h"
#include "platform/db/table.h"
#include "platform/report/qrpage.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// A report with a title band, a detail band holding a label, a group and a sub-detail.
struct TBandFixture : TPanelTestFixture
{
    // The constructor sets all five, so a test can use them at once. They are plain pointers: a
    // test that frees a band has to hold it in a QPointer to see it go.
    TQRBand* title = nullptr;
    TQRBand* detail = nullptr;
    TQRLabel* label = nullptr;
    TQRGroup* group = nullptr;
    TQRSubDetail* sub = nullptr;

    // The order here matters to listsWithoutALinkShowTheirNoneState, whose expected lists name
    // TitleBand1, DetailBand1, QRGroup1 and QRSubDetail1 in this sequence. A component added in
    // between would change those lists and the entry counts.
    TBandFixture()
    {
        title = AddBand(QStringLiteral("TitleBand1"), rbTitle);
        detail = AddBand(QStringLiteral("DetailBand1"), rbDetail);
        label = Add<TQRLabel>(detail, QStringLiteral("QRLabel1"), QRect(10, 5, 80, 17));
        group = Add<TQRGroup>(form->Report, QStringLiteral("QRGroup1"));
        sub = Add<TQRSubDetail>(form->Report, QStringLiteral("QRSubDetail1"));
        // Cleared last, after all components stand, so that a test finding the flag set knows its
        // own steps did it.
        form->Modified = false;
    }

    // Fixes the widget type, so tests need only the panel's name and the control's object name. It
    // is static because panels are looked up by name and not through a member of the fixture.
    static TKelButton* Button(const char* panel, const char* name)
    {
        return Control<TKelButton>(panel, name);
    }
    static TDropDown* List(const char* panel, const char* name)
    {
        return Control<TDropDown>(panel, name);
    }
};

} // namespace

// Each test builds its own TBandFixture, so no report state passes from one slot to the next. The
// usual course is to set properties on a component, Select() it so that its panel fills, work a
// control on the panel, and then read the component and the form's Modified flag.
class TestBandPanels : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so the palette
    // is registered before any fixture creates its widgets.
    void init() { RegisterShellTestPalette(); }

    void panelsAreRegistered_data();
    void panelsAreRegistered();
    void bandFillShowsTheBandAndWritesNothing();
    void hasChildCreatesAndReleasingRelinksTheGrandchild();
    void hasChildChangesOnlyBandsThatDiffer();
    void lockedChildBandIsNotFreed_data();
    void lockedChildBandIsNotFreed();
    void subDetailHeaderAndFooterBands();
    void subDetailNamedWithADigitSecondGetsItsBands_data();
    void subDetailNamedWithADigitSecondGetsItsBands();
    void listsWithoutALinkShowTheirNoneState();
    void noneEntriesClearTheLink_data();
    void noneEntriesClearTheLink();
    void subDetailDataSetList();
    void bandBlockWritesEveryBand();
    void groupExpressionBuilder_data();
    void groupExpressionBuilder();
    void rulerBoxMarksOnEnteringAndLeaving();
    void reportPanelWritesTitleAndCopies();
    void setupButtonRunsTheReportSetup();
    void screenshots_data();
    void screenshots();
};

// Each row ties a component class to the panel that serves it. The sizes are compared to the
// pixel, and firstFocus is the object name of the panel's active control, so a change to a panel's
// layout or tab order has to be followed here.
void TestBandPanels::panelsAreRegistered_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("firstFocus");

    QTest::newRow("band") << "TQRBand"
                          << "edQrBand"
                          << "Band" << QSize(585, 33) << "QrBandBandType";
    QTest::newRow("child band") << "TQRChildBand"
                                << "edQrChildBand"
                                << "Childband" << QSize(585, 33) << "QrChildBandParentBand";
    QTest::newRow("group") << "TQRGroup"
                           << "edQrGroup"
                           << "Group" << QSize(569, 60) << "QrGroupExpression";
    QTest::newRow("sub-detail") << "TQRSubDetail"
                                << "edQrSubDetail"
                                << "Subdetail" << QSize(633, 33) << "QrSubDetailMaster";
    QTest::newRow("report") << "TQuickRep"
                            << "edQuickRep"
                            << "QuickReport" << QSize(497, 33) << "QuickRepReportTitle";
}

void TestBandPanels::panelsAreRegistered()
{
    QFETCH(QString, className);
    QFETCH(QString, panel);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    QFETCH(QString, firstFocus);
    TBandFixture f;
    TKelEditorPanel* editor = frmKelEditors->Panel(panel);
    QVERIFY(editor);
    // Both lookups must reach the same panel object: the one by component class, which selecting
    // relies on, and the one by panel name.
    QCOMPARE(GetClassEditor(className), editor);
    QCOMPARE(editor->toolTip(), title);
    QCOMPARE(editor->size(), size);
    QVERIFY(editor->ActiveControl());
    QCOMPARE(editor->ActiveControl()->objectName(), firstFocus);
    // Every control has its hint, every button its glyph, and nothing sticks out of the strip.
    for (QWidget* control : editor->findChildren<QWidget*>()) {
        // findChildren() also descends into composite controls and returns their inner widgets,
        // such as the line edit inside a spin box. Those do not carry the panel's prefix and are
        // skipped, as they have no hint of their own to check.
        const QString name = control->objectName();
        if (!name.startsWith(editor->Prefix(), Qt::CaseInsensitive))
            continue;
        QVERIFY2(!control->toolTip().isEmpty(), qPrintable(name));
        // geometry() is given in the coordinates of the control's parent, so the comparison with
        // the panel's rect is exact for controls placed directly on the panel.
        QVERIFY2(editor->rect().contains(control->geometry()), qPrintable(name));
        if (auto* button = qobject_cast<TKelButton*>(control))
            QVERIFY2(!button->Glyph().isNull(), qPrintable(name));
    }
}

void TestBandPanels::bandFillShowsTheBandAndWritesNothing()
{
    // The properties are set before Select(), because selecting is what fills the panel. Setting
    // them directly on the component does not mark the form; the Modified check further down
    // depends on that as well as on the fill being silent.
    TBandFixture f;
    f.detail->SetForceNewPage(true);
    f.detail->SetParentFont(false);
    f.detail->Font()->SetStyle(fsItalic);
    f.detail->Font()->SetSize(14);
    f.detail->Frame()->SetDrawTop(true);
    f.Select({f.detail});

    QCOMPARE(f.main->EditorPanel.data(), TBandFixture::Panel("edQrBand"));
    QCOMPARE(f.List("edQrBand", "QrBandBandType")->Text(), QStringLiteral("Detail band"));
    QCOMPARE(f.List("edQrBand", "QrBandBandType")->Items().size(), 11);
    QVERIFY(f.Button("edQrBand", "QrBandForceNewPage")->Down());
    QVERIFY(!f.Button("edQrBand", "QrBandParentFont")->Down());
    // Italic is down while bold is up, which shows that the buttons read their own style flag and
    // not merely that some style is set.
    QVERIFY(f.Button("edQrBand", "QrBandFontItalic")->Down());
    QVERIFY(!f.Button("edQrBand", "QrBandFontBold")->Down());
    QVERIFY(!f.Button("edQrBand", "QrBandHasChild")->Down());
    QCOMPARE(f.List("edQrBand", "QrBandFontSize")->Text(), QStringLiteral("14"));
    // The frame lines are not read from a control of the band panel but from FFrame on
    // frmKelEditors, which has to follow the selected band too.
    QVERIFY(frmKelEditors->FFrame->DrawTop());
    QVERIFY(!f.form->Modified);
    // Putting the band type's text into the list during the fill could write the type back through
    // the same path a user's choice takes. The type and the flag together show that it did not.
    QCOMPARE(f.detail->BandType(), rbDetail);

    // A type typed with blanks and in other case still names it.
    f.List("edQrBand", "QrBandBandType")->SetText(QStringLiteral("  summary BAND "));
    QCOMPARE(f.detail->BandType(), rbSummary);
    QVERIFY(f.form->Modified);
}

void TestBandPanels::hasChildCreatesAndReleasingRelinksTheGrandchild()
{
    TBandFixture f;
    f.Select({f.detail});
    // The button was up, so this click asks for a child. The same button clicked while down asks
    // for the child to be freed, as further below.
    f.Button("edQrBand", "QrBandHasChild")->click();
    TQRChildBand* child = f.detail->ChildBand();
    QVERIFY(child);
    // The link is checked from both ends, since band and child each know the other. The cast is
    // there because QCOMPARE wants the same type on both sides.
    QCOMPARE(child->ParentBand(), static_cast<TQRCustomBand*>(f.detail));
    QVERIFY(f.Button("edQrBand", "QrBandHasChild")->Down());
    QVERIFY(f.form->Modified);

    // The child band's own panel makes a grandchild.
    f.Select({child});
    QCOMPARE(f.main->EditorPanel.data(), TBandFixture::Panel("edQrChildBand"));
    QCOMPARE(f.List("edQrChildBand", "QrChildBandParentBand")->Text(), f.detail->Name());
    f.Button("edQrChildBand", "QrChildBandHasChild")->click();
    TQRChildBand* grandChild = child->ChildBand();
    QVERIFY(grandChild);

    // Releasing the band's toggle frees the child with what stands on it; the grandchild
    // hangs on the band.
    QPointer<TQRChildBand> childGuard = child;
    // QPointer turns null when its object is destroyed, so these two can be tested after the
    // release, where a plain pointer would dangle.
    QPointer<TQRLabel> onChild = f.Add<TQRLabel>(child, QStringLiteral("QRLabel2"));
    f.Select({f.detail});
    f.Button("edQrBand", "QrBandHasChild")->click();
    QVERIFY(!childGuard);
    QVERIFY(!onChild);
    // The chain was detail, child, grandchild; with the middle one freed it is detail, grandchild.
    // Freeing the child without joining the ends would leave the grandchild without a parent band.
    QCOMPARE(f.detail->ChildBand(), grandChild);
    QCOMPARE(grandChild->ParentBand(), static_cast<TQRCustomBand*>(f.detail));
    // The click asked for the button to be up, yet the band still has a child, the former
    // grandchild, so the button has to show down again.
    QVERIFY(f.Button("edQrBand", "QrBandHasChild")->Down());
}

void TestBandPanels::hasChildChangesOnlyBandsThatDiffer()
{
    TBandFixture f;
    // The child is made directly and not through a button, so that the two bands differ before the
    // panel is filled.
    TQRChildBand* existing = AddChildBand(f.title);
    // Two bands at once (the panels write whatever the walk gives): the one with a child keeps
    // that child, the other gets one.
    f.Select({f.detail, f.title});
    // With one of the two bands childless the button is up, so the click means "have a child" for
    // both. It is a state to reach and not a flip of each band: flipping would take the title
    // band's child away.
    QVERIFY(!f.Button("edQrBand", "QrBandHasChild")->Down());
    f.Button("edQrBand", "QrBandHasChild")->click();
    QCOMPARE(f.title->ChildBand(), existing);
    // A second child for the title band could also have been hung below the first one, which the
    // check before this would not notice.
    QVERIFY(existing->ChildBand() == nullptr);
    QVERIFY(f.detail->HasChild());
    QVERIFY(f.detail->ChildBand() != existing);
}

// Two places can hold the lock, the child band itself or a control standing on it. Either one
// alone has to stop the freeing, as the band takes its controls with it.
void TestBandPanels::lockedChildBandIsNotFreed_data()
{
    QTest::addColumn<bool>("lockBand");
    QTest::addColumn<bool>("lockLabel");

    QTest::newRow("the child band locked") << true << false;
    QTest::newRow("a label on it locked") << false << true;
}

void TestBandPanels::lockedChildBandIsNotFreed()
{
    QFETCH(bool, lockBand);
    QFETCH(bool, lockLabel);
    TBandFixture f;
    f.Select({f.detail});
    f.Button("edQrBand", "QrBandHasChild")->click();
    TQRChildBand* child = f.detail->ChildBand();
    auto* onChild = f.Add<TQRLabel>(child, QStringLiteral("QRLabel2"));
    // Bit 1 of Tag is the lock against deleting, the one that the component settings dialog sets
    // with its "Can't delete this control" box.
    child->SetTag(lockBand ? 1 : 0);
    onChild->SetTag(lockLabel ? 1 : 0);

    QPointer<TQRChildBand> guard = child;
    // The second click asks for the child to be freed, and the lock refuses it. The guard is read
    // first, so that the comparison after it does not work with a pointer to a freed band.
    f.Button("edQrBand", "QrBandHasChild")->click();
    QVERIFY(guard);
    QCOMPARE(f.detail->ChildBand(), child);
    // The panel shows the band as it is.
    QVERIFY(f.Button("edQrBand", "QrBandHasChild")->Down());
}

void TestBandPanels::subDetailHeaderAndFooterBands()
{
    TBandFixture f;
    // Takes the first name the header would get. This band is given no parent and so does not
    // stand on the report, yet its name still counts as used.
    auto* taken = new TQRBand(f.form);
    taken->SetName(QStringLiteral("RSubDetail1Header1"));
    f.Select({f.sub});
    QCOMPARE(f.main->EditorPanel.data(), TBandFixture::Panel("edQrSubDetail"));

    f.Button("edQrSubDetail", "QrSubDetailHasHeader")->click();
    f.Button("edQrSubDetail", "QrSubDetailHasFooter")->click();
    TQRBand* header = f.sub->HeaderBand();
    TQRBand* footer = f.sub->FooterBand();
    QVERIFY(header && footer);
    // The name is the sub-detail's without its first letter, then Header and the first free
    // number: QRSubDetail1 gives RSubDetail1Header1, which is taken, so the result is
    // RSubDetail1Header2. The footer counts for itself and starts at 1.
    QCOMPARE(header->Name(), QStringLiteral("RSubDetail1Header2"));
    QCOMPARE(header->BandType(), rbGroupHeader);
    QCOMPARE(footer->Name(), QStringLiteral("RSubDetail1Footer1"));
    QCOMPARE(footer->BandType(), rbGroupFooter);
    // Header and footer lie on the report beside the sub-detail, not on the sub-detail itself.
    QCOMPARE(header->Parent(), static_cast<TControl*>(f.form->Report.data()));
    QVERIFY(f.Button("edQrSubDetail", "QrSubDetailHasHeader")->Down());
    QVERIFY(f.Button("edQrSubDetail", "QrSubDetailHasFooter")->Down());

    QPointer<TQRBand> headerGuard = header;
    f.Button("edQrSubDetail", "QrSubDetailHasHeader")->click();
    QVERIFY(!headerGuard);
    // The sub-detail's own record must agree that the header is gone, and removing the header must
    // leave the footer alone.
    QVERIFY(!f.sub->Bands()->HasHeader());
    QCOMPARE(f.sub->FooterBand(), footer);

    // A locked footer stays.
    footer->SetTag(1);
    f.Button("edQrSubDetail", "QrSubDetailHasFooter")->click();
    QCOMPARE(f.sub->FooterBand(), footer);
    QVERIFY(f.Button("edQrSubDetail", "QrSubDetailHasFooter")->Down());
}

// Without its first letter, S1 would give 1Header1, which starts with a digit and is no
// identifier. Such a sub-detail gets plain QRBand names instead, each with the first free number:
// QRBand1 and QRBand2, or QRBand2 and QRBand3 where QRBand1 already stands on the report.
void TestBandPanels::subDetailNamedWithADigitSecondGetsItsBands_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("firstTaken"); // a QRBand1 stands on the report already
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("footer");
    QTest::newRow("S1") << "S1" << false << "QRBand1"
                        << "QRBand2";
    QTest::newRow("Q2 beside a QRBand1") << "Q2" << true << "QRBand2"
                                         << "QRBand3";
}

void TestBandPanels::subDetailNamedWithADigitSecondGetsItsBands()
{
    QFETCH(QString, name);
    QFETCH(bool, firstTaken);
    QFETCH(QString, header);
    QFETCH(QString, footer);
    TBandFixture f;
    f.sub->SetName(name);
    if (firstTaken)
        f.AddBand(QStringLiteral("QRBand1"), rbSummary);
    // Renaming and adding a band belong to the preparation. With the flag cleared after them, the
    // last check can be met only by what follows.
    f.form->Modified = false;
    f.Select({f.sub});
    // The header is made before the footer, so it takes the lower number; the expected names in
    // the rows depend on this order.
    f.Button("edQrSubDetail", "QrSubDetailHasHeader")->click();
    f.Button("edQrSubDetail", "QrSubDetailHasFooter")->click();
    // Nothing nameless is left in the window to show up in the band lists.
    for (const TComponent* c : f.form->ComponentList())
        QVERIFY2(!c->Name().isEmpty(), c->ClassName().toLatin1().constData());
    QVERIFY(!f.List("edQrSubDetail", "QrSubDetailMaster")->Items().contains(QString()));
    QVERIFY(f.sub->HeaderBand() && f.sub->FooterBand());
    QCOMPARE(f.sub->HeaderBand()->Name(), header);
    QCOMPARE(f.sub->FooterBand()->Name(), footer);
    QCOMPARE(f.sub->HeaderBand()->Parent(), static_cast<TControl*>(f.form->Report.data()));
    QCOMPARE(f.sub->FooterBand()->BandType(), rbGroupFooter);
    QVERIFY(f.Button("edQrSubDetail", "QrSubDetailHasHeader")->Down());
    QVERIFY(f.Button("edQrSubDetail", "QrSubDetailHasFooter")->Down());
    QVERIFY(f.form->Modified);
}

void TestBandPanels::listsWithoutALinkShowTheirNoneState()
{
    TBandFixture f;
    // Built by hand, so that the child band stands on the report without a parent band. The
    // panel's button and AddChildBand() both make a child that is linked already.
    auto* child = new TQRChildBand(f.form);
    child->SetName(QStringLiteral("QRChildBand1"));
    child->SetParentComponent(f.form->Report);
    f.Select({child});
    TDropDown* parents = f.List("edQrChildBand", "QrChildBandParentBand");
    // The child band itself is not offered as its own parent, while groups and sub-details are.
    // Without a link the text is empty and the index -1, so the "(None)" entry is there to be
    // chosen but is not shown as chosen.
    QCOMPARE(parents->Items(),
             (QStringList{"(None)", "TitleBand1", "DetailBand1", "QRGroup1", "QRSubDetail1"}));
    QCOMPARE(parents->Text(), QString());
    QCOMPARE(parents->ItemIndex(), -1);

    f.Select({f.group});
    TDropDown* footers = f.List("edQrGroup", "QrGroupFooterBand");
    // Only the two plain bands can be footers here; the group, the sub-detail and the child band
    // are left out. Unlike the parent list, this one shows its none entry at index 0 when there is
    // no link, and it spells it in lower case.
    QCOMPARE(footers->Items(), (QStringList{"(none)", "TitleBand1", "DetailBand1"}));
    QCOMPARE(footers->ItemIndex(), 0);
    TDropDown* masters = f.List("edQrGroup", "QrGroupMaster");
    // This list has no none entry, so a group without a master shows an empty text.
    QCOMPARE(masters->Items(), (QStringList{"QuickRep", "QRSubDetail1"}));
    QCOMPARE(masters->Text(), QString());

    f.Select({f.sub});
    TDropDown* subMasters = f.List("edQrSubDetail", "QrSubDetailMaster");
    // The sub-detail is missing from its own list of masters, and here the none entry is the one
    // shown when no master is set.
    QCOMPARE(subMasters->Items(), (QStringList{"(None)", "QuickRep"}));
    QCOMPARE(subMasters->ItemIndex(), 0);
    QVERIFY(!f.form->Modified);
}

// The column which picks the list, and text is what gets typed into it. Besides the none entries,
// a text that names no entry of the list clears the link too: QRGroup1 exists, but the footer list
// does not offer it.
void TestBandPanels::noneEntriesClearTheLink_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("text");

    QTest::newRow("child band: the none entry") << "parent"
                                                << "(None)";
    QTest::newRow("child band: an empty text") << "parent"
                                               << "";
    QTest::newRow("group footer: (none)") << "footer"
                                          << "(none)";
    QTest::newRow("group footer: a group is no footer band") << "footer"
                                                             << "QRGroup1";
    QTest::newRow("group master: a name of nothing") << "group master"
                                                     << "Nothing";
    QTest::newRow("sub-detail master: the none entry") << "sub master"
                                                       << "(None)";
}

void TestBandPanels::noneEntriesClearTheLink()
{
    QFETCH(QString, which);
    QFETCH(QString, text);
    TBandFixture f;
    auto* child = new TQRChildBand(f.form);
    child->SetName(QStringLiteral("QRChildBand1"));
    child->SetParentComponent(f.form->Report);
    // All links are set in every row, so that a cleared one can be told from one that was never
    // there.
    child->SetParentBand(f.title);
    f.group->SetFooterBand(f.detail);
    f.group->SetMaster(f.sub);
    // A second sub-detail is needed because a sub-detail is not offered as its own master.
    auto* other = f.Add<TQRSubDetail>(f.form->Report, QStringLiteral("QRSubDetail2"));
    f.sub->SetMaster(other);

    // Each branch leaves behind a check that reads its link when called, after the text has been
    // written. A new value of which needs its own branch, as the last one takes whatever the
    // others do not.
    std::function<bool()> linked;
    if (which == "parent") {
        f.Select({child});
        // Shows that the panel had picked up the link before the text clears it.
        QCOMPARE(f.List("edQrChildBand", "QrChildBandParentBand")->Text(), f.title->Name());
        f.List("edQrChildBand", "QrChildBandParentBand")->SetText(text);
        linked = [child] { return child->ParentBand() != nullptr; };
    } else if (which == "footer") {
        f.Select({f.group});
        QCOMPARE(f.List("edQrGroup", "QrGroupFooterBand")->Text(), f.detail->Name());
        f.List("edQrGroup", "QrGroupFooterBand")->SetText(text);
        linked = [&f] { return f.group->FooterBand() != nullptr; };
    } else if (which == "group master") {
        f.Select({f.group});
        f.List("edQrGroup", "QrGroupMaster")->SetText(text);
        linked = [&f] { return f.group->Master() != nullptr; };
    } else {
        f.Select({f.sub});
        QCOMPARE(f.List("edQrSubDetail", "QrSubDetailMaster")->Text(), other->Name());
        f.List("edQrSubDetail", "QrSubDetailMaster")->SetText(text);
        linked = [&f] { return f.sub->Master() != nullptr; };
    }
    QVERIFY(!linked());
    QVERIFY(f.form->Modified);
}

void TestBandPanels::subDetailDataSetList()
{
    TBandFixture f;
    auto* customers = new TTable(f.form);
    customers->SetName(QStringLiteral("Customers"));
    auto* orders = new TTable(f.form);
    orders->SetName(QStringLiteral("Orders"));
    f.sub->SetDataSet(orders);
    f.Select({f.sub});

    TDropDown* list = f.List("edQrSubDetail", "QrSubDetailDataSet");
    // One none entry and the two tables, in the order they were made: 0 is none, 1 is Customers, 2
    // is Orders. The indexes used below rest on this.
    QCOMPARE(list->Items().size(), 3);
    QCOMPARE(list->Text(), QStringLiteral("Orders"));
    QVERIFY(!f.form->Modified);

    list->SetItemIndex(1);
    QCOMPARE(f.sub->DataSet(), static_cast<TDataSet*>(customers));
    // Entry 0 is the none entry: it clears the data set.
    list->SetItemIndex(0);
    QCOMPARE(f.sub->DataSet(), static_cast<TDataSet*>(nullptr));

    // Entering the list lists the data sets anew and keeps the choice shown.
    list->SetItemIndex(2);
    // The table is added while the list is already filled, so the list does not know of it until
    // it is entered.
    auto* invoices = new TTable(f.form);
    invoices->SetName(QStringLiteral("Invoices"));
    f.form->Modified = false;
    auto* panel = static_cast<TQrSubDetailPanel*>(TBandFixture::Panel("edQrSubDetail"));
    // Called directly in place of a focus event, to test the refill by itself. The cast above does
    // no check and relies on the panel's name to give the right type.
    panel->QrSubDetailDataSetEnter();
    QCOMPARE(list->Items().size(), 4);
    QCOMPARE(list->Text(), QStringLiteral("Orders"));
    // The entries run parallel to the list's items, so the list's index finds the data set behind
    // the shown name. If a refill changed one without the other, a choice would set the wrong data
    // set.
    QCOMPARE(panel->DataSetEntries().at(list->ItemIndex()).DataSet.data(),
             static_cast<TDataSet*>(orders));
    QVERIFY(!f.form->Modified);
    // A freed data set leaves no entry pointing at it.
    delete invoices;
    // Invoices came last and has index 3. The entry itself is still there, but its pointer has
    // become null by itself, without another refill.
    QVERIFY(!panel->DataSetEntries().at(3).DataSet);
}

void TestBandPanels::bandBlockWritesEveryBand()
{
    TBandFixture f;
    f.Select({f.group});
    f.Button("edQrGroup", "QrGroupAlignToBottom")->click();
    f.Button("edQrGroup", "QrGroupFontBold")->click();
    f.List("edQrGroup", "QrGroupFontSize")->SetText(QStringLiteral("16"));
    // setText() makes the line edit report a change at once, so the expression reaches the group
    // without Enter being pressed or the focus leaving the field.
    f.Control<QLineEdit>("edQrGroup", "QrGroupExpression")->setText(QStringLiteral("Orders.Year"));
    QVERIFY(f.group->AlignToBottom());
    QVERIFY(f.group->Font()->Style().testFlag(fsBold));
    QCOMPARE(f.group->Font()->Size(), 16);
    QCOMPARE(f.group->Expression(), QStringLiteral("Orders.Year"));

    // The colour button starts at the band's colour; a cancelled dialog changes nothing.
    f.group->SetColor(clAqua);
    // The colour was set behind the panel's back, so the group is selected again to have the panel
    // read it.
    f.Select({f.group});
    // The answer has to be in place before the click, since the dialog is run within click()
    // itself.
    f.dialogs.CancelColor();
    f.Button("edQrGroup", "QrGroupColor")->click();
    // The last request recorded holds the colour the dialog was opened with.
    QCOMPARE(f.dialogs.Requests().last().color, clAqua.ToQColor());
    QCOMPARE(f.group->Color(), clAqua);
    f.dialogs.AnswerColor(Qt::yellow);
    f.Button("edQrGroup", "QrGroupColor")->click();
    QCOMPARE(f.group->Color(), TColor::FromQColor(Qt::yellow));
    QVERIFY(f.dialogs.Problems().isEmpty());
}

// The builder's text is changed in both rows, so the cancelled row expects Orders.Year because the
// new text was discarded and not because there was none.
void TestBandPanels::groupExpressionBuilder_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("expression");

    QTest::newRow("OK: the builder's text becomes the group's expression")
        << true << "Orders.CustNo";
    QTest::newRow("cancelled: nothing written, the report still marked") << false << "Orders.Year";
}

void TestBandPanels::groupExpressionBuilder()
{
    QFETCH(bool, confirmed);
    QFETCH(QString, expression);
    TBandFixture f;
    f.group->SetExpression(QStringLiteral("Orders.Year"));
    f.Select({f.group});
    QString shownToTheBuilder;
    // This runs while the builder is open. QVERIFY in it leaves only the lambda and not the test;
    // if the window were no builder, shownToTheBuilder would stay empty and the comparison after
    // the click would fail.
    f.dialogs.AnswerModal(confirmed ? mrOk : mrCancel, [&](QWidget* window) {
        auto* builder = qobject_cast<TKelExprBuilder*>(window);
        QVERIFY(builder);
        shownToTheBuilder = builder->Text();
        builder->SetText(QStringLiteral("Orders.CustNo"));
    });
    f.Button("edQrGroup", "QrGroupExprBuilder")->click();
    QCOMPARE(shownToTheBuilder, QStringLiteral("Orders.Year"));
    QCOMPARE(f.group->Expression(), expression);
    QCOMPARE(f.Control<QLineEdit>("edQrGroup", "QrGroupExpression")->text(), expression);
    // Holds for the cancelled row too: opening the builder from this panel marks the report
    // whatever the answer is.
    QVERIFY(f.form->Modified);
    QVERIFY(f.dialogs.Problems().isEmpty());
}

void TestBandPanels::rulerBoxMarksOnEnteringAndLeaving()
{
    TBandFixture f;
    // Switched on beforehand, so that a box that writes its state while only being entered or left
    // would have to keep it on.
    f.form->Report->Page()->SetRuler(true);
    f.Select({f.form->Report});
    auto* ruler = f.Control<QCheckBox>("edQuickRep", "QuickRepRuler");
    QCOMPARE(ruler->text(), QStringLiteral("Ruler"));
    QVERIFY(ruler->isChecked());
    QVERIFY(!f.form->Modified);

    // The events are sent by hand, so the test does not need a window that really holds the focus.
    // The reason they carry is what decides between marking and not marking.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(ruler, &in);
    QVERIFY(f.form->Modified);
    f.form->Modified = false;
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(ruler, &out);
    QVERIFY(f.form->Modified);
    // Entering and leaving mark the report but do not touch the setting.
    QVERIFY(f.form->Report->Page()->Ruler());
    // Another window taking the focus is no leaving of the box.
    f.form->Modified = false;
    QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(ruler, &deactivated);
    QVERIFY(!f.form->Modified);

    // The box was ticked, so one click clears it, and the ruler goes off at once.
    ruler->click();
    QVERIFY(!f.form->Report->Page()->Ruler());
}

void TestBandPanels::reportPanelWritesTitleAndCopies()
{
    TBandFixture f;
    f.form->Report->SetReportTitle(QStringLiteral("Orders"));
    // Any number from the printer settings but the usual single copy will do, so that the box is
    // seen to read it and not just to show a default.
    f.form->Report->PrinterSettings()->SetCopies(2);
    f.Select({f.form->Report});
    auto* title = f.Control<QLineEdit>("edQuickRep", "QuickRepReportTitle");
    auto* copies = f.Control<QSpinBox>("edQuickRep", "QuickRepCopies");
    QCOMPARE(title->text(), QStringLiteral("Orders"));
    QCOMPARE(copies->value(), 2);
    QCOMPARE(copies->maximum(), 10);
    QVERIFY(!f.form->Modified);

    // Both fields write as they change, with no button to confirm them.
    title->setText(QStringLiteral("Orders by month"));
    copies->setValue(3);
    QCOMPARE(f.form->Report->ReportTitle(), QStringLiteral("Orders by month"));
    QCOMPARE(f.form->Report->PrinterSettings()->Copies(), 3);
    QVERIFY(f.form->Modified);
}

void TestBandPanels::setupButtonRunsTheReportSetup()
{
    TBandFixture f;
    f.Select({f.form->Report});
    // Cancelled, the setup changes nothing; the panel still marks the report and reads it again.
    f.dialogs.AnswerModal(mrCancel);
    // The answer queued above is used up by this click. One request of the right class and no
    // answer pending show that the setup form ran exactly once.
    f.Control<TKelButton>("edQuickRep", "QuickRepSetup")->click();
    QCOMPARE(f.dialogs.Requests().size(), 1);
    QCOMPARE(f.dialogs.Requests().first().kind, TScriptedDialogHandler::TKind::Modal);
    QCOMPARE(f.dialogs.Requests().first().formClass, QStringLiteral("TfrmReportSetUp"));
    QCOMPARE(f.dialogs.PendingAnswers(), 0);
    QVERIFY(f.form->Modified);
}

void TestBandPanels::screenshots_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("band") << "band";
    QTest::newRow("child band") << "child";
    QTest::newRow("group") << "group";
    QTest::newRow("sub-detail") << "sub";
    QTest::newRow("report") << "report";
}

void TestBandPanels::screenshots()
{
    QFETCH(QString, which);
    TBandFixture f;
    f.label->SetCaption(QStringLiteral("Customer"));
    f.group->SetExpression(QStringLiteral("Customers.Country"));
    f.group->SetFooterBand(f.title);
    f.form->Report->SetReportTitle(QStringLiteral("Customers by country"));
    // Made for every row and not only for the child row, so the band's own picture shows a panel
    // whose band has a child.
    TQRChildBand* child = AddChildBand(f.detail);
    // The detail band is the default, so the band row needs no branch below.
    TControl* selected = f.detail;
    if (which == "child")
        selected = child;
    else if (which == "group")
        selected = f.group;
    else if (which == "sub")
        selected = f.sub;
    else if (which == "report")
        selected = f.form->Report;
    f.Select({selected});
    QVERIFY(f.main->EditorPanel);
    // The file is named after the panel that came up, so each row writes its own picture as long
    // as the five classes have different panels.
    QVERIFY(f.SaveScreenshot(QStringLiteral("panel-%1.png").arg(f.main->EditorPanel->Name())));
}

// Supplies main() with an application object, which the widgets need. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestBandPanels)
#include "tst_bandpanels.moc"
