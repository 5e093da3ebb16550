/*
 * Puts up to eight squares around a selected control and turns a drag on one of them into new
 * bounds for it. A press hides the sibling handles and opens an overlay, moves only recompute and
 * draw a rectangle, and the release applies it, so the drag leaves the control itself unchanged
 * until then. TGrabHandles owns the handles and shares its visible flag with them: while it is
 * false they paint nothing and do not follow the control. An event filter on the control keeps
 * visible handles in place when other code moves it. The limits for dragging whole controls are
 * worked out here too.
 */
#include "design/grabhandles.h"

#include "design/designer.h"
#include "design/designform.h"
#include "design/feedbackoverlay.h"
#include "design/kelbasic.h"
#include "design/selection.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <climits>

namespace {

// The cursor of each handle position, clockwise from the bottom-left corner.
constexpr Qt::CursorShape HandleCursors[8] = {
    Qt::SizeBDiagCursor, Qt::SizeHorCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor,
    Qt::SizeBDiagCursor, Qt::SizeHorCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor,
};

// A widget whose minimum and maximum width agree cannot change its width (Qt's fixed width).
bool HasFixedWidth(const QWidget* w)
{
    return w->minimumWidth() == w->maximumWidth();
}

bool HasFixedHeight(const QWidget* w)
{
    return w->minimumHeight() == w->maximumHeight();
}

// Feedback goes over the report, so it is not clipped by a band; any other control's parent
// serves when there is no report above it.
QWidget* FeedbackHost(QWidget* parent)
{
    for (QWidget* w = parent; w; w = w->parentWidget())
        if (IsReport(qobject_cast<TControl*>(w)))
            return w;
    return parent;
}

} // namespace

// --- TGrabHandle ---

TGrabHandle::TGrabHandle(TControl* control, int position, TGrabHandles* handles)
    : QWidget(control->parentWidget()), m_position(position), m_control(control), m_handles(handles)
{
    setObjectName(QStringLiteral("GrabHandle%1").arg(position));
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    const QScreen* screen = control->screen();
    const int dpi = screen ? int(screen->logicalDotsPerInch()) : 96;
    // Integer division: 96 dpi gives 3, a square of 6 pixels, and 144 dpi gives 4, a square of 8.
    m_halfSize = std::max(0, dpi / 32);
    // The table is indexed unchecked, so position must be 0 to 7.
    setCursor(HandleCursors[position]);
    // A control deleted while selected takes its handles with it.
    connect(control, &QObject::destroyed, this, [this] {
        // deleteLater waits for the event loop, so the handle is hidden at once.
        hide();
        deleteLater();
    });
    // Needs m_halfSize, so it comes after the dpi step. Called from a constructor, it runs this
    // class's version even for a subclass that overrides it.
    UpdatePosition();
    show();
    raise();
}

TGrabHandle::~TGrabHandle() = default;

QPoint TGrabHandle::GetPoint() const
{
    if (!m_control)
        return {};
    // For a control at (10, 20), 100 wide and 50 high, position 4 gives (110, 20) and position 1
    // gives (10, 45). The right and bottom points lie one pixel past the control's last pixel.
    const int l = m_control->Left(), t = m_control->Top();
    const int w = m_control->Width(), h = m_control->Height();
    switch (m_position) {
    case 0:
        return {l, t + h};
    case 1:
        return {l, t + h / 2};
    case 2:
        return {l, t};
    case 3:
        return {l + w / 2, t};
    case 4:
        return {l + w, t};
    case 5:
        return {l + w, t + h / 2};
    case 6:
        return {l + w, t + h};
    default:
        return {l + w / 2, t + h};
    }
}

void TGrabHandle::UpdatePosition()
{
    FollowPoint();
    raise();
}

void TGrabHandle::FollowPoint()
{
    const QPoint p = GetPoint();
    setGeometry(p.x() - m_halfSize, p.y() - m_halfSize, 2 * m_halfSize, 2 * m_halfSize);
}

