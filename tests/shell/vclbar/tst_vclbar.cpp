// The component bar: pages by palette category, class buttons and their hints, packing and
// scrolling, the pending class with its sticky Shift pick, glyphs that are missing, hints.

#include "../shellfixture.h"

#include "design/kelbutton.h"
#include "shell/vclbar.h"

#include <QHelpEvent>
#include <QTabWidget>
#include <QToolTip>

namespace {

// A class the program has no glyph for.
class TQRNoGlyph : public TControl
{
    Q_OBJECT

public:
    // The class needs no behaviour of its own: only its name matters, for which no bitmap exists.
    explicit TQRNoGlyph(TComponent* owner = nullptr) : TControl(owner) {}
};

QStringList PageTitles(QTabWidget* pages)
{
    QStringList titles;
    for (int i = 0; i < pages->count(); ++i)
        titles << pages->tabText(i);
    return titles;
}

// A page of `count` class buttons whose right scroll button stands at x 300.
std::unique_ptr<TKelVCLBar> PageOfButtons(int count)
{
    // The page has no parent, so the unique_ptr is its only owner. AddButton takes plain names,
    // which is why classes missing from the test palette can be used too.
    auto page = std::make_unique<TKelVCLBar>(nullptr);
    const QStringList classes = {"TQRLabel", "TQRDBText",   "TQRExpr",       "TQRSysData",
                                 "TQRMemo",  "TQRRichText", "TQRDBRichText", "TQRShape",
                                 "TQRImage", "TQRDBImage",  "TQRBand",       "TQRGroup"};
    // Names repeat after the twelfth, and the added X keeps them apart for one more round: index
    // 12 would give TQRLabelX.
    for (int i = 0; i < count; ++i)
        page->AddButton(classes.at(i % classes.size()) + (i >= classes.size() ? "X" : ""));
    page->resize(320, 32);
    page->show();
    // Arranged explicitly so that positions are settled before the caller reads them. The width of
    // 320 puts the right scroll button at 300, 20 from the edge.
    page->Arrange();
    return page;
}

// The left edges of the shown buttons, in list order. Null entries are skipped, and isHidden is
// asked rather than isVisible so that the answer does not depend on whether the page itself is on
// screen.
QList<int> VisibleLefts(const TKelVCLBar& page)
{
    QList<int> lefts;
    for (QWidget* item : page.ItemList())
        if (item && !item->isHidden())
            lefts << item->x();
    return lefts;
}

// Sends the tooltip request directly instead of waiting for the mouse to rest. The shown text must
// equal the widget's own hint, so a tip left by another widget does not count as this one's.
bool ShowsToolTip(QWidget* widget)
{
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() && QToolTip::text() == widget->toolTip();
}

} // namespace

class TestVCLBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void pagesFollowTheCategories();
    void buttonsPackFromStartX();
    void scrollingShowsOneMoreButtonEachWay();
    void resizeRearranges();
    void nextXCountsGapsAndSeparators();
    void pendingClass_data();
    void pendingClass();
    void pageChangePutsTheArrowDown();
    void missingGlyphIsReported();
    void hintsSwitchOffForTheBarOnly();
    void rebuildDropsThePendingClass();
};

void TestVCLBar::initTestCase()
{
    InitKelBasic();
}

void TestVCLBar::init()
{
    // Several tests move or add classes, so the registry is filled anew before each test function
    // and data row. A test that changes it must do so before creating its fixture, because the
    // bar's pages are built then.
    RegisterShellTestPalette();
}

void TestVCLBar::cleanupTestCase()
{
    ClearClassRegistry();
}

