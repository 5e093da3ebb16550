// The designer driven through the real widgets: click selection, dragging with grid and
// keep-in-parent, resizing, deleting, aligning, z-order, insertion and the modified mark.

#include "testmainform.h"

#include "design/designform.h"
#include "design/feedbackoverlay.h"
#include "design/grabhandles.h"
#include "design/kelbasic.h"
#include "design/qrname.h"
#include "design/selection.h"
#include "platform/components/application.h"
#include "platform/db/table.h"
#include "platform/report/qrlabels.h"
#include "platform/report/quickrep.h"

#include <QBackingStore>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

namespace {

// In the widget's own coordinates, as the QTest mouse functions expect. QRect::center rounds down:
// a 40 x 15 label gives (19, 7).
QPoint Center(const QWidget* w)
{
    return w->rect().center();
}

// Relative to the parent, so for a label on the band these are band coordinates.
QPoint Pos(const TControl* c)
{
    return {c->Left(), c->Top()};
}

// The point a handle is centred on.
QPoint HandlePoint(const TGrabHandle* h)
{
    // A handle is a small square around its point, so its top left corner lies HalfSize away in
    // both directions. The result is in the coordinates of the handle's parent and can be compared
    // with Pos.
    return h->geometry().topLeft() + QPoint(h->HalfSize(), h->HalfSize());
}

// What the window holds for `area` of `widget`, as it went to the screen.
QImage OnScreen(QWidget* widget, const QRect& area)
{
    // Reads the window's own buffer rather than calling grab(), which would paint the widgets anew
    // and hide a stale picture. Without a buffer held as an image the result is null, and the
    // caller has to check for that.
    QBackingStore* store = widget->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return {};
    const auto* image = static_cast<QImage*>(device);
    const qreal ratio = image->devicePixelRatio();
    // The buffer counts in device pixels from the window's corner, so the area is mapped to the
    // window and scaled: at a ratio of 2, a point at (10, 20) is read at (20, 40).
    const QRect inWindow(widget->mapTo(widget->window(), area.topLeft()) * ratio,
                         area.size() * ratio);
    // One fixed format, so that a comparison with a grabbed image looks at the colours and not at
    // the storage format.
    return image->copy(inWindow).convertToFormat(QImage::Format_RGB32);
}

// A data window that records the data sets the designer hands it.
class TRecordingDataForm : public TCustomKelDBForm
{
public:
    using TCustomKelDBForm::TCustomKelDBForm;
    void RefreshTree() override {}
    bool AddDataSet(TDataSet* dataSet) override
    {
        Added.append(dataSet);
        return true;
    }
    QList<TDataSet*> Added;
};

} // namespace

// Each test gets a fresh application, main window and design form from init and loses them in
// cleanup. The tests put labels on one detail band, act through mouse and key events or the form's
// methods, and read back positions, selection, the Modified mark and the main window's counters.
// Settings such as GridOn and KeepInParent are globals that a test changes without restoring, so
// both init and cleanup reset them.
class tst_Designer : public QObject
{
    Q_OBJECT

private:
    // The only owning pointer here. The main window and the form are created with Application as
    // their owner, and the raw pointers below are valid only from init to cleanup.
    std::unique_ptr<TApplication> m_app;
    TTestMainForm* m_main = nullptr;
    TfrmKelDesign* m_form = nullptr;
    TQRBand* m_band = nullptr;
    QList<TQRLabel*> m_labels;

    TQuickRep* Report() const { return m_form->Report; }

    // Builds a label as the designer would see it, on the detail band unless another band is
    // given. Auto-size goes off before the caption and the bounds are set, so the label keeps the
    // size the test counts on. Design mode is set for each label because MarkDesigning has already
    // run in init, before the label existed.
    TQRLabel* AddLabel(const QString& name, const QRect& bounds, TQRCustomBand* band = nullptr)
    {
        auto* label = new TQRLabel(m_form);
        label->SetName(name);
        label->SetAutoSize(false);
        label->SetCaption(name);
        label->SetParent(band ? band : m_band);
        label->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        SetDesignMode(label);
        m_labels.append(label);
        return label;
    }

    // Keeps the order of selection, which the tests compare too.
    QList<TControl*> Selected() const
    {
        QList<TControl*> result;
        for (int i = 0; i < m_form->Selection->Count(); ++i)
            result.append(m_form->Selection->ControlAt(i));
        return result;
    }

    // Selects without any mouse event. The order of the list matters: the first control is the
    // reference when aligning.
    void Select(const QList<TControl*>& controls)
    {
        m_form->Selection->Clear();
        for (TControl* c : controls)
            m_form->Selection->Append(c);
    }

    void Click(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(w, Qt::LeftButton, mods, at);
    }

    // Press on `w`, move through the half-way point to `delta`, release there.
    void Drag(QWidget* w, QPoint delta, Qt::KeyboardModifiers mods = {})
    {
        // The points are relative to `w`, which works because the control itself stays in place
        // until the release and only the feedback moves.
        const QPoint start = Center(w);
        QTest::mousePress(w, Qt::LeftButton, mods, start);
        QTest::mouseMove(w, start + delta / 2);
        QTest::mouseMove(w, start + delta);
        QTest::mouseRelease(w, Qt::LeftButton, mods, start + delta);
    }

