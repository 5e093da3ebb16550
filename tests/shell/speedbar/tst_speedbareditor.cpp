// The speed-bar editor: dragging a command onto the speed bar places its button where the drag
// window's top left is, snapped; a double click takes a button off; every drag ends without a
// drag window left behind.

#include "../shellfixture.h"

#include "design/kelbutton.h"
#include "shell/speedbareditor.h"

#include <QListWidget>
#include <QSplitter>
#include <QToolButton>

namespace {

// Adds the speed-bar editor, shown and exposed, to the shared shell. The helpers convert between
// rows of the command list, points on the main window's speed bar and global positions. Every
// mouse event of a drag goes to the list's viewport, even when it is aimed at the bar.
struct TEditorFixture : TShellFixture
{
    // Members are initialised after the base constructor, so CreateLongLivedForms has already run
    // when this global is read.
    TfrmSpeedBarEditor* editor = frmSpeedBarEditor;

    TEditorFixture()
    {
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        editor->move(300, 300);
    }

    QWidget* Viewport() const { return editor->Commands->viewport(); }

    // The row of a command's button in the shown category.
    QPoint RowCentre(const QString& button) const
    {
        // Each row carries its button's name under Qt::UserRole, so the lookup does not depend on
        // the visible text. The centre comes back in viewport coordinates, which is what the mouse
        // events take.
        for (int i = 0; i < editor->Commands->count(); ++i)
            if (editor->Commands->item(i)->data(Qt::UserRole).toString() == button)
                return editor->Commands->visualItemRect(editor->Commands->item(i)).center();
        // qFatal ends the run, so an unknown name needs no return value.
        qFatal("no command %s", qPrintable(button));
    }

    // The viewport point at which the mouse puts the drag window's top left at `barPoint`.
    QPoint ReleasePointFor(QPoint barPoint) const
    {
        // SpeedDragHotSpot is the mouse's offset inside the drag window; added to the wanted top
        // left it gives the global mouse position. The mapped result may lie outside the viewport,
        // which does no harm because QTest sends the event to the widget it is given.
        return Viewport()->mapFromGlobal(main->SpeedBar->mapToGlobal(barPoint) + SpeedDragHotSpot);
    }

    // Presses on the command's row and moves 30 right and 40 up with the button still held. The
    // release is left to the caller, because some tests end the drag by other means first.
    void StartDrag(const QString& button)
    {
        const QPoint from = RowCentre(button);
        QTest::mousePress(Viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(Viewport(), from + QPoint(30, -40));
    }
};

// The drag window that is still there once deferred deletions ran; null when none is.
QWidget* DragWindow()
{
    // A window released with deleteLater stays among the top-level widgets until its deferred
    // deletion is delivered. Without this line a drag that has ended could still seem to own a
    // window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "SpeedDragImage")
            return widget;
    return nullptr;
}

} // namespace

class TestSpeedBarEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void dropDecision_data();
    void dropDecision();
    void draggingPlacesTheButton_data();
    void draggingPlacesTheButton();
    void escapeAndDeactivationEndTheDrag();
    void doubleClickTakesTheButtonOff();
    void screenshot();
};

void TestSpeedBarEditor::initTestCase()
{
    InitKelBasic();
}

void TestSpeedBarEditor::init()
{
    // Runs before each test function and each data row, so every fixture builds its main window
    // from a freshly filled registry.
    RegisterShellTestPalette();
}

void TestSpeedBarEditor::cleanupTestCase()
{
    ClearClassRegistry();
}

void TestSpeedBarEditor::dropDecision_data()
{
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<bool>("accepted");
    // A bar 124 wide and 56 high; its edges do not count.
    QTest::newRow("inside") << QPoint(37, 30) << true;
    QTest::newRow("left edge") << QPoint(0, 30) << false;
    QTest::newRow("right edge") << QPoint(124, 30) << false;
    // The largest accepted point: 123 is below the width 124 and 55 below the height 56. Only the
    // top left is judged, so the rest of the button may reach over the edge.
    QTest::newRow("just inside the right edge") << QPoint(123, 55) << true;
    QTest::newRow("top edge") << QPoint(10, 0) << false;
    QTest::newRow("bottom edge") << QPoint(10, 56) << false;
    QTest::newRow("left of the bar") << QPoint(-3, 10) << false;
}

void TestSpeedBarEditor::dropDecision()
{
    QFETCH(QPoint, topLeft);
    QFETCH(bool, accepted);
    QCOMPARE(SpeedBarDropAccepted(topLeft, QSize(124, 56)), accepted);
}

// barPoint is the drag window's top left on the bar; position is compared only when placed is
// true. The expected slots stand 25 apart, the size of the drag window: x 12 gives 10 and 37 gives
// 35, while y gives 3 or 28.
void TestSpeedBarEditor::draggingPlacesTheButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QPoint>("barPoint");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("Print at 37, 30 lands at 35, 28")
        << "sbPrint" << QPoint(37, 30) << true << QPoint(35, 28);
    QTest::newRow("y 16 is the upper row")
        << "sbCloseAll" << QPoint(12, 16) << true << QPoint(10, 3);
    QTest::newRow("y 17 is the lower row")
        << "sbCloseAll" << QPoint(12, 17) << true << QPoint(10, 28);
    QTest::newRow("on the bar's left edge nothing is placed")
        << "sbCloseAll" << QPoint(0, 10) << false << QPoint();
    // 400 is far beyond the width of 124 that the test gives the bar.
    QTest::newRow("right of the bar nothing is placed")
        << "sbCloseAll" << QPoint(400, 10) << false << QPoint();
}