void TestVCLBar::pagesFollowTheCategories()
{
    // A category that lost its classes gets no page.
    MoveClassToCategory("Empty later", "TQRShape");
    MoveClassToCategory(PaletteCategoryNames[1], "TQRShape");
    TShellFixture fixture;
    QTabWidget* pages = fixture.main->VCLPages;
    QCOMPARE(PageTitles(pages), (QStringList{"Bands", "Controls"}));
    QCOMPARE(pages->currentIndex(), 0);
    // Page 1 is Controls. The names are read before AddButton below extends the page.
    auto* controls = qobject_cast<TKelVCLBar*>(pages->widget(1));
    QStringList names;
    for (QWidget* item : controls->ItemList())
        names << static_cast<TKelButton*>(item)->Name();
    // TQRShape was registered fifth on this page but comes first now: moving it away and back puts
    // it at the front of its category, not at its old place.
    QCOMPARE(names, (QStringList{"VCL_TQRShape", "VCL_TQRLabel", "VCL_TQRDBText", "VCL_TQRExpr",
                                 "VCL_TQRSysData", "VCL_TQRImage"}));
    // Built buttons show the registry's hint; a button added alone keeps the bare name.
    QCOMPARE(controls->findChild<TKelButton*>("VCL_TQRLabel")->toolTip(), QString("Text label"));
    // TQRExpr has no hint in the test palette, so the built button falls back to the full class
    // name. The button added alone drops the leading T instead, turning TQRMemo into QRMemo.
    QCOMPARE(controls->findChild<TKelButton*>("VCL_TQRExpr")->toolTip(), QString("TQRExpr"));
    QCOMPARE(controls->AddButton("TQRMemo")->toolTip(), QString("QRMemo"));
    QCOMPARE(controls->ArrowButton->toolTip(), QString("Arrow"));
    QVERIFY(!controls->ArrowButton->Glyph().isNull());
    // No message means that each class of the standard test palette has its glyph.
    QVERIFY(fixture.dialogs.MessageTexts().isEmpty());
}

void TestVCLBar::buttonsPackFromStartX()
{
    auto page = PageOfButtons(12);
    QCOMPARE(page->RightButton->x(), 300);
    // Eight buttons of 28 pixels fit: the last starts at 53 + 7 * 28 = 249 and ends at 277, short
    // of the scroll button at 300.
    QCOMPARE(VisibleLefts(*page), (QList<int>{53, 81, 109, 137, 165, 193, 221, 249}));
    QVERIFY(page->ItemList().at(8)->isHidden()); // 277 to 305 crosses the scroll button
    QVERIFY(page->RightButton->isEnabled());
    QVERIFY(!page->LeftButton->isEnabled());
    QCOMPARE(page->ArrowButton->pos(), QPoint(5, 2));
    // The left scroll button covers 34 to 50, between the arrow and the first class button at 53.
    QCOMPARE(page->LeftButton->geometry(), QRect(34, 2, 16, 28));
}

void TestVCLBar::scrollingShowsOneMoreButtonEachWay()
{
    auto page = PageOfButtons(12);
    QTest::mouseClick(page->RightButton, Qt::LeftButton);
    QCOMPARE(page->ScrollIndex, 1);
    QVERIFY(page->ItemList().at(0)->isHidden());
    // Scrolling hides the first button and moves the next one to the start position; the number of
    // visible buttons stays at 8.
    QCOMPARE(page->ItemList().at(1)->x(), 53);
    QCOMPARE(VisibleLefts(*page).size(), 8);
    QVERIFY(page->LeftButton->isEnabled());
    // As far as it goes: the right button goes off once the rest fits.
    int clicks = 1;
    // The limit of 20 only keeps the loop from running forever if the button never goes off.
    while (page->RightButton->isEnabled() && clicks < 20) {
        QTest::mouseClick(page->RightButton, Qt::LeftButton);
        ++clicks;
    }
    // Twelve buttons with eight visible leave four steps, the first of which was clicked above.
    // ScrollIndex then ends at 4, with buttons 4 to 11 showing.
    QCOMPARE(clicks, 4);
    QCOMPARE(VisibleLefts(*page).size(), 8);
    QVERIFY(page->LeftButton->isEnabled());
    QTest::mouseClick(page->RightButton, Qt::LeftButton); // disabled: nothing happens
    QCOMPARE(page->ScrollIndex, 4);
    // Each click back brings one hidden button into view, the one whose index equals the new
    // ScrollIndex.
    for (int expected = 3; expected >= 0; --expected) {
        QTest::mouseClick(page->LeftButton, Qt::LeftButton);
        QCOMPARE(page->ScrollIndex, expected);
        QVERIFY(!page->ItemList().at(expected)->isHidden());
    }
    QVERIFY(!page->LeftButton->isEnabled());
    page->ScrollLeft(); // at 0: nothing
    QCOMPARE(page->ScrollIndex, 0);
}

void TestVCLBar::resizeRearranges()
{
    auto page = PageOfButtons(12);
    // No Arrange call follows: a visible widget gets its resize event at once, and the page must
    // rearrange itself in response.
    page->resize(420, 32);
    QCOMPARE(page->RightButton->x(), 400);
    // All twelve end at 53 + 12 * 28 = 389, before the scroll button at 400, so there is nothing
    // left to scroll to.
    QCOMPARE(VisibleLefts(*page).size(), 12);
    QVERIFY(!page->RightButton->isEnabled());
    page->resize(200, 32);
    QCOMPARE(page->RightButton->x(), 180);
    // The fourth button ends at 165; a fifth would end at 193 and cross the scroll button at 180.
    QCOMPARE(VisibleLefts(*page), (QList<int>{53, 81, 109, 137}));
    QVERIFY(page->RightButton->isEnabled());
}