    // Three labels: a (20, 10) 40 x 15, b (100, 12) 40 x 15, c (200, 5) 60 x 14.
    void ThreeLabels()
    {
        // In a test that has added no label before, these become m_labels[0], [1] and [2]. All
        // three end above the band's lower edge at 40, the lowest being b at 12 + 15 = 27.
        AddLabel("a", {20, 10, 40, 15});
        AddLabel("b", {100, 12, 40, 15});
        AddLabel("c", {200, 5, 60, 14});
    }

private slots:
    // Qt Test runs this once, before the first test.
    void initTestCase() { InitKelBasic(); }

    // Runs before each test and again before each data row, so no row sees what another left
    // behind.
    void init()
    {
        ResetDesignSettings();
        // The application has to exist first, as it is the owner of the two windows made next.
        m_app = std::make_unique<TApplication>();
        m_main = new TTestMainForm(Application);
        m_form = new TfrmKelDesign(Application);
        m_form->resize(1000, 700);
        QVERIFY(Report());
        m_band = Report()->CreateBand(QRTypes::rbDetail);
        m_band->SetName("DetailBand1");
        // Comes after the band is made, so that the band is put under the designer as well.
        m_form->MarkDesigning();
        m_labels.clear();
        m_form->show();
        // The tests send mouse events and rely on laid out geometry, so the window has to be on
        // the screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        // Many expected values rest on this height. With keep-in-parent, for example, a label
        // ending at 27 can move down by 13 and no further.
        QCOMPARE(m_band->height(), 40);
    }

    void cleanup()
    {
        m_labels.clear();
        m_app.reset();
        // No event loop runs between tests, so objects waiting in deleteLater are deleted here
        // instead of surviving into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetDesignSettings();
    }

