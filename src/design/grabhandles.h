#pragma once

// The grab handles of one selected control, and the handle widgets that resize it.

#include "platform/components/control.h"

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <array>
#include <memory>

class TFeedbackOverlay;
class TGrabHandles;

// One small square on a selected control's bounds; dragging it resizes the control with
// rectangle feedback. Positions run clockwise from the bottom-left corner (0) to the
// bottom-middle (7). Handles are plain widgets beside the control, owned by their entry: they
// are never components of the window, so they never reach a report file.
class TGrabHandle : public QWidget
{
    Q_OBJECT

public:
    TGrabHandle(TControl* control, int position, TGrabHandles* handles);
    ~TGrabHandle() override;

    int Position() const { return m_position; }
    TControl* Control() const { return m_control; }
    bool Resizing() const { return m_resizing; }
    QRect SizeRect() const { return m_sizeRect; }
    int HalfSize() const { return m_halfSize; }

    // The handle's point on the control, in the control's parent's coordinates.
    QPoint GetPoint() const;
    // A square of twice HalfSize centred on the point, raised above the controls.
    virtual void UpdatePosition();
    // The same square without restacking, for moves and resizes, which keep the order: raising
    // walks all the parent's children, thousands with a few hundred controls selected.
    void FollowPoint();

    // The rectangle dragging this handle's point to `newPoint` gives (parent coordinates),
    // flipped so that it never turns inside out.
    QRect ResizedRect(const QPoint& newPoint) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DrawSizeRect(const QRect& rect);
    void EndResize(bool apply);

    int m_position;
    QPointer<TControl> m_control;
    TGrabHandles* m_handles;
    bool m_resizing = false;
    QPoint m_grabOffset;
    QRect m_sizeRect;
    int m_halfSize;
    QPointer<TFeedbackOverlay> m_overlay;
};

// One selection entry: a selected control with its handles and its move rectangle.
class TGrabHandles
{
public:
    explicit TGrabHandles(TControl* control);
    ~TGrabHandles();
    TGrabHandles(const TGrabHandles&) = delete;
    TGrabHandles& operator=(const TGrabHandles&) = delete;

    TControl* Control() const { return m_control; }
    bool Visible() const { return m_visible; }
    QRect MoveRect() const { return m_moveRect; }
    TGrabHandle* Handle(int position) const { return m_handles.at(position); }
    int HandleCount() const;

    void CreateHandles();
    void FreeHandles();
    // Hides the handles; `keep` stays shown but unpainted (it holds the mouse grab).
    void HideHandles(TGrabHandle* keep = nullptr);
    void ShowHandles();
    void UpdateHandles();
    // UpdateHandles without restacking: the control moved or was resized.
    void FollowControl();

    // Reduces (dx, dy) so the control stays inside its parent when KeepInParent is on.
    void ClampDelta(int& dx, int& dy) const;
    // The limits ClampDelta applies: dx within [minX, maxX]. Unbounded without keep-in-parent.
    void MoveLimits(int& minX, int& maxX, int& minY, int& maxY) const;
    // ClampDelta, then stores and returns the control's rectangle shifted by (dx, dy), in
    // screen coordinates.
    QRect CalcMoveRect(int& dx, int& dy);

private:
    QPointer<TControl> m_control;
    std::array<QPointer<TGrabHandle>, 8> m_handles{};
    // Keeps the handles on the control when something else moves it (bands re-stacked).
    std::unique_ptr<QObject> m_follower;
    bool m_visible = true;
    QRect m_moveRect;
};