void TestVCLBar::nextXCountsGapsAndSeparators()
{
    TKelVCLBar page(nullptr);
    // NextX tells where the next added item will go. An empty page starts at 53, and each gap adds
    // 10.
    QCOMPARE(page.NextX(), 53);
    page.AddGap();
    page.AddGap();
    QCOMPARE(page.NextX(), 73);
    page.AddButton("TQRLabel");
    QCOMPARE(page.ItemList().last()->x(), 73);
    // While items are being added, a button takes its width of 28 plus 1 pixel of space, so 73
    // becomes 102.
    QCOMPARE(page.NextX(), 73 + 28 + 1);
    page.AddSeparator();
    page.AddGap();
    // The separator takes 5 + 1 and the gap 10, which leads from 102 to 118.
    QCOMPARE(page.NextX(), 102 + 5 + 1 + 10);
    // Arranging packs edge to edge and counts each gap as 10.
    page.resize(400, 32);
    page.Arrange();
    // A gap takes a place in the list, so after two gaps the button has index 2 and the separator
    // index 3. Arranging drops the extra pixel: the separator moves from 102 to 101, right behind
    // the button.
    QCOMPARE(page.ItemList().at(2)->x(), 73);
    QCOMPARE(page.ItemList().at(3)->x(), 101);
}

void TestVCLBar::pendingClass_data()
{
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("pendingAfterInsert");
    QTest::newRow("plain pick is released by an insertion") << false << false;
    QTest::newRow("Shift pick stays after an insertion") << true << true;
}