    void clickSelection_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("after");
        // The modifiers travel as plain integers, so they can be combined with | in a row, and
        // clickSelection turns them back into Qt flags.
        const int none = 0, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
        QTest::newRow("plain click replaces")
            << QStringList{"a", "b"} << "c" << none << QStringList{"c"};
        QTest::newRow("shift adds") << QStringList{"a"} << "c" << shift << QStringList{"a", "c"};
        QTest::newRow("shift on a selected one removes it")
            << QStringList{"a", "b", "c"} << "b" << shift << QStringList{"a", "c"};
        QTest::newRow("ctrl on a selected one keeps it alone")
            << QStringList{"a", "b", "c"} << "b" << ctrl << QStringList{"b"};
        QTest::newRow("ctrl wins over shift")
            << QStringList{"a", "b", "c"} << "b" << (ctrl | shift) << QStringList{"b"};
        // This is what lets a group be dragged: the press on one of its labels must not drop the
        // others.
        QTest::newRow("plain click on a selected one changes nothing")
            << QStringList{"a", "b", "c"} << "b" << none << QStringList{"a", "b", "c"};
        QTest::newRow("a band is selected alone even with shift")
            << QStringList{"a", "b"} << "DetailBand1" << shift << QStringList{"DetailBand1"};
        QTest::newRow("a control replaces a selected band even with shift")
            << QStringList{"DetailBand1"} << "a" << shift << QStringList{"a"};
        QTest::newRow("the report is selected alone")
            << QStringList{"a"} << "QuickRep" << shift << QStringList{"QuickRep"};
    }

    void clickSelection()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, target);
        QFETCH(int, modifiers);
        QFETCH(QStringList, after);
        ThreeLabels();
        QList<TControl*> initial;
        // Looked up by name among the form's components, because the rows name bands and the
        // report as well as labels.
        for (const QString& name : before)
            initial.append(dynamic_cast<TControl*>(m_form->FindComponent(name)));
        Select(initial);
        auto* control = dynamic_cast<TControl*>(m_form->FindComponent(target));
        QVERIFY(control);
        // Bands and the report are clicked where no printable stands: the report in its margin.
        const QPoint at = control == m_band     ? QPoint(600, 30)
                          : control == Report() ? QPoint(5, 5)
                                                : Center(control);
        // The counter has already run up during the setup, so only its growth over the click says
        // anything.
        const int updates = m_main->EditCommandUpdates;
        Click(control, at, Qt::KeyboardModifiers(modifiers));
        QStringList names;
        for (TControl* c : Selected())
            names.append(c->Name());
        QCOMPARE(names, after);
        QVERIFY(m_main->EditCommandUpdates > updates);
        // Selecting is no change to the report.
        QVERIFY(!m_form->Modified);
        // Every entry shows its handles: two for a band or the report, eight for a label.
        for (int i = 0; i < m_form->Selection->Count(); ++i)
            QCOMPARE(m_form->Selection->Items(i)->HandleCount(),
                     IsReportOrBand(m_form->Selection->ControlAt(i)) ? 2 : 8);
    }

    void clickOnTheEmptyAreaClearsTheSelection()
    {
        ThreeLabels();
        Select({m_labels[0], m_labels[1]});
        QWidget* viewport = m_form->ReportOwner->viewport();
        const QPoint outside(viewport->width() - 5, 20);
        // Makes sure that the point lies beside the report, so the click really reaches the empty
        // viewport.
        QVERIFY(viewport->childAt(outside) == nullptr);
        Click(viewport, outside);
        QVERIFY(m_form->Selection->IsEmpty());
        QVERIFY(!m_form->Modified);
    }

    void moveByMouse_data()
    {
        QTest::addColumn<bool>("grid");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QPoint>("a");
        QTest::addColumn<QPoint>("b");
        // a starts at (20, 10), b at (100, 12); both 40 x 15 on a band 40 high.
        QTest::newRow("free move keeps the spacing")
            << false << false << QPoint(13, 7) << QPoint(33, 17) << QPoint(113, 19);
        // The sums are a (33, 17) and b (113, 19), and each is cut to the step of 10 by itself.
        // The labels started 2 apart in height and end level, so the spacing is not kept.
        QTest::newRow("grid snaps each resulting position")
            << true << false << QPoint(13, 7) << QPoint(30, 10) << QPoint(110, 10);
        // 20 - 27 = -7 becomes 0, where rounding down would give -10. b goes from 73 to 70, and
        // its top from 12 to 10 although the mouse did not move vertically.
        QTest::newRow("snapping truncates toward zero")
            << true << false << QPoint(-27, 0) << QPoint(0, 10) << QPoint(70, 10);
        // b is the lower one and ends at 27, so 13 of the 50 fit into the band. Both move by 13,
        // to 23 and 25, and keep their spacing.
        QTest::newRow("keep in parent: one delta clamped by the lowest edge")
            << false << true << QPoint(0, 50) << QPoint(20, 23) << QPoint(100, 25);
        // a has 20 to its left, so -50 becomes -20 for both and b stops at 80.
        QTest::newRow("keep in parent: left edge stops the leftmost")
            << false << true << QPoint(-50, 0) << QPoint(0, 10) << QPoint(80, 12);
        QTest::newRow("keep in parent off: controls leave the band")
            << false << false << QPoint(0, 50) << QPoint(20, 60) << QPoint(100, 62);
        // The clamped delta is (-20, 13), giving a (0, 23) and b (80, 25); the snap to 10 then
        // gives (0, 20) and (80, 20).
        QTest::newRow("grid and keep in parent together")
            << true << true << QPoint(-50, 50) << QPoint(0, 20) << QPoint(80, 20);
    }

    void moveByMouse()
    {
        QFETCH(bool, grid);
        QFETCH(bool, keep);
        QFETCH(QPoint, delta);
        QFETCH(QPoint, a);
        QFETCH(QPoint, b);
        GridOn = grid;
        KeepInParent = keep;
        TQRLabel* la = AddLabel("a", {20, 10, 40, 15});
        TQRLabel* lb = AddLabel("b", {100, 12, 40, 15});
        Click(la, Center(la));
        // Selected by real clicks, a first, so the group that is dragged was made the way a user
        // makes it.
        Click(lb, Center(lb), Qt::ShiftModifier);
        QCOMPARE(Selected(), (QList<TControl*>{la, lb}));
        // Only a is grabbed; b moves because it is selected too.
        Drag(la, delta);
        QCOMPARE(Pos(la), a);
        QCOMPARE(Pos(lb), b);
        QVERIFY(m_form->Modified);
        QVERIFY(m_form->windowTitle().endsWith('*'));
        // The handles follow and the feedback is gone.
        QCOMPARE(HandlePoint(m_form->Selection->Items(1)->Handle(2)), b);
        QVERIFY(!Report()->findChild<QWidget*>("FeedbackOverlay"));
    }

    // Presses, moves and releases step by step instead of using Drag, because the overlay exists
    // only between the first move and the release.
    void feedbackFollowsTheDrag()
    {
        TQRLabel* la = AddLabel("a", {20, 10, 40, 15});
        TQRLabel* lb = AddLabel("b", {100, 12, 40, 15});
        Select({la, lb});
        QTest::mousePress(la, Qt::LeftButton, {}, Center(la));
        QTest::mouseMove(la, Center(la) + QPoint(30, 4));
        auto* overlay = Report()->findChild<TFeedbackOverlay*>();
        QVERIFY(overlay);
        // The overlay keeps its rectangles in report coordinates, while the labels count from
        // their band.
        const auto inReport = [&](QPoint p) { return m_band->mapTo(Report(), p); };
        // The delta (30, 4) takes a from (20, 10) to (50, 14) and b from (100, 12) to (130, 16).
        QCOMPARE(overlay->Rects(), (QList<QRect>{QRect(inReport({50, 14}), QSize(40, 15)),
                                                 QRect(inReport({130, 16}), QSize(40, 15))}));
        // Only the feedback moves until the button is released; each move replaces it.
        QCOMPARE(Pos(la), QPoint(20, 10));
        // The way is measured from the press and not from the last move: -5 puts a at 15, not at
        // 45.
        QTest::mouseMove(la, Center(la) + QPoint(-5, 0));
        QCOMPARE(overlay->Rects().size(), 2);
        QCOMPARE(overlay->Rects().first().topLeft(), inReport({15, 10}));
        QTest::mouseRelease(la, Qt::LeftButton, {}, Center(la) + QPoint(-5, 0));
        QCOMPARE(Pos(la), QPoint(15, 10));
        QCOMPARE(Pos(lb), QPoint(95, 12));
        QVERIFY(!Report()->findChild<TFeedbackOverlay*>());
    }

    // The feedback paints over a picture of the report taken when it begins: what the report
    // shows then is in it, even what was selected or hidden just before and not painted yet,
    // and a scroll under the drag leaves the report to paint itself.
    void feedbackPaintsOverTheReportAsShown_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("moving a selection just made") << "move";
        QTest::newRow("resizing by a handle") << "resize";
        QTest::newRow("scrolled back while moving") << "scroll";
    }

    void feedbackPaintsOverTheReportAsShown()
    {
        QFETCH(QString, how);
        ThreeLabels();
        // Scrolled so that the labels' upper parts are out of view until the drag scrolls back.
        QScrollBar* bar = m_form->ReportOwner->verticalScrollBar();
        // Scrolling to the middle of the first label leaves its upper half above the visible part.
        if (how == "scroll")
            bar->setValue(
                m_labels[0]->mapTo(m_form->ReportOwner->widget(), Center(m_labels[0])).y());
        // Paints the report without a selection. No events are processed between the Select below
        // and the drag, so the new handles are still unpainted when the overlay takes its picture.
        QCoreApplication::processEvents();
        Select({m_labels[0], m_labels[1]});
        QWidget* grip = m_labels[0];
        // Handle 5 is the one in the middle of the right edge.
        if (how == "resize")
            grip = m_form->Selection->Items(0)->Handle(5);
        const QPoint start = Center(grip);
        QTest::mousePress(grip, Qt::LeftButton, {}, start);
        QTest::mouseMove(grip, start + QPoint(12, 6));
        auto* overlay = Report()->findChild<TFeedbackOverlay*>();
        QVERIFY(overlay);
        // A handle resizes the label it belongs to, while a move takes both selected labels along.
        QCOMPARE(overlay->Rects().size(), how == "resize" ? 1 : 2);
        if (how == "scroll") {
            // Without this, a view that never scrolled would pass the row without testing
            // anything.
            QVERIFY(bar->value() > 0);
            bar->setValue(0);
        }
        // Takes the dotted rectangles away, so what stays on the screen is the overlay's picture
        // of the report alone.
        overlay->Clear();
        QCoreApplication::processEvents();
        // Where the selected labels and their handles are: dotted lines elsewhere may take
        // another phase when painted in pieces than when painted at once.
        QWidget* viewport = m_form->ReportOwner->viewport();
        QRect area;
        // Handles are centred on the edges and stick out of the label, so the area reaches 4
        // pixels further on each side.
        for (TControl* c : {m_labels[0], m_labels[1]})
            area |= QRect(c->mapTo(viewport, QPoint()), c->size()).adjusted(-4, -4, 4, 4);
        // Has to be read before the overlay is hidden, as hiding it lets the report paint itself.
        const QImage shown = OnScreen(viewport, area);
        QVERIFY(!shown.isNull());
        overlay->hide();
        // With the overlay hidden, grab() paints the report afresh, and that is the truth the
        // picture is held against.
        QCOMPARE(shown, viewport->grab(area).toImage().convertToFormat(QImage::Format_RGB32));
        // Back in place before the release, so that the drag ends in its usual state.
        overlay->show();
        QTest::mouseRelease(grip, Qt::LeftButton, {}, start + QPoint(12, 6));
        QVERIFY(!Report()->findChild<TFeedbackOverlay*>());
    }

    void aClickWithoutMovingChangesNothing()
    {
        GridOn = true;
        // The position is off the grid on purpose: a click wrongly taken for a drag would snap the
        // label to (20, 10).
        TQRLabel* la = AddLabel("a", {23, 11, 40, 15});
        Click(la, Center(la));
        // The first click selects, the second presses a label that is already selected, which is
        // how a drag begins.
        Click(la, Center(la));
        QCOMPARE(Pos(la), QPoint(23, 11));
        QVERIFY(!m_form->Modified);
        // The title ends in a blank while nothing is modified; the blank's place is where a
        // changed report shows '*'.
        QCOMPARE(m_form->windowTitle(), UntitledText + " ");
    }

    void aDragBackToTheStart_data()
    {
        QTest::addColumn<bool>("grid");
        QTest::addColumn<QPoint>("expected");
        QTest::addColumn<bool>("modified");
        QTest::newRow("without grid nothing changes") << false << QPoint(23, 11) << false;
        // The net way is zero, yet 23 and 11 are cut to 20 and 10 on release.
        QTest::newRow("with grid it still snaps, and that is a change")
            << true << QPoint(20, 10) << true;
    }

    void aDragBackToTheStart()
    {
        QFETCH(bool, grid);
        QFETCH(QPoint, expected);
        QFETCH(bool, modified);
        GridOn = grid;
        TQRLabel* la = AddLabel("a", {23, 11, 40, 15});
        Click(la, Center(la));
        QTest::mousePress(la, Qt::LeftButton, {}, Center(la));
        // Moves far enough away that a drag is under way; returning to the start afterwards is
        // then a drag of zero length and not a click.
        QTest::mouseMove(la, Center(la) + QPoint(12, 3));
        QTest::mouseMove(la, Center(la));
        QTest::mouseRelease(la, Qt::LeftButton, {}, Center(la));
        QCOMPARE(Pos(la), expected);
        QCOMPARE(m_form->Modified, modified);
    }

    void lockedControlsStayPut()
    {
        ThreeLabels();
        TQRLabel* locked = m_labels[2];
        // The tag of a control carries its locks as flags, here the one against moving.
        locked->SetTag(TagNoMove);
        Select({m_labels[0], m_labels[1], locked});
        // The locked label is part of the dragged selection, and the others must still move by the
        // full (10, 5).
        Drag(m_labels[0], QPoint(10, 5));
        QCOMPARE(Pos(m_labels[0]), QPoint(30, 15));
        QCOMPARE(Pos(m_labels[1]), QPoint(110, 17));
        QCOMPARE(Pos(locked), QPoint(200, 5));
        // Alignment does not move it either, also as the reference of the others.
        Select({m_labels[0], locked});
        // Mode 5 aligns tops. The reference now stands at 15, so an unlocked label would go from 5
        // to 15.
        m_form->AlignSelection(5);
        QCOMPARE(Pos(locked), QPoint(200, 5));
        Select({locked, m_labels[0]});
        // Mode 0 aligns left edges to the first selected. A locked control may serve as reference:
        // the other label goes from 30 to 200 and keeps its top at 15.
        m_form->AlignSelection(0);
        QCOMPARE(Pos(m_labels[0]), QPoint(200, 15));
    }

    void resizeByHandleMarksTheReport()
    {
        TQRLabel* la = AddLabel("a", {20, 10, 40, 15});
        Click(la, Center(la));
        TGrabHandle* right = m_form->Selection->Items(0)->Handle(5);
        QVERIFY(right);
        const int editorUpdates = m_main->EditorUpdates;
        Drag(right, QPoint(20, 0));
        // The right handle changes the width alone: 40 + 20 = 60.
        QCOMPARE(la->geometry(), QRect(20, 10, 60, 15));
        QVERIFY(m_form->Modified);
        QVERIFY(m_main->EditorUpdates > editorUpdates);
        // A band can only be made taller or shorter: two handles, top and bottom middle.
        Click(m_band, QPoint(600, 30));
        // Fetched again after the click, because the selection now holds the band's entry instead
        // of the label's.
        TGrabHandles* entry = m_form->Selection->Items(0);
        QCOMPARE(entry->HandleCount(), 2);
        // Handle takes a place number and not a running index: with two handles in all, 3 is the
        // top middle and 7 the bottom middle.
        QVERIFY(entry->Handle(3) && entry->Handle(7));
        // Band and handle share the report as parent, so the point is the band's middle in report
        // coordinates, on its lower edge.
        QCOMPARE(HandlePoint(entry->Handle(7)),
                 QPoint(m_band->Left() + m_band->Width() / 2, m_band->Top() + m_band->Height()));
    }

    void deleteSelection_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<int>("lockTagOfB");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<bool>("modified");
        QTest::newRow("selected labels go")
            << QStringList{"a", "c"} << 0 << QStringList{"b"} << true;
        // a is deleted, b is kept by its lock, and c was never selected.
        QTest::newRow("a delete-locked label survives, only deselected")
            << QStringList{"a", "b"} << int(TagNoDelete) << QStringList{"b", "c"} << true;
        // The locks are flags and can be combined; the one against deleting works next to the
        // other.
        QTest::newRow("only locked labels: nothing changes")
            << QStringList{"b"} << int(TagNoDelete | TagNoMove) << QStringList{"a", "b", "c"}
            << false;
        QTest::newRow("the report is never deleted")
            << QStringList{"QuickRep"} << 0 << QStringList{"a", "b", "c"} << false;
        // The lock of one label keeps the whole band, so a and c stay as well.
        QTest::newRow("a band holding a locked label is kept")
            << QStringList{"DetailBand1"} << int(TagNoDelete) << QStringList{"a", "b", "c"}
            << false;
        QTest::newRow("a band goes with its labels")
            << QStringList{"DetailBand1"} << 0 << QStringList{} << true;
    }

    void deleteSelection()
    {
        QFETCH(QStringList, selected);
        QFETCH(int, lockTagOfB);
        QFETCH(QStringList, remaining);
        QFETCH(bool, modified);
        ThreeLabels();
        // A tag of 0 means no lock. It is set before the deletion in each row, also where b is not
        // selected itself.
        m_labels[1]->SetTag(lockTagOfB);
        QList<TControl*> controls;
        for (const QString& name : selected)
            controls.append(dynamic_cast<TControl*>(m_form->FindComponent(name)));
        Select(controls);
        // The key goes to the form and not to a label, as the form acts on the whole selection.
        QTest::keyClick(m_form, Qt::Key_Delete);
        // Holds for controls that survive too: the locked ones are deselected, and so is the
        // report.
        QVERIFY(m_form->Selection->IsEmpty());
        QStringList names;
        for (const QString& name : QStringList{"a", "b", "c"})
            if (m_form->FindComponent(name))
                names.append(name);
        QCOMPARE(names, remaining);
        QCOMPARE(m_form->Modified, modified);
        QVERIFY(m_form->Report);
        QVERIFY(m_form->FindComponent("QuickRep"));
        QCOMPARE(m_form->GetEditFlags(), 0);
    }

    void align_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<QRect>>("bounds");
        QTest::addColumn<QList<QPoint>>("expected");
        // The first rectangle is the first selected control, the reference.
        const QList<QRect> three{{10, 5, 40, 10}, {30, 20, 20, 6}, {100, 12, 60, 14}};
        QTest::newRow("0 left edges") << 0 << three << QList<QPoint>{{10, 5}, {10, 20}, {10, 12}};
        // The centre of the reference is 10 + 40 / 2 = 30, so the left edges become 30 - 10 = 20
        // and 30 - 30 = 0.
        QTest::newRow("1 horizontal centres")
            << 1 << three << QList<QPoint>{{10, 5}, {20, 20}, {0, 12}};
        // The values are minus half of each label's width. Half the band's width is added in
        // align(), where the real band can be asked.
        QTest::newRow("2 centred in the band (plus half the band width)")
            << 2 << three << QList<QPoint>{{-20, 5}, {-10, 20}, {-30, 12}};
        // The first and last left edges stay at 10 and 100. The way of 90 is split into two steps
        // of 45, so the middle label goes to 55.
        QTest::newRow("3 equal horizontal spacing, in selection order")
            << 3 << three << QList<QPoint>{{10, 5}, {55, 20}, {100, 12}};
        // 90 split into three steps gives 30.
        QTest::newRow("3 four labels at 0, 10, 40, 90")
            << 3 << QList<QRect>{{0, 0, 8, 8}, {10, 0, 8, 8}, {40, 0, 8, 8}, {90, 0, 8, 8}}
            << QList<QPoint>{{0, 0}, {30, 0}, {60, 0}, {90, 0}};
        // The right edge of the reference is 50. The third label is 60 wide, so its left edge goes
        // to -10, outside the band.
        QTest::newRow("4 right edges") << 4 << three << QList<QPoint>{{10, 5}, {30, 20}, {-10, 12}};
        QTest::newRow("5 tops") << 5 << three << QList<QPoint>{{10, 5}, {30, 5}, {100, 5}};
        // The centre of the reference is 5 + 5 = 10, which gives tops of 10 - 3 = 7 and 10 - 7 =
        // 3.
        QTest::newRow("6 vertical centres")
            << 6 << three << QList<QPoint>{{10, 5}, {30, 7}, {100, 3}};
        // Half the band's height is 20, less half of each label's height: 20 - 5 = 15, 20 - 3 =
        // 17, 20 - 7 = 13.
        QTest::newRow("7 centred vertically in the band")
            << 7 << three << QList<QPoint>{{10, 15}, {30, 17}, {100, 13}};
        // From the first top at 5 to the lowest top at 20 is 15. Divided by three labels that
        // makes steps of 5, so the tops are 5, 10 and 15 in selection order.
        QTest::newRow("8 vertical spacing divides by the count")
            << 8 << three << QList<QPoint>{{10, 5}, {30, 10}, {100, 15}};
        // 90 / 4 is cut to 22, so the last label moves up to 66. In mode 3 the same spread leaves
        // the last one in place.
        QTest::newRow("8 four labels at 0, 10, 40, 90")
            << 8 << QList<QRect>{{0, 0, 8, 8}, {10, 10, 8, 8}, {20, 40, 8, 8}, {30, 90, 8, 8}}
            << QList<QPoint>{{0, 0}, {10, 22}, {20, 44}, {30, 66}};
        QTest::newRow("8 two labels at 0 and 100")
            << 8 << QList<QRect>{{0, 0, 8, 8}, {0, 100, 8, 8}} << QList<QPoint>{{0, 0}, {0, 50}};
        // The lower edge of the reference is 15, which gives tops of 15 - 6 = 9 and 15 - 14 = 1.
        QTest::newRow("9 bottoms") << 9 << three << QList<QPoint>{{10, 5}, {30, 9}, {100, 1}};
        QTest::newRow("10 send to back moves nothing")
            << 10 << three << QList<QPoint>{{10, 5}, {30, 20}, {100, 12}};
        QTest::newRow("11 bring to front moves nothing")
            << 11 << three << QList<QPoint>{{10, 5}, {30, 20}, {100, 12}};
        QTest::newRow("12 is no mode")
            << 12 << three << QList<QPoint>{{10, 5}, {30, 20}, {100, 12}};
    }

    void align()
    {
        QFETCH(int, mode);
        QFETCH(QList<QRect>, bounds);
        QFETCH(QList<QPoint>, expected);
        QList<TControl*> controls;
        // Labels are appended in the order of the rectangles, which makes the first rectangle the
        // reference.
        for (int i = 0; i < bounds.size(); ++i)
            controls.append(AddLabel(QString("L%1").arg(i), bounds[i]));
        Select(controls);
        m_form->AlignSelection(mode);
        // Worked out from the expected positions, so rows in which nothing moves also check that
        // the report is not marked as modified.
        bool changed = false;
        for (int i = 0; i < controls.size(); ++i) {
            QPoint want = expected[i];
            if (mode == 2)
                want.rx() += m_band->Width() / 2;
            QCOMPARE(Pos(controls[i]), want);
            changed |= want != bounds[i].topLeft();
        }
        // These two modes change the stacking and no position, so the mark cannot be told from the
        // positions and is left to zOrder.
        const bool zMode = mode == 10 || mode == 11;
        if (!zMode)
            QCOMPARE(m_form->Modified, changed);
        // The handles sit on the aligned controls.
        for (int i = 0; i < controls.size(); ++i)
            QCOMPARE(HandlePoint(m_form->Selection->Items(i)->Handle(2)), Pos(controls[i]));
    }

    void zOrder()
    {
        ThreeLabels();
        // Qt keeps the children of a widget in stacking order, the last one on top. The cast
        // leaves out the handles, which are children of the band too.
        auto stack = [&] {
            QStringList names;
            for (QObject* child : m_band->children())
                if (auto* c = qobject_cast<TQRLabel*>(child))
                    names.append(c->Name());
            return names;
        };
        QCOMPARE(stack(), (QStringList{"a", "b", "c"}));
        Click(m_labels[0], Center(m_labels[0]));
        m_form->BringSelectionToFront();
        QCOMPARE(stack(), (QStringList{"b", "c", "a"}));
        QVERIFY(m_form->Modified);
        // The handles stay above the control brought forward.
        const QObjectList children = m_band->children();
        QVERIFY(children.indexOf(m_form->Selection->Items(0)->Handle(0)) >
                children.indexOf(m_labels[0]));
        // Cleared by hand, so that the next call shows whether it sets the mark itself.
        m_form->Modified = false;
        m_form->BringSelectionToFront();
        QVERIFY(!m_form->Modified); // already in front: nothing changed
        m_form->SendSelectionToBack();
        QCOMPARE(stack(), (QStringList{"a", "b", "c"}));
        QVERIFY(m_form->Modified);
        // Paste is masked out, so the check does not depend on whether there is something to
        // paste.
        QCOMPARE(m_form->GetEditFlags() & ~efPaste,
                 efCopy | efDelete | efCut | efSendToBack | efBringToFront);
    }

    void insertionOfThePendingClass()
    {
        TQRLabel* la = AddLabel("a", {20, 10, 40, 15});
        // The factory gives no name, caption or place; all of that must come from the designer.
        m_main->Pending = [](TComponent* owner) { return new TQRLabel(owner); };
        Click(m_band, QPoint(300, 8));
        // The expected name is the class name without its T and a running number.
        auto* first = dynamic_cast<TQRLabel*>(m_form->FindComponent("QRLabel1"));
        QVERIFY(first);
        QCOMPARE(first->Parent(), m_band);
        QCOMPARE(Pos(first), QPoint(300, 8));
        QCOMPARE(first->Caption(), QString("QRLabel1"));
        QVERIFY(first->Designing());
        QCOMPARE(Selected(), QList<TControl*>{first});
        QVERIFY(m_form->Modified);
        // The choice is used up by one insertion, since StickyPick is off.
        QVERIFY(!m_main->IsInsertPending());
        // A press on a printable places the new one on its band, at the same spot; moving
        // before the release drags it.
        m_main->Pending = [](TComponent* owner) { return new TQRLabel(owner); };
        // The point (5, 3) on a label at (20, 10) is (25, 13) on the band. The move by 10 then
        // drags the new label to (35, 13), while the old one is left alone.
        QTest::mousePress(la, Qt::LeftButton, {}, QPoint(5, 3));
        QTest::mouseMove(la, QPoint(15, 3));
        QTest::mouseRelease(la, Qt::LeftButton, {}, QPoint(15, 3));
        auto* second = dynamic_cast<TQRLabel*>(m_form->FindComponent("QRLabel2"));
        QVERIFY(second);
        QCOMPARE(second->Parent(), m_band);
        QCOMPARE(Pos(second), QPoint(35, 13));
        QCOMPARE(Selected(), QList<TControl*>{second});
        // The designer answers the new control's input like any other.
        Click(second, Center(second), Qt::ShiftModifier);
        QVERIFY(Selected().isEmpty());
    }

    void nothingIsInsertedOutsideTheReport()
    {
        m_main->Pending = [](TComponent* owner) { return new TQRLabel(owner); };
        QWidget* viewport = m_form->ReportOwner->viewport();
        Click(viewport, QPoint(viewport->width() - 5, 20));
        QVERIFY(!m_form->FindComponent("QRLabel1"));
        QVERIFY(!m_form->Modified);
        // A click beside the report does not use up the choice; the next click can still place the
        // label.
        QVERIFY(m_main->IsInsertPending());
    }

    void aDroppedTableGoesToTheDataWindow()
    {
        auto* data = new TRecordingDataForm(m_form);
        m_form->SetDataForm(data);
        QCOMPARE(data->DataOwner.get(), static_cast<TComponent*>(m_form));
        // A table has no place on the band. It is owned by the form, reported to the data window
        // and not selected, but it still counts as a change.
        m_main->Pending = [](TComponent* owner) { return new TTable(owner); };
        Click(m_band, QPoint(300, 8));
        auto* table = dynamic_cast<TTable*>(m_form->FindComponent("Table1"));
        QVERIFY(table);
        QCOMPARE(data->Added, QList<TDataSet*>{table});
        QVERIFY(m_form->Selection->IsEmpty());
        QVERIFY(m_form->Modified);
    }

    void rightClickSelectsForThePopup()
    {
        ThreeLabels();
        QTest::mouseClick(m_labels[1], Qt::RightButton, {}, Center(m_labels[1]));
        QCOMPARE(Selected(), QList<TControl*>{m_labels[1]});
        QCOMPARE(m_main->PopupComponent.get(), static_cast<TComponent*>(m_labels[1]));
        m_main->Popup.hide();
        // Deletes the label that the right click selected.
        QTest::keyClick(m_form, Qt::Key_Delete);
        // The reference is guarded: the control is gone, so is the reference.
        QVERIFY(!m_main->PopupComponent.get());
    }

    void designModeOffStopsTheDesigner()
    {
        TQRLabel* la = AddLabel("a", {20, 10, 40, 15});
        // Switches off this one label while its band stays in design mode, so a band selected by
        // the press would be no failure.
        ClearDesignMode(la);
        QVERIFY(!la->Designing());
        // The label handles its own input again; the press reaches its band at most.
        Click(la, Center(la));
        QVERIFY(!Selected().contains(la));
        SetDesignMode(la);
        Click(la, Center(la));
        QCOMPARE(Selected(), QList<TControl*>{la});
    }

    void statusLineNamesTheControlUnderTheMouse()
    {
        TQRLabel* la = AddLabel("a", {20, 10, 40, 15});
        // Set through Size() in the report's unit, so the status line can be expected to show
        // round values with four decimals.
        la->Size()->SetLeft(10);
        la->Size()->SetTop(5);
        la->SetHint("greeting");
        QTest::mouseMove(la, Center(la));
        QCOMPARE(m_form->Status->currentMessage(),
                 QString("10.0000 / 5.0000 MM  QRLabel   a  greeting  "));
        QCOMPARE(TfrmKelDesign::UnitsName(1), QString("Inch"));
        // A number without a unit gives a text instead of failing.
        QCOMPARE(TfrmKelDesign::UnitsName(7), QString("??"));
    }

    void autoHideSlidesTheMainWindow()
    {
        AutoHide = true;
        m_main->move(0, 0);
        QTest::mouseMove(Report(), QPoint(300, 60));
        // A strip of 4 pixels stays in view: with a height of 154 the window goes to -150.
        QCOMPARE(m_main->y(), 4 - m_main->height());
        // Near the top of the report itself it comes back.
        QTest::mouseMove(Report(), QPoint(300, 5));
        QCOMPARE(m_main->y(), 0);
        AutoHide = false;
        // The same move as the first one, which now must leave the window where it is.
        QTest::mouseMove(Report(), QPoint(300, 60));
        QCOMPARE(m_main->y(), 0);
    }

    void bandNameLabelsFollowTheSetting()
    {
        TQRBand* title = Report()->CreateBand(QRTypes::rbTitle);
        title->SetName("TitleBand1");
        // Counts the labels instead of looking for one, so a doubled label is noticed.
        auto labelsOf = [](TQRCustomBand* band) { return band->findChildren<TQRName*>().size(); };
        ShowBandNames = true;
        m_form->FixupReport();
        m_form->FixupReport(); // a band that has its label gets no second one
        QCOMPARE(labelsOf(m_band), 1);
        QCOMPARE(labelsOf(title), 1);
        // The title band and the name labels were made after init marked the form, so they are put
        // under the designer here, before the click.
        m_form->MarkDesigning();
        // Clicking the label selects its band.
        TQRName* name = m_band->findChild<TQRName*>();
        QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(Selected(), QList<TControl*>{m_band});
        ShowBandNames = false;
        m_form->FixupReport();
        QCOMPARE(labelsOf(m_band), 0);
        QCOMPARE(labelsOf(title), 0);
        // Name labels belong to the designer and not to the report, so adding or removing them is
        // no change.
        QVERIFY(!m_form->Modified);
    }

    void anInsertedBandGetsItsNameLabel()
    {
        m_main->Pending = [](TComponent* owner) { return new TQRBand(owner); };
        // A click in the margin of the report makes the report the parent, where a click on the
        // detail band would hit that band.
        Click(Report(), QPoint(5, 5));
        auto* band = dynamic_cast<TQRBand*>(m_form->FindComponent("QRBand1"));
        QVERIFY(band);
        // FixupReport is not called here: the insertion itself has to bring the label, with the
        // setting as ResetDesignSettings left it.
        QCOMPARE(band->findChildren<TQRName*>().size(), 1);
        QCOMPARE(Selected(), QList<TControl*>{band});
    }

    void screenshot()
    {
        ThreeLabels();
        TQRBand* title = Report()->CreateBand(QRTypes::rbTitle);
        title->SetName("TitleBand1");
        // This band was made after MarkDesigning ran, so it is marked on its own.
        SetDesignMode(title);
        AddLabel("ReportTitleLabel", {250, 8, 160, 20}, title);
        Click(m_labels[0], Center(m_labels[0]));
        Click(m_labels[2], Center(m_labels[2]), Qt::ShiftModifier);
        m_form->resize(820, 360);
        QCoreApplication::processEvents();
        const QString dir = QStringLiteral(KEL_BUILD_DIR) + "/screenshots";
        QDir().mkpath(dir);
        // Only the saving is checked; the picture is there to be looked at and is compared with
        // nothing.
        QVERIFY(m_form->grab().save(dir + "/design-window.png"));
    }

    // Sixty selected labels half-way through a drag: the feedback shows where each one goes,
    // over the report as it was.
    void dragScreenshot()
    {
        QList<TControl*> selected;
        // Twelve columns and five rows. The last label, i = 59, stands at (10 + 11 * 60, 8 + 4 *
        // 22) = (670, 96) and ends at 110.
        for (int i = 0; i < 60; ++i)
            selected.append(AddLabel(QStringLiteral("L%1").arg(i + 1),
                                     {10 + (i % 12) * 60, 8 + (i / 12) * 22, 44, 14}));
        // The last row ends at 110, so the usual height of 40 would cut off most of the labels.
        m_band->SetBounds(m_band->Left(), m_band->Top(), m_band->Width(), 120);
        m_form->resize(820, 360);
        Select(selected);
        QCoreApplication::processEvents();
        TControl* grip = selected.first();
        QTest::mousePress(grip, Qt::LeftButton, {}, Center(grip));
        QTest::mouseMove(grip, Center(grip) + QPoint(14, 30));
        QTest::mouseMove(grip, Center(grip) + QPoint(28, 60));
        QVERIFY(Report()->findChild<TFeedbackOverlay*>());
        // Lets the overlay be painted while the button is still down, before the picture is taken.
        QCoreApplication::processEvents();
        const QString dir = QStringLiteral(KEL_BUILD_DIR) + "/screenshots";
        QDir().mkpath(dir);
        QVERIFY(m_form->grab().save(dir + "/design-drag-feedback.png"));
        QTest::mouseRelease(grip, Qt::LeftButton, {}, Center(grip) + QPoint(28, 60));
        // (10, 8) plus (28, 60). Neither grid nor clamp is on after the reset: the last row goes
        // down to 170, past the band's 120.
        QCOMPARE(Pos(grip), QPoint(38, 68));
    }
};

QTEST_MAIN(tst_Designer)
#include "tst_designer.moc"
