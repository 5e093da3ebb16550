// The component-bar configuration: its own model built once, dragging a class onto another
// page's name, the move buttons by focus, Apply rebuilding the registry's pages and the bar,
// Cancel and deactivation closing without applying.

#include "../shellfixture.h"

#include "design/kelbutton.h"
#include "shell/vclbar.h"
#include "shell/vclconfig.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Opens the configuration dialog over the shared shell. Shown and the dialog's Model give the
// dialog's own view, while Tabs and BarClasses read the main window's bar, so a test can tell a
// change waiting in the dialog from one that was applied.
struct TConfigFixture : TShellFixture
{
    TfrmVCLConfig* dialog = frmVCLConfig;

    TConfigFixture()
    {
        // Opened through the menu handler, the way a user reaches it, so whatever the handler
        // prepares is covered as well.
        main->miVCLPropertiesClick();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
    }

    // The class names of the shown page, in row order. The visible text is the hint, such as
    // "Band" for TQRBand, so the name is taken from Qt::UserRole.
    QStringList Shown() const
    {
        QStringList names;
        for (int i = 0; i < dialog->Components->count(); ++i)
            names << dialog->Components->item(i)->data(Qt::UserRole).toString();
        return names;
    }

    QStringList Tabs() const
    {
        QStringList tabs;
        for (int i = 0; i < main->VCLPages->count(); ++i)
            tabs << main->VCLPages->tabText(i);
        return tabs;
    }

    // The classes on one page of the bar, in the order the buttons became children of the page,
    // not by their x position. Buttons without the prefix are left out, and mid(4) cuts it off:
    // VCL_TQRBand gives TQRBand.
    QStringList BarClasses(int page) const
    {
        QStringList names;
        for (TKelButton* button : main->VCLPages->widget(page)->findChildren<TKelButton*>())
            if (button->objectName().startsWith("VCL_"))
                names << button->objectName().mid(4);
        return names;
    }

    void ShowPage(const QString& name)
    {
        const QList<QListWidgetItem*> found = dialog->Pages->findItems(name, Qt::MatchExactly);
        // A wrong page name fails here, before first() is called on an empty list.
        QVERIFY(!found.isEmpty());
        dialog->Pages->setCurrentItem(found.first());
    }

    QPoint RowCentre(QListWidget* list, int row) const
    {
        return list->visualItemRect(list->item(row)).center();
    }

    // Drags the class row `row` to `pagesPos` in the page list's viewport.
    void Drag(int row, QPoint pagesPos)
    {
        QWidget* viewport = dialog->Components->viewport();
        const QPoint from = RowCentre(dialog->Components, row);
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        // The first short move starts the drag while the mouse is still in the class list; the
        // second carries it to the target.
        QTest::mouseMove(viewport, from + QPoint(0, 12));
        // The list that received the press also gets the moves and the release, so the target is
        // converted from the page list to global and then to this viewport's coordinates.
        const QPoint to = viewport->mapFromGlobal(dialog->Pages->viewport()->mapToGlobal(pagesPos));
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    }
};

} // namespace

class TestVCLConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void dropTarget_data();
    void dropTarget();
    void modelFromTheRegistry();
    void dragAClassToAnotherPage();
    void dropOnItsOwnPageOrBesideChangesNothing_data();
    void dropOnItsOwnPageOrBesideChangesNothing();
    void escapeEndsTheDrag();
    void moveButtons_data();
    void moveButtons();
    void moveButtonsByFocus();
    void applyDropsAnEmptiedPage();
    void applyWithoutChanges();
    void cancelKeepsTheBar();
    void activatingAnotherWindowCloses();
    void screenshot();
};

void TestVCLConfig::initTestCase()
{
    InitKelBasic();
}

void TestVCLConfig::init()
{
    // Runs before each test function and data row, because Apply rewrites the registry and the
    // next test needs the original pages.
    RegisterShellTestPalette();
    // A third page holding a single class.
    RegisterKelClasses<TQRMemo>(PaletteCategoryNames[2]);
}