void TestSpeedBarEditor::draggingPlacesTheButton()
{
    QFETCH(QString, button);
    QFETCH(QPoint, barPoint);
    QFETCH(bool, placed);
    QFETCH(QPoint, position);
    TEditorFixture f;
    // The bar's width decides which drops count, so it is set and checked before the drag begins.
    f.main->Splitter1->setSizes({124, f.main->width() - 124});
    QCOMPARE(f.main->SpeedBar->width(), 124);
    f.StartDrag(button);
    QVERIFY(f.editor->Dragging());
    QWidget* window = DragWindow();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->size(), QSize(25, 25));
    // The drag window shows the command's glyph and follows the mouse.
    QToolButton* glyph = window->findChild<QToolButton*>();
    QVERIFY(glyph && !glyph->icon().isNull());
    const QPoint release = f.ReleasePointFor(barPoint);
    QTest::mouseMove(f.Viewport(), release);
    // Proves that ReleasePointFor allows for the hot spot correctly; otherwise the positions
    // checked after the drop would mean nothing.
    QCOMPARE(window->pos(), f.main->SpeedBar->mapToGlobal(barPoint));
    // Noted before the release, because a refused drop must leave both the parent and the position
    // as they were.
    const QPoint before = f.main->SpeedButton(button)->pos();
    QWidget* parentBefore = f.main->SpeedButton(button)->parentWidget();
    QTest::mouseRelease(f.Viewport(), Qt::LeftButton, {}, release);
    QVERIFY(!f.editor->Dragging());
    // The drag window may be deleted by now, so `window` must not be used from here on;
    // DragWindow() searches afresh.
    QVERIFY(!DragWindow());
    TKelButton* moved = f.main->SpeedButton(button);
    if (placed) {
        // QCOMPARE wants the same type on both sides, hence the cast to QWidget.
        QCOMPARE(moved->parentWidget(), static_cast<QWidget*>(f.main->SpeedBar));
        QCOMPARE(moved->pos(), position);
    } else {
        QCOMPARE(moved->parentWidget(), parentBefore);
        QCOMPARE(moved->pos(), before);
    }
}

void TestSpeedBarEditor::escapeAndDeactivationEndTheDrag()
{
    TEditorFixture f;
    f.StartDrag("sbCloseAll");
    QVERIFY(DragWindow());
    // Keys go to the list itself, whereas the mouse events go to its viewport.
    QTest::keyClick(f.editor->Commands, Qt::Key_Escape);
    QVERIFY(!f.editor->Dragging());
    QVERIFY(!DragWindow());
    // The release after Escape places nothing.
    QTest::mouseRelease(f.Viewport(), Qt::LeftButton, {}, f.ReleasePointFor(QPoint(30, 10)));
    QCOMPARE(f.main->SpeedButton("sbCloseAll")->parentWidget(), f.main->SpeedDummy);

    // A new drag must start normally after the cancelled one. The deactivation is then sent
    // straight to the editor, so the test does not depend on the window system changing the active
    // window.
    f.StartDrag("sbCloseAll");
    QVERIFY(DragWindow());
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(f.editor, &deactivate);
    QVERIFY(!DragWindow());
    QTest::mouseRelease(f.Viewport(), Qt::LeftButton, {}, f.ReleasePointFor(QPoint(30, 10)));
    QCOMPARE(f.main->SpeedButton("sbCloseAll")->parentWidget(), f.main->SpeedDummy);

    // Closing the editor mid-drag leaves no window either.
    f.StartDrag("sbCloseAll");
    f.editor->hide();
    QVERIFY(!DragWindow());
}

void TestSpeedBarEditor::doubleClickTakesTheButtonOff()
{
    TEditorFixture f;
    QCOMPARE(f.main->SpeedButton("sbExit")->parentWidget(),
             static_cast<QWidget*>(f.main->SpeedBar));
    const QPoint exitRow = f.RowCentre("sbExit");
    QTest::mouseClick(f.Viewport(), Qt::LeftButton, {}, exitRow);
    QTest::mouseDClick(f.Viewport(), Qt::LeftButton, {}, exitRow);
    QTest::mouseRelease(f.Viewport(), Qt::LeftButton, {}, exitRow);
    // SpeedDummy is also the parent of sbCloseAll while that button is not on the bar, as the
    // Escape test shows.
    QCOMPARE(f.main->SpeedButton("sbExit")->parentWidget(), f.main->SpeedDummy);
    QCOMPARE(f.editor->Commands->count(), 14);
    QVERIFY(!DragWindow());
    // A double click with nothing selected only beeps.
    f.editor->Commands->setCurrentRow(-1);
    // Called directly, since without a current row there is nothing to double-click; sbNew must
    // stay on the bar.
    f.editor->CommandsDblClick();
    QCOMPARE(f.main->SpeedButton("sbNew")->parentWidget(), static_cast<QWidget*>(f.main->SpeedBar));
}

void TestSpeedBarEditor::screenshot()
{
    TEditorFixture f;
    f.editor->Commands->setCurrentRow(3);
    QVERIFY(f.editor->grab().save(ShellScreenshotPath("speedbareditor.png")));
}

QTEST_MAIN(TestSpeedBarEditor)
#include "tst_speedbareditor.moc"
