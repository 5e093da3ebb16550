// Selection entries, grab handles and resizing by handle, on plain controls.

#include "design/feedbackoverlay.h"
#include "design/grabhandles.h"
#include "design/kelbasic.h"
#include "design/selection.h"

#include <QTest>

// Exercises the handles around a selected control by sending them real mouse events and reading
// the geometry that results. A TGrabHandles entry owns the eight handles of one control, a
// TFeedbackOverlay shows the outline during a drag, and a TKelSelList holds the entries of several
// controls. Tests build a fresh Scene, so the expected numbers start from the same control at (50,
// 30). KeepInParent is state shared by the whole program and is put back after each test.
class tst_GrabHandles : public QObject
{
    Q_OBJECT

private:
    // A 200 x 100 parent holding a 40 x 20 control at (50, 30).
    struct Scene
    {
        TControl parent{nullptr};
        TControl* control = nullptr;
        Scene()
        {
            parent.resize(200, 100);
            control = new TControl(nullptr, &parent);
            control->SetBounds(50, 30, 40, 20);
            parent.show();
        }
    };

    // Positions are in the handle's own coordinates and are worked out before the press. A 6 x 6
    // handle has its centre at (2, 2), so a drag of 20 to the right goes through x = 2, 12 and 22.
    // The halfway move makes the handle deal with more than one move before the release.
    static void Drag(TGrabHandle* handle, QPoint delta)
    {
        const QPoint start = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        QTest::mouseMove(handle, start + delta / 2);
        QTest::mouseMove(handle, start + delta);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, start + delta);
    }