void TestVCLConfig::cleanupTestCase()
{
    ClearClassRegistry();
}

// pageAt is the page under the mouse, or -1 beside the names, and dragPage the one the class comes
// from. A target of -1 means that nothing is dropped.
void TestVCLConfig::dropTarget_data()
{
    QTest::addColumn<int>("pageAt");
    QTest::addColumn<int>("dragPage");
    QTest::addColumn<int>("target");
    QTest::newRow("another page") << 2 << 1 << 2;
    QTest::newRow("the page it comes from") << 1 << 1 << -1;
    QTest::newRow("beside the page names") << -1 << 1 << -1;
    // Page 0 is a valid target and must not be mistaken for "none", which is -1.
    QTest::newRow("first page") << 0 << 2 << 0;
}

void TestVCLConfig::dropTarget()
{
    QFETCH(int, pageAt);
    QFETCH(int, dragPage);
    QFETCH(int, target);
    QCOMPARE(ClassDropTarget(pageAt, dragPage), target);
}

void TestVCLConfig::modelFromTheRegistry()
{
    TConfigFixture f;
    QCOMPARE(f.dialog->windowTitle(), QString("Component configuration"));
    // Three pages, although a fourth group is registered: TQuickRep has an empty category name and
    // is not listed.
    QCOMPARE(f.dialog->Pages->count(), 3);
    QCOMPARE(f.dialog->Pages->item(1)->text(), QString("Controls"));
    QCOMPARE(f.dialog->Pages->currentRow(), 0);
    QCOMPARE(f.Shown(), (QStringList{"TQRSubDetail", "TQRBand", "TQRChildBand", "TQRGroup"}));
    // Rows show the class's hint, 30 pixels high.
    QCOMPARE(f.dialog->Components->item(1)->text(), QString("Band"));
    QCOMPARE(f.dialog->Components->visualItemRect(f.dialog->Components->item(1)).height(), 30);
    f.ShowPage("Controls");
    // The rows follow the current page, so choosing another one refills the class list.
    QCOMPARE(f.Shown().first(), QString("TQRLabel"));
}

void TestVCLConfig::dragAClassToAnotherPage()
{
    TConfigFixture f;
    f.ShowPage("Controls");
    QCOMPARE(f.dialog->Components->item(0)->text(), QString("Text label"));
    const QPoint extra = f.RowCentre(f.dialog->Pages, 2);
    // Row 0 of Controls is TQRLabel, and page row 2 is Extra.
    f.Drag(0, extra);
    QVERIFY(!f.dialog->Dragging());
    // Gone from the shown page, last on Extra, and the selection is back on Controls.
    QCOMPARE(f.Shown(),
             (QStringList{"TQRDBText", "TQRExpr", "TQRSysData", "TQRShape", "TQRImage"}));
    // During the drag the page under the mouse becomes the current one, so the drop has to restore
    // the source page.
    QCOMPARE(f.dialog->Pages->currentRow(), 1);
    QVERIFY(f.dialog->Dropped);
    // The dropped class goes to the end of the target's list, behind TQRMemo.
    QCOMPARE(f.dialog->Model().at(2).Classes, (QStringList{"TQRMemo", "TQRLabel"}));
    f.ShowPage("Extra");
    QCOMPARE(f.Shown(), (QStringList{"TQRMemo", "TQRLabel"}));
    // The registry and the bar are untouched until Apply.
    int category = -1;
    int index = -1;
    // FindClassPosition reports through its two arguments; category 1 is still Controls.
    QVERIFY(FindClassPosition("TQRLabel", category, index));
    QCOMPARE(category, 1);
    QCOMPARE(f.BarClasses(1).first(), QString("TQRLabel"));
}