QRect TGrabHandle::ResizedRect(const QPoint& newPoint) const
{
    // The control must still exist here; mouseMoveEvent checks that first. Each call starts from
    // the control's present bounds, not from the last rectangle, so dragging back over the
    // opposite edge undoes a flip.
    const int nx = newPoint.x(), ny = newPoint.y();
    int left = m_control->Left(), top = m_control->Top();
    int right = left + m_control->Width(), bottom = top + m_control->Height();
    switch (m_position) {
    case 0:
        left = nx, bottom = ny;
        break;
    case 1:
        left = nx;
        break;
    case 2:
        left = nx, top = ny;
        break;
    case 3:
        top = ny;
        break;
    case 4:
        top = ny, right = nx;
        break;
    case 5:
        right = nx;
        break;
    case 6:
        right = nx, bottom = ny;
        break;
    default:
        bottom = ny;
        break;
    }
    // A handle dragged past the opposite edge flips the rectangle.
    if (top > bottom)
        std::swap(top, bottom);
    // With left 10 and width 100, position 1 dragged to x 130 gives left 130 and right 110;
    // swapped, that is left 110 and width 20.
    if (left > right)
        std::swap(left, right);
    return QRect(left, top, right - left, bottom - top);
}

void TGrabHandle::paintEvent(QPaintEvent*)
{
    if (!m_handles->Visible())
        return;
    QPainter painter(this);
    painter.setBrush(QColor(0x80, 0x80, 0x00)); // olive
    painter.setPen(QColor(0x00, 0x00, 0xFF));   // blue
    // The outline is drawn one pixel beyond the rectangle's width and height, so without the
    // adjustment its right and bottom sides would be cut off.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TGrabHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_control || m_resizing)
        return;
    m_resizing = true;
    // Handle coordinates serve for the whole drag because the handle stays where it is. Pressed at
    // (2, 3) with its point at (110, 20), the offset is (-108, -17); a move to (12, 3) then gives
    // the new point (120, 20).
    m_grabOffset = event->position().toPoint() - GetPoint();
    // This handle stays shown (unpainted) so that it keeps the implicit mouse grab.
    m_handles->HideHandles(this);
    m_sizeRect = m_control->geometry();
    if (QWidget* parent = m_control->parentWidget())
        m_overlay = new TFeedbackOverlay(FeedbackHost(parent));
    DrawSizeRect(m_sizeRect);
}

void TGrabHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_resizing || !m_control)
        return;
    m_sizeRect = ResizedRect(event->position().toPoint() - m_grabOffset);
    DrawSizeRect(m_sizeRect);
}

void TGrabHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_resizing || event->button() != Qt::LeftButton)
        return;
    EndResize(true);
}

void TGrabHandle::DrawSizeRect(const QRect& rect)
{
    // The rectangle is in the coordinates of the control's parent, while the overlay may lie on a
    // report further up, so the parent is passed along.
    if (m_overlay && m_control && m_control->parentWidget())
        m_overlay->SetRects(m_control->parentWidget(), {rect});
}

void TGrabHandle::EndResize(bool apply)
{
    m_resizing = false;
    delete m_overlay.data();
    TControl* control = m_control;
    if (!control)
        return;
    int left = m_sizeRect.left(), top = m_sizeRect.top();
    int width = m_sizeRect.width(), height = m_sizeRect.height();
    if (HasFixedWidth(control))
        width = control->Width();
    if (HasFixedHeight(control))
        height = control->Height();
    // A control is never left without area: it could no longer be seen or grabbed.
    width = std::max(1, width);
    height = std::max(1, height);
    // Compared with the geometry afterwards, so a click without a drag does not mark the form
    // modified.
    const QRect before = control->geometry();
    if (apply)
        control->SetBounds(left, top, width, height);
    control->update();
    TGrabHandles* handles = m_handles;
    handles->UpdateHandles();
    // Moves caused by SetBounds were ignored while the entry was hidden; showing it places the
    // handles on the new bounds.
    handles->ShowHandles();
    if (control->geometry() != before)
        if (TCustomKelDesignForm* form = OwnerDesignForm(control)) {
            form->SetModified();
            if (MainForm && MainForm->ActiveDesignForm == form)
                MainForm->UpdateEditor();
        }
}

// --- TGrabHandles ---

namespace {

// Follows the control's moves and resizes that do not come through the handles or the
// designer, such as a band the report stacks anew after another band was inserted.
class TGrabHandlesFollower : public QObject
{
public:
    explicit TGrabHandlesFollower(TGrabHandles* handles) : m_handles(handles) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            m_handles->FollowControl();
        // The base class answers false, so the control still receives the event itself.
        return QObject::eventFilter(watched, event);
    }

private:
    TGrabHandles* m_handles;
};

} // namespace