private slots:
    // Runs after every data row too, so a row that switches clamping on cannot limit the drags of
    // a later test.
    void cleanup() { KeepInParent = false; }

    void handlesSitOnTheirPoints()
    {
        Scene s;
        TGrabHandles entry(s.control);
        QCOMPARE(entry.HandleCount(), 8);
        // The order runs clockwise from the bottom-left corner: 0 bottom-left, 2 top-left, 4
        // top-right, 6 bottom-right, with the odd numbers on the middles of the sides. Points are
        // in the parent's coordinates, and the right edge is left plus width, 50 + 40 = 90, not
        // the 89 that QRect::right() would give.
        const QPoint points[8] = {{50, 50}, {50, 40}, {50, 30}, {70, 30},
                                  {90, 30}, {90, 40}, {90, 50}, {70, 50}};
        for (int i = 0; i < 8; ++i) {
            TGrabHandle* h = entry.Handle(i);
            QCOMPARE(h->GetPoint(), points[i]);
            // 96 pixels per inch: a 6 x 6 square centred on the point.
            QCOMPARE(h->HalfSize(), 3);
            QCOMPARE(h->geometry(), QRect(points[i] - QPoint(3, 3), QSize(6, 6)));
            // The handles are children of the control's parent, which lets them stick out over the
            // control's edges.
            QCOMPARE(h->parentWidget(), &s.parent);
        }
    }

    // A band the report stacks anew after an insertion moves without the designer: its handles
    // follow it.
    void handlesFollowAControlMovedElsewhere()
    {
        Scene s;
        TGrabHandles entry(s.control);
        s.control->SetBounds(50, 60, 40, 30);
        QCOMPARE(entry.Handle(2)->GetPoint(), QPoint(50, 60));
        // QRect rounds the centre of an even-sized square down: one that starts at 47 and is 6
        // wide reports 49, so (1, 1) is added to get back to the point at 50.
        QCOMPARE(entry.Handle(2)->geometry().center() + QPoint(1, 1), QPoint(50, 60));
        QCOMPARE(entry.Handle(6)->geometry().center() + QPoint(1, 1), QPoint(90, 90));
    }

    void resizeByHandle_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QRect>("expected");
        // The control is (50, 30) 40 x 20; each row drags one handle.
        QTest::newRow("0 bottom-left moves left and bottom")
            << 0 << QPoint(-10, 5) << QRect(40, 30, 50, 25);
        // The vertical part of the drag is there to be ignored: a middle handle on a side moves
        // that side only, so top and height stay 30 and 20.
        QTest::newRow("1 middle-left moves left only")
            << 1 << QPoint(-10, 5) << QRect(40, 30, 50, 20);
        QTest::newRow("2 top-left moves left and top")
            << 2 << QPoint(10, 5) << QRect(60, 35, 30, 15);
        QTest::newRow("3 top-middle moves top only")
            << 3 << QPoint(7, -10) << QRect(50, 20, 40, 30);
        QTest::newRow("4 top-right moves top and right")
            << 4 << QPoint(10, -10) << QRect(50, 20, 50, 30);
        QTest::newRow("5 middle-right widens by the drag")
            << 5 << QPoint(20, 9) << QRect(50, 30, 60, 20);
        QTest::newRow("6 bottom-right moves right and bottom")
            << 6 << QPoint(-5, 10) << QRect(50, 30, 35, 30);
        QTest::newRow("7 bottom-middle moves bottom only")
            << 7 << QPoint(9, 10) << QRect(50, 30, 40, 30);
        // Past the opposite edge the rectangle flips: the old left edge becomes the right one.
        QTest::newRow("5 past the left edge flips") << 5 << QPoint(-60, 0) << QRect(30, 30, 20, 20);
        // The top edge goes from 30 to 60, past the bottom edge at 50, which leaves a rectangle
        // from 50 to 60.
        QTest::newRow("3 past the bottom edge flips")
            << 3 << QPoint(0, 30) << QRect(50, 50, 40, 10);
        // Dragged exactly onto the opposite edge the control keeps one pixel.
        QTest::newRow("5 onto the left edge keeps width 1")
            << 5 << QPoint(-40, 0) << QRect(50, 30, 1, 20);
        QTest::newRow("7 onto the top edge keeps height 1")
            << 7 << QPoint(0, -20) << QRect(50, 30, 40, 1);
    }

    void resizeByHandle()
    {
        QFETCH(int, position);
        QFETCH(QPoint, delta);
        QFETCH(QRect, expected);
        Scene s;
        TGrabHandles entry(s.control);
        Drag(entry.Handle(position), delta);
        QCOMPARE(s.control->geometry(), expected);
        // The handles are hidden while the drag lasts, so the release has to bring them back.
        QVERIFY(entry.Visible());
        // The handles follow the new bounds.
        QCOMPARE(entry.Handle(6)->geometry().center() + QPoint(1, 1),
                 expected.topLeft() + QPoint(expected.width(), expected.height()));
    }

    void feedbackWhileResizing()
    {
        Scene s;
        TGrabHandles entry(s.control);
        TGrabHandle* h = entry.Handle(5);
        const QPoint start = h->rect().center();
        QTest::mousePress(h, Qt::LeftButton, {}, start);
        QVERIFY(h->Resizing());
        // The press alone hides the whole entry, the grabbed handle included, yet that handle must
        // go on taking the moves and the release.
        QVERIFY(!entry.Visible());
        QVERIFY(entry.Handle(0)->isHidden());
        QTest::mouseMove(h, start + QPoint(15, 0));
        auto* overlay = s.parent.findChild<TFeedbackOverlay*>();
        QVERIFY(overlay);
        // The right edge follows the mouse from 90 to 105, which makes the outline 55 wide.
        QCOMPARE(overlay->Rects(), QList<QRect>{QRect(50, 30, 55, 20)});
        QCOMPARE(s.control->geometry(), QRect(50, 30, 40, 20)); // only the feedback moves
        QTest::mouseRelease(h, Qt::LeftButton, {}, start + QPoint(15, 0));
        // The overlay lives only as long as the drag: the release takes it off the parent and
        // shows the handles again.
        QVERIFY(!s.parent.findChild<TFeedbackOverlay*>());
        QVERIFY(!entry.Handle(0)->isHidden());
    }

    // Rectangles of one size are stamped from one picture of their outline; each must look as it
    // does painted alone, tiny ones whose inner ring vanishes included.
    void feedbackOfManyLooksLikeOneAlone()
    {
        Scene s;
        TFeedbackOverlay overlay(&s.parent);
        // The sizes 40 x 20, 3 x 2 and 1 x 1 occur more than once, 25 x 9 just once. No two
        // rectangles overlap, so a cut from the common picture holds one outline only.
        const QList<QRect> rects{{10, 10, 40, 20}, {60, 30, 40, 20}, {150, 5, 40, 20},
                                 {20, 60, 3, 2},   {120, 60, 3, 2},  {5, 90, 1, 1},
                                 {30, 90, 1, 1},   {100, 80, 25, 9}};
        overlay.SetRects(&s.parent, rects);
        const QImage many = overlay.grab().toImage();
        const qreal ratio = many.devicePixelRatio();
        // The grabbed image counts device pixels while the rectangles count logical ones. At a
        // ratio of 2 the first rectangle is cut out at (20, 20) with 80 x 40 pixels.
        const auto part = [ratio](const QImage& image, const QRect& r) {
            return image.copy(QRect(r.topLeft() * ratio, r.size() * ratio));
        };
        for (const QRect& r : rects) {
            // The new list replaces the old one, so the same overlay now paints this rectangle
            // alone, in the same place.
            overlay.SetRects(&s.parent, {r});
            QCOMPARE(part(overlay.grab().toImage(), r), part(many, r));
        }
    }

    void fixedSizeKeepsItsSide()
    {
        Scene s;
        s.control->setFixedHeight(20);
        TGrabHandles entry(s.control);
        // The width grows by 10 to 50, but the fixed height swallows the 25 pixels downwards.
        Drag(entry.Handle(6), QPoint(10, 25));
        QCOMPARE(s.control->geometry(), QRect(50, 30, 50, 20));
        // A fixed height is a minimum and a maximum of the same value, so both limits must be
        // lifted before the height can change again.
        s.control->setMinimumHeight(0);
        s.control->setMaximumHeight(QWIDGETSIZE_MAX);
        s.control->setFixedWidth(40);
        // The fixed width has already brought the control back from 50 to 40. The left edge still
        // follows the drag to 40, so the control moves sideways while its height grows from 20 to
        // 30.
        Drag(entry.Handle(2), QPoint(-10, -10));
        QCOMPARE(s.control->geometry(), QRect(40, 20, 40, 30));
    }

    void keepInParentClampsTheDelta_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QPoint>("clamped");
        // Control 40 x 20 at (50, 30) in 200 x 100: room 110 right, 50 left, 50 down, 30 up.
        QTest::newRow("off: free") << false << QPoint(500, -500) << QPoint(500, -500);
        QTest::newRow("on: inside unchanged") << true << QPoint(20, -10) << QPoint(20, -10);
        QTest::newRow("on: right edge") << true << QPoint(500, 0) << QPoint(110, 0);
        QTest::newRow("on: left edge") << true << QPoint(-500, 0) << QPoint(-50, 0);
        QTest::newRow("on: bottom edge") << true << QPoint(0, 500) << QPoint(0, 50);
        QTest::newRow("on: top edge") << true << QPoint(0, -500) << QPoint(0, -30);
    }

    void keepInParentClampsTheDelta()
    {
        QFETCH(bool, keep);
        QFETCH(QPoint, delta);
        QFETCH(QPoint, clamped);
        Scene s;
        KeepInParent = keep;
        TGrabHandles entry(s.control);
        int dx = delta.x(), dy = delta.y();
        // CalcMoveRect takes the deltas by reference and writes the clamped values back. The
        // rectangle it returns is in screen coordinates and is kept for MoveRect: a drag of 500 to
        // the right comes back as 110, which puts the control's right edge on the parent's at 200.
        const QRect r = entry.CalcMoveRect(dx, dy);
        QCOMPARE(QPoint(dx, dy), clamped);
        QCOMPARE(r, QRect(s.control->mapToGlobal(clamped), QSize(40, 20)));
        QCOMPARE(entry.MoveRect(), r);
    }

    void controlPartlyOutsideIsPulledBack()
    {
        Scene s;
        KeepInParent = true;
        s.control->SetBounds(180, 30, 40, 20); // 20 pixels past the right edge
        TGrabHandles entry(s.control);
        int dx = 5, dy = 0;
        entry.CalcMoveRect(dx, dy);
        // The clamp can turn a move round, not just shorten it: the control ends at 220, so the 5
        // to the right asked for becomes 20 to the left.
        QCOMPARE(dx, -20);
    }

    void selectionList()
    {
        Scene s;
        auto* other = new TControl(nullptr, &s.parent);
        TKelSelList list;
        QCOMPARE(list.IndexOfControl(s.control), -1);
        list.AddControl(s.control);
        list.AddControl(other);
        QCOMPARE(list.Count(), 2);
        QCOMPARE(list.IndexOfControl(other), 1);
        QCOMPARE(s.parent.findChildren<TGrabHandle*>().size(), 16);
        // A control destroyed while selected leaves an entry without control and no handles.
        delete other;
        // Delivers deferred deletions by hand, since no event loop runs here; handles let go that
        // way would otherwise still be counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The entry stays in its place with a null control, so indexes do not shift until Purge
        // removes it.
        QCOMPARE(list.ControlAt(1), nullptr);
        QCOMPARE(list.Items(1)->HandleCount(), 0);
        QCOMPARE(s.parent.findChildren<TGrabHandle*>().size(), 8);
        list.Purge();
        QCOMPARE(list.Count(), 1);
        // FreeHandles destroys the handle widgets but keeps the entry and its control, which is
        // what RecreateHandles builds the eight new ones from.
        list.FreeHandles();
        QCOMPARE(s.parent.findChildren<TGrabHandle*>().size(), 0);
        list.RecreateHandles();
        QCOMPARE(s.parent.findChildren<TGrabHandle*>().size(), 8);
        list.Clear();
        QVERIFY(list.IsEmpty());
        QCOMPARE(s.parent.findChildren<TGrabHandle*>().size(), 0);
    }
};

QTEST_MAIN(tst_GrabHandles)
#include "tst_grabhandles.moc"