void TestVCLConfig::dropOnItsOwnPageOrBesideChangesNothing_data()
{
    QTest::addColumn<int>("pageRow");
    QTest::newRow("its own page") << 1;
    QTest::newRow("beside the page names") << -1;
}

void TestVCLConfig::dropOnItsOwnPageOrBesideChangesNothing()
{
    QFETCH(int, pageRow);
    TConfigFixture f;
    f.ShowPage("Controls");
    const QStringList before = f.Shown();
    // For -1 the point lies 5 pixels above the bottom of the page list, below its three names.
    const QPoint to = pageRow >= 0 ? f.RowCentre(f.dialog->Pages, pageRow)
                                   : QPoint(20, f.dialog->Pages->viewport()->height() - 5);
    // Drags row 2, TQRExpr. Both cases must leave the rows, the Dropped flag, the selection and
    // the other page's classes as they were.
    f.Drag(2, to);
    QCOMPARE(f.Shown(), before);
    QVERIFY(!f.dialog->Dropped);
    QCOMPARE(f.dialog->Pages->currentRow(), 1);
    QCOMPARE(f.dialog->Model().at(2).Classes, QStringList{"TQRMemo"});
}

void TestVCLConfig::escapeEndsTheDrag()
{
    TConfigFixture f;
    f.ShowPage("Controls");
    QWidget* viewport = f.dialog->Components->viewport();
    const QPoint from = f.RowCentre(f.dialog->Components, 0);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, from + QPoint(0, 12));
    const QPoint over = viewport->mapFromGlobal(
        f.dialog->Pages->viewport()->mapToGlobal(f.RowCentre(f.dialog->Pages, 2)));
    // Unlike Drag, this stops before the release so that the state in the middle of a drag can be
    // checked.
    QTest::mouseMove(viewport, over);
    QVERIFY(f.dialog->Dragging());
    // The page under the mouse is marked while dragging.
    QCOMPARE(f.dialog->Pages->currentRow(), 2);
    QTest::keyClick(f.dialog->Components, Qt::Key_Escape);
    QVERIFY(!f.dialog->Dragging());
    // Escape brings back the source page, just as a finished drop does.
    QCOMPARE(f.dialog->Pages->currentRow(), 1);
    // The button comes up over Extra, a valid target, but the drag is already over and all six
    // classes stay on Controls.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, over);
    QCOMPARE(f.Shown().size(), 6);
    QCOMPARE(f.dialog->Model().at(2).Classes, QStringList{"TQRMemo"});
    QCOMPARE(f.dialog->cursor().shape(), Qt::ArrowCursor);
}

// Each row is used twice, once for each direction, with the expected order for both. For "middle",
// TQRBand at row 1 changes places with TQRSubDetail going up and with TQRChildBand going down.
void TestVCLConfig::moveButtons_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("upEnabled");
    QTest::addColumn<bool>("downEnabled");
    QTest::addColumn<QStringList>("afterUp");
    QTest::addColumn<QStringList>("afterDown");
    const QStringList bands = {"TQRSubDetail", "TQRBand", "TQRChildBand", "TQRGroup"};
    QTest::newRow("first") << 0 << false << true << bands
                           << QStringList{"TQRBand", "TQRSubDetail", "TQRChildBand", "TQRGroup"};
    QTest::newRow("middle") << 1 << true << true
                            << QStringList{"TQRBand", "TQRSubDetail", "TQRChildBand", "TQRGroup"}
                            << QStringList{"TQRSubDetail", "TQRChildBand", "TQRBand", "TQRGroup"};
    QTest::newRow("last") << 3 << true << false
                          << QStringList{"TQRSubDetail", "TQRBand", "TQRGroup", "TQRChildBand"}
                          << bands;
    // Without a selected row both buttons are off and both clicks leave the order unchanged.
    QTest::newRow("none selected") << -1 << false << false << bands << bands;
}