TGrabHandles::TGrabHandles(TControl* control)
    : m_control(control), m_follower(std::make_unique<TGrabHandlesFollower>(this))
{
    // Qt drops an event filter when the filter object is destroyed, so the destructor need not
    // remove it.
    if (control)
        control->installEventFilter(m_follower.get());
    CreateHandles();
}

TGrabHandles::~TGrabHandles()
{
    // The handles are children of the control's parent, not of this entry; left alive, they would
    // keep a dangling pointer to it.
    FreeHandles();
}

int TGrabHandles::HandleCount() const
{
    return int(std::count_if(m_handles.begin(), m_handles.end(),
                             [](const auto& h) { return !h.isNull(); }));
}

void TGrabHandles::CreateHandles()
{
    FreeHandles();
    if (!m_control || !m_control->parentWidget())
        return;
    // A report or band can only be made taller or shorter.
    const bool heightOnly = IsReportOrBand(m_control);
    // The slot index is the position, so a report or band fills only slots 3 and 7 and Handle()
    // returns null for the others.
    for (int position = 0; position < 8; ++position)
        if (!heightOnly || position == 3 || position == 7)
            m_handles[position] = new TGrabHandle(m_control, position, this);
    // Each handle shows itself in its constructor, so a hidden entry has to hide the new ones
    // again.
    if (!m_visible)
        for (const auto& h : m_handles)
            if (h)
                h->hide();
}

void TGrabHandles::FreeHandles()
{
    // A handle may already have gone with its parent; the guarded slots know.
    for (QPointer<TGrabHandle>& h : m_handles) {
        delete h.data();
        h = nullptr;
    }
}

void TGrabHandles::HideHandles(TGrabHandle* keep)
{
    if (!m_visible)
        return;
    // Cleared before the repaint is requested, because the kept handle's paintEvent reads this
    // flag to leave itself blank.
    m_visible = false;
    for (const auto& h : m_handles)
        if (h && h != keep)
            h->hide();
        else if (h)
            h->update();
}

void TGrabHandles::ShowHandles()
{
    if (m_visible)
        return;
    m_visible = true;
    for (const auto& h : m_handles)
        if (h) {
            // Moves made while hidden were skipped, so the position is brought up to date before
            // the handle appears.
            h->UpdatePosition();
            h->show();
            h->update();
        }
}

void TGrabHandles::UpdateHandles()
{
    if (!m_visible)
        return;
    for (const auto& h : m_handles)
        if (h)
            h->UpdatePosition();
}

void TGrabHandles::FollowControl()
{
    if (!m_visible)
        return;
    for (const auto& h : m_handles)
        if (h)
            h->FollowPoint();
}

void TGrabHandles::MoveLimits(int& minX, int& maxX, int& minY, int& maxY) const
{
    minX = minY = INT_MIN;
    maxX = maxY = INT_MAX;
    if (!KeepInParent || !m_control || !m_control->parentWidget())
        return;
    const QWidget* parent = m_control->parentWidget();
    // In a parent 400 wide, a control at left 50 with width 100 may move by -50 to 250.
    minX = -m_control->Left();
    maxX = parent->width() - m_control->Width() - m_control->Left();
    minY = -m_control->Top();
    maxY = parent->height() - m_control->Height() - m_control->Top();
}

void TGrabHandles::ClampDelta(int& dx, int& dy) const
{
    int minX, maxX, minY, maxY;
    // At left 350 with width 100 in a parent 400 wide, maxX is -50: a dx of 5 becomes -50, while 0
    // or -5 stays as it is.
    MoveLimits(minX, maxX, minY, maxY);
    // A control already partly outside is pulled back, by a delta of the opposite sign.
    if (dx > 0 && dx > maxX)
        dx = maxX;
    else if (dx < 0 && dx < minX)
        dx = minX;
    if (dy > 0 && dy > maxY)
        dy = maxY;
    else if (dy < 0 && dy < minY)
        dy = minY;
}

QRect TGrabHandles::CalcMoveRect(int& dx, int& dy)
{
    ClampDelta(dx, dy);
    if (!m_control)
        return m_moveRect = QRect();
    // The point is relative to the control's own corner, so the delta alone gives the shifted
    // screen position; the control does not move.
    m_moveRect = QRect(m_control->mapToGlobal(QPoint(dx, dy)), m_control->size());
    return m_moveRect;
}