void TestVCLBar::pendingClass()
{
    QFETCH(bool, shift);
    QFETCH(bool, pendingAfterInsert);
    // Three buttons give TQRLabel, TQRDBText and TQRExpr, enough to switch between two classes.
    auto page = PageOfButtons(3);
    page->SelectArrow();
    // An empty name stands for the arrow, meaning that no class is waiting to be inserted.
    QCOMPARE(page->GetSelectedClassName(), QString());
    auto* expr = page->findChild<TKelButton*>("VCL_TQRExpr");
    QTest::mouseClick(expr, Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(page->GetSelectedClassName(), QString("TQRExpr"));
    QCOMPARE(page->Sticky, shift);
    QVERIFY(!page->ArrowButton->Down());
    // A second click does not raise the button.
    QTest::mouseClick(expr, Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(page->GetSelectedClassName(), QString("TQRExpr"));
    // ResetSelection is the step after an insertion. It releases a plain pick but keeps one made
    // with Shift, so the result must follow the Sticky flag.
    page->ResetSelection();
    QCOMPARE(!page->GetSelectedClassName().isEmpty(), pendingAfterInsert);
    // Another class takes over, sticky or not by its own click.
    QTest::mouseClick(page->findChild<TKelButton*>("VCL_TQRLabel"), Qt::LeftButton);
    QCOMPARE(page->GetSelectedClassName(), QString("TQRLabel"));
    QVERIFY(!page->Sticky);
    QVERIFY(!expr->Down());
    // The arrow ends any pick and leaves Sticky as it was.
    QTest::mouseClick(expr, Qt::LeftButton, Qt::ShiftModifier);
    QTest::mouseClick(page->ArrowButton, Qt::LeftButton);
    QCOMPARE(page->GetSelectedClassName(), QString());
    // The flag alone therefore does not show that a class is pending; GetSelectedClassName has to
    // be asked.
    QVERIFY(page->Sticky);
}

void TestVCLBar::pageChangePutsTheArrowDown()
{
    TShellFixture fixture;
    QTabWidget* pages = fixture.main->VCLPages;
    auto* bands = qobject_cast<TKelVCLBar*>(pages->widget(0));
    // Picked with Shift on purpose: even a sticky pick must stop counting when another page comes
    // to the front.
    QTest::mouseClick(bands->findChild<TKelButton*>("VCL_TQRBand"), Qt::LeftButton,
                      Qt::ShiftModifier);
    QVERIFY(fixture.main->IsInsertPending());
    pages->setCurrentIndex(1);
    // The main window judges by the page in front, so the first page may keep its button down
    // without anything being pending.
    QVERIFY(!fixture.main->IsInsertPending());
    // The pick left on the first page counts again only if chosen again.
    QCOMPARE(bands->GetSelectedClassName(), QString("TQRBand"));
    pages->setCurrentIndex(0);
    // Returning to the page raises the old pick, so a forgotten choice cannot be inserted by
    // surprise.
    QVERIFY(bands->ArrowButton->Down());
    QVERIFY(!fixture.main->IsInsertPending());
}

void TestVCLBar::missingGlyphIsReported()
{
    // Registered before the fixture exists, because start-up builds the bar. The fixture's dialog
    // handler is constructed before the application and so catches the message raised on the way.
    RegisterKelClass<TQRNoGlyph>(PaletteCategoryNames[2]);
    TShellFixture fixture;
    QCOMPARE(fixture.dialogs.MessageTexts(),
             QStringList{"BITMAP TQRNoGlyph not found in resource"});
    QTabWidget* pages = fixture.main->VCLPages;
    QCOMPARE(PageTitles(pages), (QStringList{"Bands", "Controls", "Extra"}));
    auto* extra = qobject_cast<TKelVCLBar*>(pages->widget(2));
    auto* button = extra->findChild<TKelButton*>("VCL_TQRNoGlyph");
    QVERIFY(button);
    QVERIFY(button->Glyph().isNull());
    // The empty button still inserts its class.
    pages->setCurrentIndex(2);
    QTest::mouseClick(button, Qt::LeftButton);
    TfrmKelDesign* form = fixture.NewDesignWindow();
    TQRBand* band = TShellFixture::AddBand(form);
    // The pick made before the design window was opened must still be pending here.
    // InsertComponent creates the class inside the band at 12, 4 and then releases the plain pick.
    TComponent* created = fixture.main->InsertComponent(form, band, 12, 4);
    QVERIFY(dynamic_cast<TQRNoGlyph*>(created));
    QCOMPARE(static_cast<TQRNoGlyph*>(created)->pos(), QPoint(12, 4));
    QVERIFY(!fixture.main->IsInsertPending());
}

void TestVCLBar::hintsSwitchOffForTheBarOnly()
{
    TShellFixture fixture;
    TfrmKelmar* main = fixture.main;
    // This page and its first button are not touched again after BuildPalette below; the later
    // checks ask for the active page anew.
    auto* page = main->ActivePalettePage();
    QWidget* classButton = page->ItemList().first();
    QWidget* speedButton = main->SpeedButton("sbOpen");
    // Both hints must show before the switch is used, or their absence later would prove nothing.
    QVERIFY(ShowsToolTip(classButton));
    QVERIFY(ShowsToolTip(speedButton));
    main->MenuItem("miVCLHints")->trigger();
    QVERIFY(!main->MenuItem("miVCLHints")->isChecked());
    QVERIFY(!ShowsToolTip(classButton));
    QVERIFY(!ShowsToolTip(page->ArrowButton));
    QVERIFY(ShowsToolTip(speedButton));
    // Pages built later follow the switch as well.
    main->BuildPalette();
    QVERIFY(!ShowsToolTip(main->ActivePalettePage()->ItemList().first()));
    main->MenuItem("miVCLHints")->trigger();
    QVERIFY(ShowsToolTip(main->ActivePalettePage()->ItemList().first()));
    // The speed bar has its own switch, and only now does its hint disappear.
    main->MenuItem("miSpdHints")->trigger();
    QVERIFY(!ShowsToolTip(speedButton));
}

void TestVCLBar::rebuildDropsThePendingClass()
{
    TShellFixture fixture;
    QTabWidget* pages = fixture.main->VCLPages;
    // The pick is made on the second page so that the rebuild also has to bring the first page
    // back to the front.
    pages->setCurrentIndex(1);
    auto* controls = qobject_cast<TKelVCLBar*>(pages->widget(1));
    QTest::mouseClick(controls->findChild<TKelButton*>("VCL_TQRLabel"), Qt::LeftButton);
    QVERIFY(fixture.main->IsInsertPending());
    fixture.main->BuildPalette();
    // Two pages, not four: the rebuild replaces the old pages instead of adding to them.
    // `controls` belongs to the old set and is not used after this.
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->currentIndex(), 0);
    QVERIFY(!fixture.main->IsInsertPending());
    // The rebuilt page must not have inherited the pick either.
    pages->setCurrentIndex(1);
    QVERIFY(!fixture.main->IsInsertPending());
}

QTEST_MAIN(TestVCLBar)
#include "tst_vclbar.moc"