void TestVCLConfig::moveButtons()
{
    QFETCH(int, row);
    QFETCH(bool, upEnabled);
    QFETCH(bool, downEnabled);
    QFETCH(QStringList, afterUp);
    QFETCH(QStringList, afterDown);
    for (const bool up : {true, false}) {
        // A new fixture for each direction, so that moving down starts from the original order.
        // The registry needs no refill in between, as nothing is applied here.
        TConfigFixture f;
        f.dialog->Components->setCurrentRow(row);
        QCOMPARE(f.dialog->btnCUp->isEnabled(), upEnabled);
        QCOMPARE(f.dialog->BtnCDown->isEnabled(), downEnabled);
        QCOMPARE(f.dialog->btnCUp->toolTip(), QString("Move control one place up"));
        // Clicked by code even when disabled: nothing acts on a missing row.
        if (up)
            f.dialog->btnCUpClick();
        else
            f.dialog->BtnCDownClick();
        // The class that started at `row` must still be current after a move. With row -1 nothing
        // moves, so the check below is skipped and at(-1) is not evaluated.
        QCOMPARE(f.Shown(), up ? afterUp : afterDown);
        // The moved class stays selected.
        if (f.Shown() != (QStringList{"TQRSubDetail", "TQRBand", "TQRChildBand", "TQRGroup"}))
            QCOMPARE(f.dialog->Components->currentItem()->data(Qt::UserRole).toString(),
                     (QStringList{"TQRSubDetail", "TQRBand", "TQRChildBand", "TQRGroup"}).at(row));
        // The page's stored list follows.
        QCOMPARE(f.dialog->Model().at(0).Classes, f.Shown());
    }
}

void TestVCLConfig::moveButtonsByFocus()
{
    TConfigFixture f;
    f.dialog->activateWindow();
    // The two move buttons serve both lists. FocusList remembers which one had the focus last, and
    // the hints and enabled states follow it.
    f.dialog->Pages->setFocus();
    QCOMPARE(f.dialog->FocusList.data(), f.dialog->Pages);
    QCOMPARE(f.dialog->btnCUp->toolTip(), QString("Move page one place up"));
    QCOMPARE(f.dialog->BtnCDown->toolTip(), QString("Move page one place down"));
    // The first page is current, so only down is possible; on the last page, row 2, it is the
    // other way round.
    QVERIFY(!f.dialog->btnCUp->isEnabled());
    QVERIFY(f.dialog->BtnCDown->isEnabled());
    f.dialog->Pages->setCurrentRow(2);
    QVERIFY(f.dialog->btnCUp->isEnabled());
    QVERIFY(!f.dialog->BtnCDown->isEnabled());
    // Pages have no move operation: the click changes nothing.
    f.dialog->btnCUpClick();
    QCOMPARE(f.dialog->Pages->item(2)->text(), QString("Extra"));
    // Giving the focus back to the class list restores the hints for classes.
    f.dialog->Components->setFocus();
    QCOMPARE(f.dialog->btnCUp->toolTip(), QString("Move control one place up"));
    QCOMPARE(f.dialog->btnCUp->text(), QString("Move &Up"));
}

void TestVCLConfig::applyDropsAnEmptiedPage()
{
    TConfigFixture f;
    f.ShowPage("Extra");
    // Moves TQRMemo, the only class on Extra, to the first page. The selection then returns to
    // Extra, which is why Shown is empty.
    f.Drag(0, f.RowCentre(f.dialog->Pages, 0));
    QVERIFY(f.Shown().isEmpty());
    f.ShowPage("Controls");
    // Row 5 is TQRImage, the last class on Controls; moving it up puts it before TQRShape.
    f.dialog->Components->setCurrentRow(5);
    f.dialog->btnCUpClick();
    QTest::mouseClick(f.dialog->btnApply, Qt::LeftButton);
    QVERIFY(!f.dialog->isVisible());
    // Applying leaves the emptied category out of the registry, and the bar rebuilt from it gets
    // two pages.
    QCOMPARE(CategoryCount(), 2);
    QCOMPARE(f.Tabs(), (QStringList{"Bands", "Controls"}));
    // The dragged class was appended on Bands, so its button comes last there.
    QCOMPARE(f.BarClasses(0).last(), QString("TQRMemo"));
    QCOMPARE(f.BarClasses(1), (QStringList{"TQRLabel", "TQRDBText", "TQRExpr", "TQRSysData",
                                           "TQRImage", "TQRShape"}));
    QCOMPARE(f.main->VCLPages->currentIndex(), 0);
    QVERIFY(!f.main->IsInsertPending());
    // The dialog still lists the emptied page.
    QCOMPARE(f.dialog->Pages->count(), 3);
    QVERIFY(f.dialog->Model().at(2).Classes.isEmpty());
}

void TestVCLConfig::applyWithoutChanges()
{
    TConfigFixture f;
    // A pending class goes with the rebuilt bar.
    f.main->VCLPages->setCurrentIndex(1);
    TKelButton* label = f.main->VCLPages->widget(1)->findChild<TKelButton*>("VCL_TQRLabel");
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(f.main->IsInsertPending());
    const QStringList before = f.BarClasses(1);
    // The handler is called although nothing was moved: the bar is rebuilt all the same, with the
    // same pages and order. `label` belongs to the old bar and must not be used afterwards.
    f.dialog->btnApplyClick();
    QCOMPARE(f.Tabs(), (QStringList{"Bands", "Controls", "Extra"}));
    QCOMPARE(f.BarClasses(1), before);
    QCOMPARE(f.main->VCLPages->currentIndex(), 0);
    QVERIFY(!f.main->IsInsertPending());
}

void TestVCLConfig::cancelKeepsTheBar()
{
    TConfigFixture f;
    f.dialog->Components->setCurrentRow(0);
    // Swaps the first two classes in the dialog only; the bar must keep the old order.
    f.dialog->BtnCDownClick();
    QTest::mouseClick(f.dialog->btnCancel, Qt::LeftButton);
    QVERIFY(!f.dialog->isVisible());
    QCOMPARE(f.BarClasses(0), (QStringList{"TQRSubDetail", "TQRBand", "TQRChildBand", "TQRGroup"}));
    // Shown again, the dialog still has the change.
    f.main->miVCLPropertiesClick();
    // Cancel hides the dialog without resetting its model, and opening it again does not read the
    // registry anew. A test that needs the original order therefore needs a new fixture.
    QCOMPARE(f.Shown(), (QStringList{"TQRBand", "TQRSubDetail", "TQRChildBand", "TQRGroup"}));
}

void TestVCLConfig::activatingAnotherWindowCloses()
{
    TConfigFixture f;
    f.dialog->activateWindow();
    // The dialog must really be active first, or activating the main window would not deactivate
    // it.
    QVERIFY(QTest::qWaitForWindowActive(f.dialog));
    f.dialog->Components->setCurrentRow(0);
    f.dialog->BtnCDownClick();
    f.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.main));
    // The dialog may close a little after the main window becomes active, so this keeps checking
    // while events are processed instead of looking once.
    QTRY_VERIFY(!f.dialog->isVisible());
    // The move made in the dialog was not applied: TQRSubDetail is still first on the bar.
    QCOMPARE(f.BarClasses(0).first(), QString("TQRSubDetail"));
}

void TestVCLConfig::screenshot()
{
    TConfigFixture f;
    f.ShowPage("Controls");
    f.dialog->Components->setCurrentRow(1);
    // grab() draws the dialog into a picture, and save returns false if it cannot be written,
    // which fails the test.
    QVERIFY(f.dialog->grab().save(ShellScreenshotPath("vclconfig.png")));
}

QTEST_MAIN(TestVCLConfig)
#include "tst_vclconfig.moc"
